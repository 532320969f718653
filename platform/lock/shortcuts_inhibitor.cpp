#include "platform/lock/shortcuts_inhibitor.h"

#include <QGuiApplication>
#include <QWaylandClientExtensionTemplate>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include "qwayland-keyboard-shortcuts-inhibit-unstable-v1.h"

namespace pibo::lock {

namespace {

class InhibitManager : public QWaylandClientExtensionTemplate<InhibitManager>,
                       public QtWayland::zwp_keyboard_shortcuts_inhibit_manager_v1 {
public:
    InhibitManager() : QWaylandClientExtensionTemplate<InhibitManager>(1) { initialize(); }
    ~InhibitManager() override {
        if (isInitialized())
            destroy();
    }
};

class Inhibitor : public QtWayland::zwp_keyboard_shortcuts_inhibitor_v1 {
public:
    explicit Inhibitor(struct ::zwp_keyboard_shortcuts_inhibitor_v1* object)
        : QtWayland::zwp_keyboard_shortcuts_inhibitor_v1(object) {}
    ~Inhibitor() override { destroy(); }
};

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

struct ShortcutsInhibitor::State {
    std::unique_ptr<InhibitManager> manager;
    std::unique_ptr<Inhibitor> inhibitor;
};

ShortcutsInhibitor::ShortcutsInhibitor() : m_state(std::make_unique<State>()) {}
ShortcutsInhibitor::~ShortcutsInhibitor() = default;

bool ShortcutsInhibitor::inhibit(QWindow* window) {
    if (!OnWayland() || !window)
        return true;
    if (m_state->inhibitor)
        return true;
    if (!m_state->manager)
        m_state->manager = std::make_unique<InhibitManager>();
    if (!m_state->manager->isActive())
        return false; // not bound yet, or the compositor has no such protocol
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* surface =
        static_cast<struct ::wl_surface*>(native->nativeResourceForWindow("surface", window));
    auto* seat = static_cast<struct ::wl_seat*>(native->nativeResourceForIntegration("wl_seat"));
    if (!surface || !seat)
        return false;
    m_state->inhibitor =
        std::make_unique<Inhibitor>(m_state->manager->inhibit_shortcuts(surface, seat));
    return true;
}

void ShortcutsInhibitor::release() {
    m_state->inhibitor.reset();
}

} // namespace pibo::lock
