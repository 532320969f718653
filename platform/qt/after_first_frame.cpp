#include "platform/qt/after_first_frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <utility>

namespace pibo::qt {

namespace {

void (*g_call)() = nullptr;

// Watches the whole application until the first paint event, then lets that paint (and the
// flush that follows it in the same pass) finish before the call.
class FirstPaintWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && g_call) {
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, QCoreApplication::instance(), [] {
                if (auto call = std::exchange(g_call, nullptr))
                    call();
            });
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }
};

void Watch() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(new FirstPaintWatch);
}

} // namespace

void AfterFirstFrame(void (*call)()) {
    g_call = call;
    if (QCoreApplication::instance())
        Watch();
    else
        qAddPreRoutine(&Watch);
}

} // namespace pibo::qt
