// The parents' window, driven as a parent would: a photo chosen (through the window's file-choice
// seam, not a real dialog), a voice recorded (a stand-in recorder: the real one is tested against
// a virtual microphone end to end), a language chosen, back to Pibo's own sound with the recording
// kept aside; each bad input answered with one sentence and nothing written. And the menu command
// that opens it, which does nothing while the child lock is on.
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <unistd.h>

#include "parents/letter_picture.h"
#include "parents/parents_door.h"
#include "parents/parents_texts.h"
#include "parents/parents_window.h"
#include "parents/parents_window_install.h"
#include "platform/family/family_folder.h"
#include "platform/family/shipped_files.h"
#include "platform/lock/child_lock.h"
#include "res/module.h"
#include "res/resource.h"
#include "tests/gui/lock_for.h"
#include "tests/gui/program_fixture.h"
#include "tests/support/wav_fixtures.h"

namespace {

namespace fs = std::filesystem;
using gui_test::Program;
using pibo::parents::ParentsWindow;
using pibo::parents::Text;

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A recorder without a microphone: it records until stopped (or, with `stopsAlone`, stops at the
// first look, as the 3 s limit does) and saves a tone as its recording.
struct TakeLog {
    bool startFails = false;
    bool stopsAlone = false;
    enum class Save { Written, HeardNothing, DiskFull } save = Save::Written;
    int stops = 0;
    std::vector<std::string> saved;
};

class StandInTake : public pibo::parents::VoiceTake {
public:
    explicit StandInTake(TakeLog* log) : m_log(log) {}
    bool Start(std::string* error, double) override {
        if (m_log->startFails) {
            *error = "No microphone.";
            return false;
        }
        m_recording = true;
        return true;
    }
    bool IsRecording() const override { return m_recording && !m_log->stopsAlone; }
    float Level() const override { return 0.5f; }
    void Stop() override {
        ++m_log->stops;
        m_recording = false;
    }
    bool SaveWav(const std::string& path, std::string*) override {
        if (m_log->save != TakeLog::Save::Written)
            return false;
        m_log->saved.push_back(path);
        WavTone tone;
        tone.frequency = 660;
        return WriteToneWav(path, WavEncoding::Pcm16, tone);
    }

    bool HeardNothing() const override { return m_log->save == TakeLog::Save::HeardNothing; }

private:
    TakeLog* m_log;
    bool m_recording = false;
};

// What an installation ships, in a folder of the test's own: letters and digits spoken in English
// (440 Hz) and in German (550 Hz).
class ShippedFixture {
public:
    ShippedFixture() {
        std::string templ = (fs::temp_directory_path() / "pibo-shipped-XXXXXX").string();
        m_path = ::mkdtemp(templ.data());
        for (const auto& [set, frequency] : {std::pair{std::string("sounds"), 440.0},
                                             std::pair{std::string("languages/de"), 550.0}}) {
            fs::create_directories(m_path / set);
            WavTone tone;
            tone.frequency = frequency;
            tone.seconds = 0.05;
            for (char key : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
                WriteToneWav((m_path / set / (std::string(1, key) + ".wav")).string(),
                             WavEncoding::Pcm16, tone);
        }
        pibo::family::UseShippedFolder(m_path.string());
    }
    ~ShippedFixture() {
        pibo::family::UseShippedFolder("");
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    ShippedFixture(const ShippedFixture&) = delete;
    ShippedFixture& operator=(const ShippedFixture&) = delete;
    fs::path operator/(const std::string& name) const { return m_path / name; }

private:
    fs::path m_path;
};

// The window on a folder of its own, with every seam a stand-in that records what was asked.
struct Visit {
    ShippedFixture shipped;
    gui_test::TempFolder folder;
    bool ownPictures = false;
    QString nextFile;               // what the file choice answers
    std::vector<QString> questions; // what the window asked
    bool answerYes = true;
    TakeLog takes;
    std::unique_ptr<ParentsWindow> window;

    explicit Visit(QSize screen = QSize(160, 90)) {
        // The program's module, whose strings the window shows.
        static char name[] = "pibo";
        char* argv[] = {name, nullptr};
        AfxWinInit(&g_piboModule, 1, argv);
        fs::create_directories(folder / "sounds");
        fs::create_directories(folder / "mypics");
        pibo::parents::ParentsVisit visit;
        visit.folder = folder.path().string();
        visit.ownPictures = false;
        visit.setOwnPictures = [this](bool on) { ownPictures = on; };
        pibo::parents::ParentsWindowSeams seams;
        seams.chooseFile = [this](QWidget*, const QString&, const QString&) { return nextFile; };
        seams.confirm = [this](QWidget*, const QString& question) {
            questions.push_back(question);
            return answerYes;
        };
        seams.newTake = [this] { return std::make_unique<StandInTake>(&takes); };
        window = std::make_unique<ParentsWindow>(visit, screen, seams);
        window->show();
    }
    QPushButton* Button(const char* name, char key) const {
        return window->findChild<QPushButton*>(QString::fromLatin1(name) + QLatin1Char('-') +
                                               QLatin1Char(key));
    }
    void Click(const char* name, char key) const {
        QPushButton* button = Button(name, key);
        ASSERT_NE(button, nullptr) << name << "-" << key;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    fs::path operator/(const std::string& name) const { return folder / name; }
    // The middle of the picture the window shows for the key.
    QRgb ShownMiddle(char key) const {
        auto* label = window->findChild<QLabel*>(QStringLiteral("picture-") + QLatin1Char(key));
        const QImage shown = label ? label->pixmap().toImage() : QImage();
        return shown.isNull() ? 0 : shown.pixel(shown.width() / 2, shown.height() / 2);
    }
};

// A wide photo: red on the left, green in the middle third, blue on the right.
fs::path WidePhoto(const fs::path& where) {
    QImage photo(900, 300, QImage::Format_RGB32);
    for (int x = 0; x < 900; ++x)
        for (int y = 0; y < 300; ++y)
            photo.setPixel(x, y,
                           x < 300   ? qRgb(255, 0, 0)
                           : x < 600 ? qRgb(0, 255, 0)
                                     : qRgb(0, 0, 255));
    const fs::path path = where / "holiday.png";
    photo.save(QString::fromStdString(path.string()), "PNG");
    return path;
}

// A photo of noise, which no encoder makes small.
fs::path NoisyPhoto(const fs::path& where) {
    QImage photo(900, 300, QImage::Format_RGB32);
    std::uint32_t state = 12345;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 900; ++x) {
            state = state * 1664525u + 1013904223u;
            photo.setPixel(x, y, state >> 8);
        }
    const fs::path path = where / "noise.png";
    photo.save(QString::fromStdString(path.string()), "PNG");
    return path;
}

TEST(ParentsWindow, ShowsTheThirtySixLettersAndDigits) {
    Visit v;
    for (char key : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
        for (const char* name :
             {"play", "photo", "record", "soundFile", "shippedPicture", "shippedSound"})
            EXPECT_NE(v.Button(name, key), nullptr) << name << "-" << key;
    EXPECT_EQ(v.window->windowTitle(), QStringLiteral("For parents"));
}

// The photo comes out of the screen's shape, its middle kept; a second photo asks first and keeps
// the first one aside; the family's bitmap of the key (tried before a JPEG) is moved aside too.
TEST(ParentsWindow, ChoosesAPhotoCutToTheScreensShape) {
    Visit v(QSize(160, 90));
    v.nextFile = QString::fromStdString(WidePhoto(v.folder.path()).string());
    v.Click("photo", 'A');
    EXPECT_EQ(v.window->Status().toStdString(),
              Text(IDS_PARENTS_PHOTO_SAVED, QStringLiteral("A")).toStdString());
    EXPECT_TRUE(v.questions.empty());
    const QImage saved(QString::fromStdString((v / "mypics/A.jpg").string()));
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.width() * 9, saved.height() * 16) << saved.width() << "x" << saved.height();
    // 16:9 of a 3:1 photo is its middle 533 columns: a little of the red and the blue sides stays,
    // as much of each, and the green middle.
    const int y = saved.height() / 2;
    const int w = saved.width();
    EXPECT_GT(qRed(saved.pixel(w / 10, y)), 200);
    EXPECT_GT(qGreen(saved.pixel(w / 2, y)), 200);
    EXPECT_GT(qBlue(saved.pixel(w - 1 - w / 10, y)), 200);
    EXPECT_GT(qGreen(saved.pixel(w * 3 / 10, y)), 200);
    EXPECT_GT(qGreen(saved.pixel(w - 1 - w * 3 / 10, y)), 200);

    const std::string first = Contents(v / "mypics/A.jpg");
    std::ofstream(v / "mypics/A.bmp") << "the family's own";
    v.Click("photo", 'A');
    EXPECT_EQ(v.questions.size(), 1u);
    EXPECT_EQ(Contents(v / "aside/A.jpg"), first);
    EXPECT_EQ(Contents(v / "aside/A.bmp"), "the family's own");
    EXPECT_FALSE(fs::exists(v / "mypics/A.bmp"));
    EXPECT_TRUE(fs::exists(v / "mypics/A.jpg"));

    // The window shows the new photo: green in the middle, where Pibo's A is yellow.
    EXPECT_GT(qGreen(v.ShownMiddle('A')), 200);
    EXPECT_LT(qRed(v.ShownMiddle('A')), 100);

    // Answered no: nothing moves.
    v.answerYes = false;
    v.nextFile = QString::fromStdString(WidePhoto(v.folder.path()).string());
    const std::string second = Contents(v / "mypics/A.jpg");
    v.Click("photo", 'A');
    EXPECT_EQ(Contents(v / "mypics/A.jpg"), second);
    EXPECT_FALSE(fs::exists(v / "aside/A-2.jpg"));

    // Back to Pibo's own picture: the photo waits in "aside", and the window shows Pibo's A.
    v.Click("shippedPicture", 'A');
    EXPECT_EQ(v.window->Status().toStdString(),
              Text(IDS_PARENTS_PICTURE_BACK, QStringLiteral("A")).toStdString());
    EXPECT_FALSE(fs::exists(v / "mypics/A.jpg"));
    EXPECT_EQ(Contents(v / "aside/A-2.jpg"), second);
    EXPECT_EQ(v.ShownMiddle('A'),
              pibo::parents::BuiltInPicture('A')
                  .scaled(120, 67, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                  .pixel(60, 33));
}

// Record, watch the meter, stop with a second press; then back to Pibo's sound, the recording
// kept aside. A second recording stops by itself at the limit.
TEST(ParentsWindow, RecordsAVoiceAndGoesBackToPibosSoundKeepingItAside) {
    Visit v;
    v.Click("record", 'B');
    QProgressBar* meter = v.window->findChild<QProgressBar*>(QStringLiteral("meter-B"));
    ASSERT_NE(meter, nullptr);
    QTest::qWait(80);
    EXPECT_TRUE(meter->isVisible());
    EXPECT_EQ(meter->value(), 50);
    EXPECT_EQ(v.Button("record", 'B')->text(), Text(IDS_PARENTS_STOP));
    EXPECT_FALSE(v.Button("record", 'C')->isEnabled());
    v.Click("record", 'B');
    EXPECT_EQ(v.takes.stops, 1);
    ASSERT_EQ(v.takes.saved.size(), 1u);
    EXPECT_EQ(fs::path(v.takes.saved[0]), v / "sounds/B.wav");
    EXPECT_EQ(v.window->Status().toStdString(),
              Text(IDS_PARENTS_RECORDING_SAVED, QStringLiteral("B")).toStdString());
    EXPECT_FALSE(meter->isVisible());
    EXPECT_TRUE(v.Button("record", 'C')->isEnabled());

    const std::string recording = Contents(v / "sounds/B.wav");
    v.Click("shippedSound", 'B');
    EXPECT_EQ(v.window->Status().toStdString(),
              Text(IDS_PARENTS_SOUND_BACK, QStringLiteral("B")).toStdString());
    EXPECT_EQ(Contents(v / "sounds/B.wav"), Contents(v.shipped / "sounds/B.wav"));
    EXPECT_EQ(Contents(v / "aside/B.wav"), recording);

    // The limit: the recorder stops by itself, and the window saves what it got.
    v.takes.stopsAlone = true;
    v.Click("record", 'C');
    for (int i = 0; i < 50 && v.takes.saved.size() < 2; ++i)
        QTest::qWait(20);
    ASSERT_EQ(v.takes.saved.size(), 2u);
    EXPECT_EQ(fs::path(v.takes.saved[1]), v / "sounds/C.wav");
}

TEST(ParentsWindow, ChoosesALanguageByItsOwnName) {
    Visit v;
    auto* languages = v.window->findChild<QComboBox*>(QStringLiteral("language"));
    ASSERT_NE(languages, nullptr);
    const int german = languages->findData(QStringLiteral("de"));
    ASSERT_GE(german, 0);
    EXPECT_EQ(languages->itemText(german), QStringLiteral("Deutsch"));
    const int european = languages->findData(QStringLiteral("pt"));
    const int brazilian = languages->findData(QStringLiteral("pt_BR"));
    if (european >= 0 && brazilian >= 0) {
        EXPECT_NE(languages->itemText(european), languages->itemText(brazilian));
    }
    languages->setCurrentIndex(german);
    emit languages->activated(german);
    EXPECT_EQ(pibo::family::CurrentLanguage(v.folder.path().string()), "de");
    EXPECT_TRUE(v.window->Status().contains(QStringLiteral("Deutsch")))
        << v.window->Status().toStdString();
    EXPECT_EQ(Contents(v / "sounds/A.wav"), Contents(v.shipped / "languages/de/A.wav"));
}

TEST(ParentsWindow, SwitchesOwnPictures) {
    Visit v;
    auto* own = v.window->findChild<QAbstractButton*>(QStringLiteral("ownPictures"));
    ASSERT_NE(own, nullptr);
    QTest::mouseClick(own, Qt::LeftButton);
    EXPECT_TRUE(v.ownPictures);
    QTest::mouseClick(own, Qt::LeftButton);
    EXPECT_FALSE(v.ownPictures);
}

// A PNG whose header claims 20000 by 20000 pixels (1.6 GB decoded) in 69 bytes: refused by its
// size before any decoding.
void WriteHugePng(const fs::path& path) {
    const QByteArray bytes =
        QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200004e2000004e2008020000006c12d16e0000"
                            "000c49444154789c6360a03d00000064000186643c350000000049454e44ae426082");
    std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
}

struct BadInput {
    const char* name;
    // Prepares the input in the folder and runs the task.
    std::function<void(Visit&)> run;
    unsigned sentence;
};

const BadInput kBadInputs[] = {
    {"a text file as a photo",
     [](Visit& v) {
         std::ofstream(v / "notes.jpg") << "not a picture";
         v.nextFile = QString::fromStdString((v / "notes.jpg").string());
         v.Click("photo", 'D');
     },
     IDS_PARENTS_NOT_A_PICTURE},
    {"a photo too big to decode",
     [](Visit& v) {
         WriteHugePng(v / "huge.png");
         v.nextFile = QString::fromStdString((v / "huge.png").string());
         v.Click("photo", 'D');
     },
     IDS_PARENTS_PHOTO_TOO_BIG},
    {"a picture as a sound",
     [](Visit& v) {
         v.nextFile = QString::fromStdString(WidePhoto(v.folder.path()).string());
         v.Click("soundFile", 'D');
     },
     IDS_PARENTS_NOT_A_SOUND},
    {"no microphone",
     [](Visit& v) {
         v.takes.startFails = true;
         v.Click("record", 'D');
     },
     IDS_PARENTS_NO_MICROPHONE},
    {"a recording that heard no voice",
     [](Visit& v) {
         v.takes.save = TakeLog::Save::HeardNothing;
         v.Click("record", 'D');
         v.Click("record", 'D');
     },
     IDS_PARENTS_NOT_RECORDED},
    {"a recording the disk refuses",
     [](Visit& v) {
         v.takes.save = TakeLog::Save::DiskFull;
         v.Click("record", 'D');
         v.Click("record", 'D');
     },
     IDS_PARENTS_NOT_WRITTEN},
};

TEST(ParentsWindow, BadInputGetsOneSentenceAndNothingIsWritten) {
    for (const BadInput& bad : kBadInputs) {
        SCOPED_TRACE(bad.name);
        Visit v;
        std::ofstream(v / "sounds/D.wav") << "the family's D";
        bad.run(v);
        EXPECT_FALSE(v.window->Status().isEmpty());
        EXPECT_EQ(v.window->Status().toStdString(), Text(bad.sentence).toStdString());
        EXPECT_EQ(Contents(v / "sounds/D.wav"), "the family's D");
        EXPECT_TRUE(fs::is_empty(v / "mypics"));
        EXPECT_FALSE(fs::exists(v / "aside"));
        EXPECT_TRUE(v.window->isVisible());
    }
}

// A disk that fills up while the photo is written: the file size limit cuts the write short at
// 2000 bytes (the new photo is larger). The family's old photo stays as it was, asked about but
// not lost, and nothing half-written is left beside it or in "aside".
TEST(ParentsWindow, APhotoWriteCutShortLeavesTheOldPhoto) {
    Visit v(QSize(1600, 900));
    const std::string old = "the family's old photo of D";
    std::ofstream(v / "mypics/D.jpg") << old;
    v.nextFile = QString::fromStdString(NoisyPhoto(v.folder.path()).string());
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 2000;
    const auto previous = std::signal(SIGXFSZ, SIG_IGN); // a failed write, not a killed process
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    v.Click("photo", 'D');
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(v.questions.size(), 1u);
    EXPECT_EQ(v.window->Status().toStdString(), Text(IDS_PARENTS_NOT_WRITTEN).toStdString());
    EXPECT_EQ(Contents(v / "mypics/D.jpg"), old);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(v / "mypics"))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"D.jpg"});
    EXPECT_TRUE(!fs::exists(v / "aside") || fs::is_empty(v / "aside"));
    // With room again, the same photo goes in whole.
    v.Click("photo", 'D');
    EXPECT_EQ(v.window->Status().toStdString(),
              Text(IDS_PARENTS_PHOTO_SAVED, QStringLiteral("D")).toStdString());
    EXPECT_GT(fs::file_size(v / "mypics/D.jpg"), 2000u);
    EXPECT_EQ(Contents(v / "aside/D.jpg"), old);
}

// A playable sound file is copied in whole under the key's name.
TEST(ParentsWindow, ChoosesASoundFile) {
    Visit v;
    WavTone tone;
    ASSERT_TRUE(WriteToneWav((v / "grandma.wav").string(), WavEncoding::Pcm24, tone));
    v.nextFile = QString::fromStdString((v / "grandma.wav").string());
    v.Click("soundFile", 'E');
    EXPECT_EQ(v.window->Status().toStdString(),
              Text(IDS_PARENTS_SOUND_SAVED, QStringLiteral("E")).toStdString());
    EXPECT_EQ(Contents(v / "sounds/E.wav"), Contents(v / "grandma.wav"));
}

using gui_test::LockFor;

// The menu command: the window opens unlocked, and never while the lock is on (by the menu item,
// which is greyed, or by the command sent straight to the frame).

// View > For parents..., brought up to date as when the View menu opens.
QAction* ForParentsItem(const Program& p) {
    QMenu* view = qobject_cast<QMainWindow*>(p.frameWidget())->menuBar()->actions().at(1)->menu();
    emit view->aboutToShow();
    for (QAction* item : view->actions())
        if (item->text() == QStringLiteral("For parents..."))
            return item;
    return nullptr;
}

TEST(ParentsWindow, OpensFromTheMenuOnlyWhileUnlocked) {
    pibo::parents::InstallTheParentsWindow();
    for (bool locked : {false, true}) {
        for (bool byMenu : {true, false}) {
            SCOPED_TRACE(testing::Message() << (locked ? "locked, " : "unlocked, ")
                                            << (byMenu ? "by the menu" : "by the command"));
            Program p;
            LockFor lock(locked);
            ASSERT_TRUE(p.Start());
            gui_test::ProcessEvents();
            int opened = 0;
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [&opened] {
                QWidget* modal = QApplication::activeModalWidget();
                if (modal && modal->objectName() == QStringLiteral("parentsWindow")) {
                    ++opened;
                    modal->close();
                }
            });
            closer.start(10);
            if (byMenu) {
                QAction* item = ForParentsItem(p);
                ASSERT_NE(item, nullptr);
                EXPECT_EQ(item->isEnabled(), !locked);
                item->trigger();
            } else {
                p.frame()->SendMessage(WM_COMMAND, ID_VIEW_FORPARENTS, 0);
            }
            gui_test::ProcessEvents(50);
            EXPECT_EQ(opened, locked ? 0 : 1);
        }
    }
    pibo::parents::InstallParentsWindow({});
}

} // namespace
