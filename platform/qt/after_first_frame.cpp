#include "platform/qt/after_first_frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

namespace pibo::qt {

namespace {

// Watches the whole application until the first paint event, then lets that paint (and the
// flush that follows it in the same pass) finish before the call.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QCoreApplication* application, void (*call)())
        : QObject(application), m_call(call) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && m_call) {
            parent()->removeEventFilter(this);
            QTimer::singleShot(0, parent(), m_call);
            m_call = nullptr;
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void (*m_call)();
};

} // namespace

void CallAfterFirstFrame(QCoreApplication* application, void (*call)()) {
    application->installEventFilter(new FirstPaintWatch(application, call));
}

} // namespace pibo::qt
