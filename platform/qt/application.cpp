#include "platform/qt/application.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QFontDatabase>
#include <QProxyStyle>
#include <QSettings>
#include <QThreadPool>
#include <unistd.h> // _exit

#include "platform/qt/display_choice.h"
#include "platform/qt/gdi_toolkit.h"
#include "platform/qt/qt_window_system.h"
#include "platform/qt/session_bus.h"

namespace pibo::qt {

namespace {

// Alt pressed and released alone belongs to the program's key handling, not to the menu bar.
class AltKeyStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_MenuBar_AltKeyNavigation)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Work on the pool (the font database read at start) may use the application's platform, which
// goes before QCoreApplication's own end would wait for the pool: it is waited for first.
struct WaitForPoolThenDelete {
    void operator()(QApplication* application) const {
        QThreadPool::globalInstance()->waitForDone();
        delete application;
    }
};
std::unique_ptr<QApplication, WaitForPoolThenDelete> g_application;
int g_argc = 1;
std::string g_programName;
char* g_argv[2] = {nullptr, nullptr};

// While Qt opens its platform, its messages are held back: if it fails, the program prints one
// line with Qt's first reason and ends, instead of Qt's several lines and an abort with a core
// dump; if it succeeds, they go out as usual.
struct HeldMessage {
    QtMsgType type;
    QString text;
};
std::vector<HeldMessage> g_heldMessages;
QtMessageHandler g_previousHandler = nullptr;

void HoldPlatformMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtFatalMsg) {
        g_heldMessages.push_back({type, text});
        return;
    }
    QString reason = g_heldMessages.empty() ? text : g_heldMessages.front().text;
    reason = reason.section(QLatin1Char('\n'), 0, 0).trimmed();
    const std::string line = OpenDisplayFailureLine(reason.toStdString()) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    // Qt is half made: nothing of it may run at exit.
    _exit(255); // the status of any start that cannot set up the application
}

void ReleaseHeldMessages() {
    qInstallMessageHandler(g_previousHandler);
    const QMessageLogContext context;
    for (const HeldMessage& message : g_heldMessages)
        qt_message_output(message.type, context, message.text);
    g_heldMessages.clear();
}

} // namespace

void ConfigureApplication() {
    static bool configured = false;
    if (configured)
        return;
    configured = true;
    InstallWindowSystem();
    InstallGdiToolkit();
    QApplication::setStyle(new AltKeyStyle);
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own settings (those of its file dialogs) go nowhere: the program writes no files but
    // its documents and its one settings value.
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
}

bool EnsureApplication(const char* programName) {
    if (!QApplication::instance()) {
        const DisplayChoice choice =
            ChooseDisplay(CurrentDisplayEnvironment(), ConnectingDisplayProbes());
        if (!choice.error.empty()) {
            std::fprintf(stderr, "%s\n", OpenDisplayFailureLine(choice.error).c_str());
            return false;
        }
        if (!choice.platform.empty())
            qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(choice.platform));
        g_programName = programName && *programName ? programName : "pibo";
        g_argv[0] = g_programName.data();
        DontStartASessionBus();
        g_previousHandler = qInstallMessageHandler(HoldPlatformMessages);
        g_application.reset(new QApplication(g_argc, g_argv));
        ReleaseHeldMessages();
        // The font database (fontconfig's configuration and the list of the system's fonts) is
        // read on a pool thread while the window is made, instead of at the prompt's first text:
        // the prompt comes sooner (compare_starts.py; bench/README.md, start-up).
        QThreadPool::globalInstance()->start([] { QFontDatabase::families(); });
    }
    ConfigureApplication();
    return true;
}

void DestroyApplication() {
    g_application.reset();
}

} // namespace pibo::qt
