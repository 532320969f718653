// The floor for start-up figures: the least a Qt Widgets program does to show what the program
// shows first, a maximised window with a menu bar and one line of text. The end-to-end benchmark
// starts it beside the program, so that the program's start-up is also quoted as a ratio to it.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Qt floor"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("E&xit"), &app, &QApplication::quit);
    window.menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"));
    auto* text = new QLabel(QStringLiteral("Press any key to begin!"));
    text->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(text);
    window.showMaximized();
    return app.exec();
}
