#include "platform/qt/application.h"

#include <cstdio>
#include <utility>
#include <vector>

#include <QApplication>
#include <QFontDatabase>
#include <QProxyStyle>
#include <QSettings>
#include <QThreadPool>
#include <unistd.h> // _exit

#include "platform/qt/after_first_frame.h"
#include "platform/qt/display_choice.h"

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

// While Qt opens its platform, its messages are held back: if it fails, the program prints one
// line with Qt's first reason and ends, instead of Qt's several lines and an abort with a core
// dump; if it succeeds, they go out as usual. Qt takes a plain function as its handler, so the
// one holder at work is reached through a pointer that is set only while it lives.
class HeldPlatformMessages {
public:
    HeldPlatformMessages() : m_previous(qInstallMessageHandler(Hold)) { s_holder = this; }
    ~HeldPlatformMessages() {
        qInstallMessageHandler(m_previous);
        s_holder = nullptr;
        const QMessageLogContext context;
        for (const Message& message : m_messages)
            qt_message_output(message.type, context, message.text);
    }
    HeldPlatformMessages(const HeldPlatformMessages&) = delete;
    HeldPlatformMessages& operator=(const HeldPlatformMessages&) = delete;

private:
    struct Message {
        QtMsgType type;
        QString text;
    };

    static void Hold(QtMsgType type, const QMessageLogContext&, const QString& text) {
        std::vector<Message>& messages = s_holder->m_messages;
        if (type != QtFatalMsg) {
            messages.push_back({type, text});
            return;
        }
        QString reason = messages.empty() ? text : messages.front().text;
        reason = reason.section(QLatin1Char('\n'), 0, 0).trimmed();
        const std::string line = OpenDisplayFailureLine(reason.toStdString()) + "\n";
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        // Qt is half made: nothing of it may run at exit.
        _exit(255); // the status of any start that cannot set up the application
    }

    static inline HeldPlatformMessages* s_holder = nullptr;
    QtMessageHandler m_previous;
    std::vector<Message> m_messages;
};

} // namespace

void Application::WaitForPoolThenDelete::operator()(QApplication* application) const {
    QThreadPool::globalInstance()->waitForDone();
    delete application;
}

Application::~Application() {
    Destroy();
}

void Application::Make(const char* programName) {
    if (!QApplication::instance()) {
        m_programName = programName && *programName ? programName : "pibo";
        m_argv[0] = m_programName.data();
        {
            const HeldPlatformMessages held;
            m_application.reset(new QApplication(m_argc, m_argv));
        }
        // The font database (fontconfig's configuration and the list of the system's fonts) is
        // read on a pool thread while the window is made, instead of at the prompt's first text:
        // the prompt comes sooner (compare_starts.py; bench/README.md, start-up).
        QThreadPool::globalInstance()->start([] { QFontDatabase::families(); });
    }
    if (m_afterFirstFrame)
        CallAfterFirstFrame(QApplication::instance(), std::exchange(m_afterFirstFrame, nullptr));
    Configure();
}

void Application::Configure() {
    if (m_configured)
        return;
    m_configured = true;
    QApplication::setStyle(new AltKeyStyle);
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own settings (those of its file dialogs) go nowhere: the program writes no files but
    // its documents and its one settings value.
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
}

void Application::Destroy() {
    m_application.reset();
}

} // namespace pibo::qt
