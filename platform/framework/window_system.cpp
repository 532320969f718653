#include "platform/framework/window_system.h"

namespace pibo::framework {

namespace {
WindowSystem* g_system = nullptr;
}

WindowSystem* TheWindowSystem() {
    return g_system;
}

void SetWindowSystem(WindowSystem* system) {
    g_system = system;
}

} // namespace pibo::framework
