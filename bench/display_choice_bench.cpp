// What choosing the display adds to a start: one connection to the X11 display and one to the
// Wayland display, each opened and closed again before Qt opens its own. Needs DISPLAY and
// WAYLAND_DISPLAY of running servers (bench/README.md says how to run it).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/qt/display_choice.h"

namespace {

void Probe(benchmark::State& state, const char* variable, bool x11) {
    if (std::getenv(variable) == nullptr) {
        state.SkipWithError("the display's variable is unset");
        return;
    }
    const pibo::qt::DisplayProbes probes = pibo::qt::ConnectingDisplayProbes();
    for (auto _ : state) {
        const bool answered = x11 ? probes.x11() : probes.wayland();
        if (!answered) {
            state.SkipWithError("the display did not answer");
            return;
        }
    }
}

void BM_ProbeX11(benchmark::State& state) {
    Probe(state, "DISPLAY", true);
}
BENCHMARK(BM_ProbeX11)->Unit(benchmark::kMicrosecond);

void BM_ProbeWayland(benchmark::State& state) {
    Probe(state, "WAYLAND_DISPLAY", false);
}
BENCHMARK(BM_ProbeWayland)->Unit(benchmark::kMicrosecond);

} // namespace
