#include "platform/qt/display_choice.h"

#include <wayland-client-core.h>
#include <xcb/xcb.h>

#include "platform/win/environment.h"

namespace pibo::qt {
using pibo::win::EnvironmentValue;

DisplayChoice ChooseDisplay(const DisplayEnvironment& env, const DisplayProbes& probes) {
    if (!env.qpaPlatform.empty())
        return {};
    const bool hasWayland = !env.waylandDisplay.empty() || !env.waylandSocket.empty();
    const bool hasX11 = !env.x11Display.empty();
    if (!hasWayland && !hasX11)
        return {"", "no Wayland or X11 display (WAYLAND_DISPLAY and DISPLAY are unset)"};
    // Where Wayland answers, Qt never tries X11, so the X11 display is not asked then: it stays
    // in the list only as the fallback Qt would take if Wayland failed it after all.
    if (hasWayland && probes.wayland && probes.wayland())
        return {hasX11 ? "wayland;xcb" : "wayland", ""};
    if (hasX11 && probes.x11 && probes.x11())
        return {"xcb", ""};
    const std::string wayland = env.waylandSocket.empty()
                                    ? "the Wayland display " + env.waylandDisplay
                                    : "the Wayland connection handed over in WAYLAND_SOCKET";
    const std::string x11 = "the X11 display " + env.x11Display;
    if (hasWayland && hasX11)
        return {"", wayland + " and " + x11 + " refused the connection"};
    return {"", (hasWayland ? wayland : x11) + " refused the connection"};
}

DisplayEnvironment CurrentDisplayEnvironment() {
    return {EnvironmentValue("QT_QPA_PLATFORM"), EnvironmentValue("WAYLAND_DISPLAY"),
            EnvironmentValue("WAYLAND_SOCKET"), EnvironmentValue("DISPLAY")};
}

DisplayProbes ConnectingDisplayProbes() {
    DisplayProbes probes;
    probes.wayland = [] {
        // A handed-over connection can be taken once only: it is Qt's to take.
        if (!EnvironmentValue("WAYLAND_SOCKET").empty())
            return true;
        wl_display* display = wl_display_connect(nullptr);
        if (display == nullptr)
            return false;
        wl_display_disconnect(display);
        return true;
    };
    probes.x11 = [] {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        const bool ok = xcb_connection_has_error(connection) == 0;
        xcb_disconnect(connection);
        return ok;
    };
    return probes;
}

std::string OpenDisplayFailureLine(const std::string& reason) {
    return "pibo: cannot open a window: " + reason;
}

} // namespace pibo::qt
