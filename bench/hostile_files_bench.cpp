// What one load of a small hostile file costs: time per load from the benchmark, and the growth of
// the process's peak resident memory during one load (the kernel's high-water mark, reset first).
//
//   hostile_files_bench --benchmark_repetitions=5 --benchmark_format=json

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "bench/process_memory.h"
#include "platform/gdi/bmp_reader.h"
#include "platform/sound/sound_decode.h"
#include "tests/support/hostile_files.h"

using namespace pibo::sound;

namespace {

// MiB by which the peak resident memory grew while `load` ran.
double PeakGrowthMiB(const std::function<void()>& load) {
    std::ofstream("/proc/self/clear_refs") << "5"; // resets the high-water mark to the present
    const long before = StatusKiB("VmRSS");
    load();
    return static_cast<double>(StatusKiB("VmHWM") - before) / 1024.0;
}

void BM_LoadRleBomb(benchmark::State& state) {
    const auto bytes = hostile_files::RleBomb(static_cast<int>(state.range(0)));
    bool accepted = false;
    const double peak = PeakGrowthMiB([&] { accepted = pibo::gdi::ReadBmpFile(bytes) != nullptr; });
    for (auto _ : state)
        benchmark::DoNotOptimize(pibo::gdi::ReadBmpFile(bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    state.counters["peak_rss_growth_MiB"] = peak;
    state.counters["accepted"] = accepted ? 1 : 0;
}
BENCHMARK(BM_LoadRleBomb)->Arg(8)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_DecodeFlacBomb(benchmark::State& state) {
    const auto bytes = hostile_files::ConstantFlacBomb();
    char path[] = "/tmp/pibo-flac-bomb-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        state.SkipWithError("cannot write the file");
        return;
    }
    ::close(fd);
    double seconds = 0;
    const double peak = PeakGrowthMiB([&] {
        if (const auto pcm = DecodeSoundFile(path))
            seconds = pcm->Seconds();
    });
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeSoundFile(path));
    ::unlink(path);
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    state.counters["peak_rss_growth_MiB"] = peak;
    state.counters["sound_seconds"] = seconds;
}
BENCHMARK(BM_DecodeFlacBomb)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
