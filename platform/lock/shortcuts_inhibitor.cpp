#include "platform/lock/shortcuts_inhibitor.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <cstring>
#include <utility>

#include <wayland-client.h>

#include "keyboard-shortcuts-inhibit-unstable-v1-client-protocol.h"

namespace pibo::lock {

namespace {

void* NativeResource(const char* name) {
    return QGuiApplication::platformNativeInterface()->nativeResourceForIntegration(name);
}

} // namespace

// The protocol's global is looked up on a queue of our own, so that finding it is one round trip
// of ours, made only when a locked window first needs it, and never dispatches Qt's own events.
// The manager then moves to the display's default queue: the inhibitor's answers (active,
// inactive) are dispatched with Qt's own events, on the user-interface thread.
struct ShortcutsInhibitor::Wayland {
    std::function<void(State)> onChange;
    State state = State::NotAsked;
    wl_display* display = nullptr;
    zwp_keyboard_shortcuts_inhibit_manager_v1* manager = nullptr;
    zwp_keyboard_shortcuts_inhibitor_v1* inhibitor = nullptr;
    bool looked = false;

    static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                       uint32_t) {
        auto* self = static_cast<Wayland*>(data);
        if (!self->manager &&
            std::strcmp(interface, zwp_keyboard_shortcuts_inhibit_manager_v1_interface.name) == 0)
            self->manager =
                static_cast<zwp_keyboard_shortcuts_inhibit_manager_v1*>(wl_registry_bind(
                    registry, name, &zwp_keyboard_shortcuts_inhibit_manager_v1_interface, 1));
    }
    static void GlobalRemove(void*, wl_registry*, uint32_t) {}

    static void Active(void* data, zwp_keyboard_shortcuts_inhibitor_v1*) {
        static_cast<Wayland*>(data)->answer(State::Active);
    }
    static void Inactive(void* data, zwp_keyboard_shortcuts_inhibitor_v1*) {
        static_cast<Wayland*>(data)->answer(State::Inactive);
    }

    void answer(State s) {
        state = s;
        if (onChange)
            onChange(s);
    }

    // Binds the manager if the compositor has one; false when it has not.
    bool look() {
        if (looked)
            return manager != nullptr;
        looked = true;
        display = static_cast<wl_display*>(NativeResource("wl_display"));
        if (!display)
            return false;
        wl_event_queue* queue = wl_display_create_queue(display);
        auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
        wl_registry* registry = wl_display_get_registry(wrapper);
        wl_proxy_wrapper_destroy(wrapper);
        static const wl_registry_listener listener{&Wayland::Global, &Wayland::GlobalRemove};
        wl_registry_add_listener(registry, &listener, this);
        wl_display_roundtrip_queue(display, queue);
        wl_registry_destroy(registry);
        if (manager)
            wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(manager), nullptr);
        wl_event_queue_destroy(queue);
        return manager != nullptr;
    }

    void destroyInhibitor() {
        if (inhibitor) {
            zwp_keyboard_shortcuts_inhibitor_v1_destroy(inhibitor);
            inhibitor = nullptr;
        }
    }

    ~Wayland() {
        destroyInhibitor();
        if (manager)
            zwp_keyboard_shortcuts_inhibit_manager_v1_destroy(manager);
    }
};

ShortcutsInhibitor::ShortcutsInhibitor(std::function<void(State)> onChange)
    : m_wayland(std::make_unique<Wayland>()) {
    m_wayland->onChange = std::move(onChange);
}

ShortcutsInhibitor::~ShortcutsInhibitor() = default;

ShortcutsInhibitor::State ShortcutsInhibitor::state() const {
    return m_wayland->state;
}

bool ShortcutsInhibitor::inhibit(QWindow* window) {
    Wayland& w = *m_wayland;
    if (!window)
        return false;
    if (w.state == State::Asked || w.state == State::Active || w.state == State::Unavailable)
        return true;
    if (!w.look()) {
        w.answer(State::Unavailable);
        return true;
    }
    auto* surface = static_cast<wl_surface*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForWindow("surface", window));
    auto* seat = static_cast<wl_seat*>(NativeResource("wl_seat"));
    if (!surface || !seat)
        return false;
    // A surface may hold one inhibitor per seat: an inactive one goes before the new ask.
    w.destroyInhibitor();
    w.inhibitor =
        zwp_keyboard_shortcuts_inhibit_manager_v1_inhibit_shortcuts(w.manager, surface, seat);
    static const zwp_keyboard_shortcuts_inhibitor_v1_listener listener{&Wayland::Active,
                                                                       &Wayland::Inactive};
    zwp_keyboard_shortcuts_inhibitor_v1_add_listener(w.inhibitor, &listener, &w);
    w.state = State::Asked;
    wl_display_flush(w.display);
    return true;
}

void ShortcutsInhibitor::release() {
    m_wayland->destroyInhibitor();
    if (m_wayland->state != State::Unavailable)
        m_wayland->state = State::NotAsked;
}

} // namespace pibo::lock
