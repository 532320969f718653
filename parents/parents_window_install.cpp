#include "parents/parents_window_install.h"

#include <QApplication>
#include <QScreen>

#include "parents/parents_door.h"
#include "parents/parents_window.h"

namespace pibo::parents {

void InstallTheParentsWindow() {
    InstallParentsWindow([](const ParentsVisit& visit) {
        // Above the program's window; a photo is cut to the shape of its screen.
        QWidget* main = QApplication::activeWindow();
        QScreen* screen = main ? main->screen() : QGuiApplication::primaryScreen();
        const QSize shape = screen ? screen->size() : QSize(4, 3);
        ParentsWindow window(visit, shape, DesktopSeams(), main);
        window.exec();
    });
}

} // namespace pibo::parents
