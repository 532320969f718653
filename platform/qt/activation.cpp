#include "platform/qt/activation.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace pibo::qt {
namespace {

// The top-level windows that have been active, and whether each has asked since the user last
// pressed a key or a button in it; lives as a child of the application and sees its events.
class ActivationRequests : public QObject {
public:
    explicit ActivationRequests(QObject* parent) : QObject(parent) {
        parent->installEventFilter(this);
    }

    // Whether the window may ask now; if so, it counts as having asked.
    bool mayAsk(QWidget* window) {
        Entry* entry = find(window);
        if (entry == nullptr || entry->asked)
            return false;
        entry->asked = true;
        return true;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr)
            return false;
        if (type == QEvent::WindowActivate && widget->isWindow()) {
            std::erase_if(m_windows, [](const Entry& e) { return e.window.isNull(); });
            if (find(widget) == nullptr)
                m_windows.push_back({widget, false});
        } else if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress) {
            if (Entry* entry = find(widget->window()))
                entry->asked = false;
        }
        return false;
    }

private:
    struct Entry {
        QPointer<QWidget> window;
        bool asked;
    };
    Entry* find(QWidget* window) {
        auto it = std::find_if(m_windows.begin(), m_windows.end(),
                               [window](const Entry& e) { return e.window == window; });
        return it == m_windows.end() ? nullptr : &*it;
    }
    std::vector<Entry> m_windows;
};

ActivationRequests* Requests() {
    static QPointer<ActivationRequests> requests;
    if (!requests && QCoreApplication::instance())
        requests = new ActivationRequests(QCoreApplication::instance());
    return requests;
}

} // namespace

void RequestActivation(QWidget* window) {
    ActivationRequests* requests = Requests();
    if (requests == nullptr || window == nullptr || !window->isVisible() ||
        window->isActiveWindow() || !requests->mayAsk(window))
        return;
    window->activateWindow();
}

} // namespace pibo::qt
