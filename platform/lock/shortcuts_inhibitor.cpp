#include "platform/lock/shortcuts_inhibitor.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <cstring>

#include <wayland-client.h>

#include "keyboard-shortcuts-inhibit-unstable-v1-client-protocol.h"

namespace pibo::lock {

namespace {

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void* NativeResource(const char* name) {
    return QGuiApplication::platformNativeInterface()->nativeResourceForIntegration(name);
}

} // namespace

// The protocol's global is bound on a queue of our own, so that finding it is one round trip of
// ours, made only when a locked window first needs it, and never dispatches Qt's own events.
struct ShortcutsInhibitor::State {
    wl_display* display = nullptr;
    wl_event_queue* queue = nullptr;
    wl_registry* registry = nullptr;
    zwp_keyboard_shortcuts_inhibit_manager_v1* manager = nullptr;
    zwp_keyboard_shortcuts_inhibitor_v1* inhibitor = nullptr;
    bool looked = false;

    static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                       uint32_t) {
        auto* state = static_cast<State*>(data);
        if (!state->manager &&
            std::strcmp(interface, zwp_keyboard_shortcuts_inhibit_manager_v1_interface.name) == 0)
            state->manager =
                static_cast<zwp_keyboard_shortcuts_inhibit_manager_v1*>(wl_registry_bind(
                    registry, name, &zwp_keyboard_shortcuts_inhibit_manager_v1_interface, 1));
    }
    static void GlobalRemove(void*, wl_registry*, uint32_t) {}

    // Binds the manager if the compositor has one; false when it has not.
    bool Look() {
        if (looked)
            return manager != nullptr;
        looked = true;
        display = static_cast<wl_display*>(NativeResource("wl_display"));
        if (!display)
            return false;
        queue = wl_display_create_queue(display);
        auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
        registry = wl_display_get_registry(wrapper);
        wl_proxy_wrapper_destroy(wrapper);
        static const wl_registry_listener listener{&State::Global, &State::GlobalRemove};
        wl_registry_add_listener(registry, &listener, this);
        wl_display_roundtrip_queue(display, queue);
        return manager != nullptr;
    }

    void Release() {
        if (inhibitor) {
            zwp_keyboard_shortcuts_inhibitor_v1_destroy(inhibitor);
            inhibitor = nullptr;
        }
        // The inhibitor's events (active, inactive) are not needed; they are let go here.
        if (queue)
            wl_display_dispatch_queue_pending(display, queue);
    }

    ~State() {
        Release();
        if (manager)
            zwp_keyboard_shortcuts_inhibit_manager_v1_destroy(manager);
        if (registry)
            wl_registry_destroy(registry);
        if (queue)
            wl_event_queue_destroy(queue);
    }
};

ShortcutsInhibitor::ShortcutsInhibitor() : m_state(std::make_unique<State>()) {}
ShortcutsInhibitor::~ShortcutsInhibitor() = default;

bool ShortcutsInhibitor::inhibit(QWindow* window) {
    if (!OnWayland() || !window)
        return true;
    if (m_state->inhibitor)
        return true;
    if (!m_state->Look())
        return true; // the compositor has no such protocol
    auto* surface = static_cast<wl_surface*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForWindow("surface", window));
    auto* seat = static_cast<wl_seat*>(NativeResource("wl_seat"));
    if (!surface || !seat)
        return false;
    m_state->inhibitor = zwp_keyboard_shortcuts_inhibit_manager_v1_inhibit_shortcuts(
        m_state->manager, surface, seat);
    return true;
}

void ShortcutsInhibitor::release() {
    m_state->Release();
}

} // namespace pibo::lock
