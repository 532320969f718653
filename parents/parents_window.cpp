/*
 * Builds the parents' dialog: a language list, the own-pictures box, a one-sentence status line
 * and a scrolling grid of 36 LetterCells whose buttons call the task methods for their key. Each
 * task that replaces a family file first copies or moves the old one aside, then writes the new
 * one whole; when the write fails, the copy is taken back. A recording lives in m_take with its
 * key in m_recordingKey, while a 30 ms timer moves the meter and notices a take that ended on its
 * own. FinishRecording saves the take, and done drops a take that is still running.
 */
#include "parents/parents_window.h"

#include <algorithm>

#include <filesystem>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "parents/atomic_write.h"
#include "parents/family_files.h"
#include "parents/letter_cell.h"
#include "parents/letter_picture.h"
#include "parents/parents_texts.h"
#include "parents/photo_import.h"
#include "parents/sound_import.h"
#include "platform/family/family_folder.h"
#include "platform/sound/sound.h"
#include "res/resource.h"

namespace pibo::parents {

namespace {

// The 36 keys in grid order; the string's terminating zero ends the loop that builds the cells.
constexpr char kKeys[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int kColumns = 6;
constexpr int kThumbWidth = 120;
// Passed to VoiceTake::Start as the longest a take may run; PollRecording then finishes a take
// that stopped by itself.
constexpr double kRecordingLimitSeconds = 3.0;

QString KeyText(char key) {
    return QString(QLatin1Char(key));
}

// A language by its own name, first letter up as in a list ("Deutsch", "Français"). Plain "pt" is
// the European set: Qt's "pt" alone means Brazil's, which would name both alike.
QString LanguageName(const std::string& code) {
    const QLocale locale(QString::fromStdString(code == "pt" ? "pt_PT" : code));
    QString name = code == "en" ? QStringLiteral("English") : locale.nativeLanguageName();
    // When the locale yields no name, the raw code is shown instead, still with its first letter
    // raised.
    if (name.isEmpty())
        name = QString::fromStdString(code);
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

QString ChooseFileWithDialog(QWidget* parent, const QString& title, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, title, QString(), filter);
}

bool AskWithBox(QWidget* parent, const QString& question) {
    return QMessageBox::question(parent, Text(IDS_PARENTS_TITLE), question,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

// Takes back a copy kept aside for a change that did not happen, and the "aside" folder with it
// when nothing else is in it.
void RemoveQuietly(const std::string& path) {
    std::error_code ec;
    // An empty path means no copy was made, so there is nothing to take back; remove errors go
    // into ec and are ignored.
    if (path.empty())
        return;
    std::filesystem::remove(path, ec);
    std::filesystem::remove(std::filesystem::path(path).parent_path(), ec); // only when empty
}

} // namespace

ParentsWindowSeams DesktopSeams() {
    return {ChooseFileWithDialog, AskWithBox, MicrophoneTake};
}

ParentsWindow::ParentsWindow(ParentsVisit visit, QSize screen, ParentsWindowSeams seams,
                             QWidget* parent)
    : QDialog(parent), m_visit(std::move(visit)), m_screen(screen), m_seams(std::move(seams)) {
    setWindowTitle(Text(IDS_PARENTS_TITLE));
    setObjectName(QStringLiteral("parentsWindow"));

    auto* languageLabel = new QLabel(Text(IDS_PARENTS_LANGUAGE), this);
    m_language = new QComboBox(this);
    m_language->setObjectName(QStringLiteral("language"));
    // The combo starts on the folder's current language; if that language is not in the list, the
    // first entry added stays selected.
    const std::string current = pibo::family::CurrentLanguage(m_visit.folder);
    for (const std::string& code : pibo::family::Languages()) {
        m_language->addItem(LanguageName(code), QString::fromStdString(code));
        if (code == current)
            m_language->setCurrentIndex(m_language->count() - 1);
    }
    // activated fires only on the user's choice, not on setCurrentIndex, so the setCurrentIndex
    // inside ChooseLanguage does not call back into it.
    connect(m_language, &QComboBox::activated, this, [this](int index) {
        ChooseLanguage(m_language->itemData(index).toString().toStdString());
    });
    m_ownPictures = new QCheckBox(Text(IDS_PARENTS_OWN_PICTURES), this);
    m_ownPictures->setObjectName(QStringLiteral("ownPictures"));
    m_ownPictures->setChecked(m_visit.ownPictures);
    connect(m_ownPictures, &QCheckBox::toggled, this, [this](bool on) {
        if (m_visit.setOwnPictures)
            m_visit.setOwnPictures(on);
    });
    auto* top = new QHBoxLayout;
    top->addWidget(languageLabel);
    top->addWidget(m_language);
    top->addSpacing(24);
    top->addWidget(m_ownPictures);
    top->addStretch();

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);

    auto* grid = new QWidget;
    auto* gridLayout = new QGridLayout(grid);
    // As many columns as the screen has room for, at most six: only the rows scroll.
    int columns = kColumns;
    for (int i = 0; kKeys[i]; ++i) {
        const char key = kKeys[i];
        auto* cell = new LetterCell(key, grid);
        m_cells[key] = cell;
        // The column count comes from the first cell alone and is used for all 36. On a 1920-wide
        // screen, room is 1728 − 80 = 1648, and a 256-wide cell gives 6 columns; on a 1024-wide
        // screen, room is 841, which gives 3.
        if (i == 0 && m_screen.isValid()) {
            const int cellWidth = cell->sizeHint().width() + gridLayout->horizontalSpacing();
            const int room = m_screen.width() * 9 / 10 - 80; // the window's and the list's frames
            columns = std::clamp(room / std::max(cellWidth, 1), 1, kColumns);
        }
        // Cells fill row by row: with 6 columns, 'G' (i = 6) lands at row 1, column 0.
        gridLayout->addWidget(cell, i / columns, i % columns);
        connect(cell->play, &QPushButton::clicked, this, [this, key] { PlaySound(key); });
        connect(cell->photo, &QPushButton::clicked, this, [this, key] { ChoosePhoto(key); });
        connect(cell->record, &QPushButton::clicked, this, [this, key] { ToggleRecording(key); });
        connect(cell->soundFile, &QPushButton::clicked, this,
                [this, key] { ChooseSoundFile(key); });
        connect(cell->shippedPicture, &QPushButton::clicked, this,
                [this, key] { BackToShippedPicture(key); });
        connect(cell->shippedSound, &QPushButton::clicked, this,
                [this, key] { BackToShippedSound(key); });
        ShowPictureOf(key);
    }
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(grid);
    scroll->setWidgetResizable(true);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(Text(IDS_PARENTS_CLOSE), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("close"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_status);
    layout->addWidget(scroll, 1);
    layout->addWidget(buttons);

    m_meterTimer = new QTimer(this);
    // Every 30 ms PollRecording moves the meter or finishes a take that has stopped.
    m_meterTimer->setInterval(30);
    connect(m_meterTimer, &QTimer::timeout, this, [this] { PollRecording(); });

    if (m_screen.isValid()) {
        // As wide as the whole grid, so that only the rows scroll.
        const QMargins margins = layout->contentsMargins();
        const int gridWidth = grid->sizeHint().width() +
                              scroll->verticalScrollBar()->sizeHint().width() +
                              2 * scroll->frameWidth() + margins.left() + margins.right();
        // Width is the grid's full width, at least three fifths of the screen and at most all of
        // it. A 1000-pixel total on a 1920x1080 screen gives max(1000, 1152) = 1152 wide and 864
        // high.
        resize(std::min(m_screen.width(), std::max(gridWidth, m_screen.width() * 3 / 5)),
               m_screen.height() * 4 / 5);
    }
}

ParentsWindow::~ParentsWindow() = default;

QString ParentsWindow::Status() const {
    return m_status->text();
}

void ParentsWindow::Say(const QString& sentence) {
    m_status->setText(sentence);
}

void ParentsWindow::ShowPictureOf(char key) {
    // Thumbnails are 120 wide with the screen's proportions: 1920x1080 gives 120 × 1080 / 1920 =
    // 67 high, and with no screen size they are 4:3, 90 high.
    const int height = m_screen.isValid() && m_screen.width() > 0
                           ? kThumbWidth * m_screen.height() / m_screen.width()
                           : kThumbWidth * 3 / 4;
    m_cells.at(key)->ShowPicture(CurrentPicture(m_visit.folder, key, QSize(kThumbWidth, height)));
}

bool ParentsWindow::IsFamilySound(char key) const {
    const std::string path = SoundPathOf(m_visit.folder, key);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return false;
    const std::string shipped =
        pibo::family::ShippedSound(m_visit.folder, std::string(1, key) + ".wav");
    // A sound counts as the family's when the file exists and either nothing is shipped to compare
    // with or its bytes differ; an unreadable file also makes SameContents false.
    return shipped.empty() || !SameContents(path, shipped);
}

void ParentsWindow::PlaySound(char key) {
    const std::string path = SoundPathOf(m_visit.folder, key);
    // SND_ASYNC returns at once, so the sound plays while the window stays usable.
    PlaySoundA(path.c_str(), nullptr, SND_FILENAME | SND_ASYNC);
}

void ParentsWindow::ChoosePhoto(char key) {
    const QString source = m_seams.chooseFile(this, Text(IDS_PARENTS_CHOOSE_PHOTO, KeyText(key)),
                                              Text(IDS_PARENTS_PICTURE_FILTER));
    if (source.isEmpty())
        return;
    const std::vector<std::string> own = OwnPicturesOf(m_visit.folder, key);
    // The parent is asked only when the key already has an own picture; cancelling the file dialog
    // or the question changes nothing.
    if (!own.empty() && !m_seams.confirm(this, Text(IDS_PARENTS_REPLACE_PICTURE, KeyText(key))))
        return;
    // Anything but Ready ends here with one of two sentences, before any file is touched.
    const PreparedPhoto photo = PreparePhoto(source, m_screen);
    if (photo.outcome != PhotoOutcome::Ready) {
        Say(Text(photo.outcome == PhotoOutcome::TooBig ? IDS_PARENTS_PHOTO_TOO_BIG
                                                       : IDS_PARENTS_NOT_A_PICTURE));
        return;
    }
    const std::string target = PhotoPathOf(m_visit.folder, key);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
    // The old photo under the same name is copied aside before it is replaced, the family's other
    // pictures of the key are moved aside after: they would be tried before the new one.
    std::string copied;
    if (std::filesystem::exists(target, ec) &&
        (copied = CopyAside(m_visit.folder, target)).empty()) {
        Say(Text(IDS_PARENTS_NOT_WRITTEN));
        return;
    }
    if (!WriteAtomically(QString::fromStdString(target), photo.jpeg)) {
        RemoveQuietly(copied);
        Say(Text(IDS_PARENTS_NOT_WRITTEN));
        return;
    }
    // Only once the new photo is written are the key's other own pictures moved aside; the target
    // is skipped because it now holds the new photo.
    for (const std::string& path : own)
        if (path != target)
            MoveAside(m_visit.folder, path);
    ShowPictureOf(key);
    Say(Text(IDS_PARENTS_PHOTO_SAVED, KeyText(key)));
}

void ParentsWindow::ToggleRecording(char key) {
    // While a take runs, only its own key's press stops it; presses for other keys are ignored.
    if (m_take) {
        if (key == m_recordingKey)
            FinishRecording();
        return;
    }
    // A shipped sound is replaced without asking; only a family's sound needs the parent's yes.
    if (IsFamilySound(key) && !m_seams.confirm(this, Text(IDS_PARENTS_REPLACE_SOUND, KeyText(key))))
        return;
    std::unique_ptr<VoiceTake> take = m_seams.newTake();
    std::string error;
    // A missing take, or one that fails to start, leaves m_take and m_recordingKey untouched.
    if (!take || !take->Start(&error, kRecordingLimitSeconds)) {
        Say(Text(IDS_PARENTS_NO_MICROPHONE));
        return;
    }
    m_take = std::move(take);
    m_recordingKey = key;
    // Every Record button except this key's is disabled, and FinishRecording enables them all
    // again.
    for (auto& [other, cell] : m_cells)
        cell->record->setEnabled(other == key);
    LetterCell* cell = m_cells.at(key);
    cell->record->setText(Text(IDS_PARENTS_STOP));
    cell->ShowLevel(0);
    Say(Text(IDS_PARENTS_RECORDING, KeyText(key)));
    m_meterTimer->start();
}

void ParentsWindow::PollRecording() {
    if (!m_take)
        return;
    if (!m_take->IsRecording()) {
        FinishRecording(); // the limit stopped it
        return;
    }
    m_cells.at(m_recordingKey)->ShowLevel(m_take->Level());
}

void ParentsWindow::FinishRecording() {
    m_meterTimer->stop();
    // Moving the take out of m_take first means PollRecording, ToggleRecording and done see no
    // running take while this one is being saved.
    std::unique_ptr<VoiceTake> take = std::move(m_take);
    const char key = m_recordingKey;
    m_recordingKey = 0;
    take->Stop();
    for (auto& [other, cell] : m_cells)
        cell->record->setEnabled(true);
    LetterCell* cell = m_cells.at(key);
    cell->record->setText(Text(IDS_PARENTS_RECORD));
    cell->ShowLevel(-1);

    const std::string target = SoundPathOf(m_visit.folder, key);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
    std::string copied;
    // The old sound is copied aside only when it is the family's; a shipped sound is overwritten
    // without a copy.
    if (IsFamilySound(key) && (copied = CopyAside(m_visit.folder, target)).empty()) {
        Say(Text(IDS_PARENTS_NOT_WRITTEN));
        return;
    }
    std::string error;
    if (!take->SaveWav(target, &error)) {
        RemoveQuietly(copied); // the old sound is still in its place
        // HeardNothing chooses between "nothing recorded" and "not written".
        Say(Text(take->HeardNothing() ? IDS_PARENTS_NOT_RECORDED : IDS_PARENTS_NOT_WRITTEN));
        return;
    }
    Say(Text(IDS_PARENTS_RECORDING_SAVED, KeyText(key)));
}

void ParentsWindow::ChooseSoundFile(char key) {
    const QString source = m_seams.chooseFile(this, Text(IDS_PARENTS_CHOOSE_SOUND, KeyText(key)),
                                              Text(IDS_PARENTS_SOUND_FILTER));
    if (source.isEmpty())
        return;
    QByteArray bytes;
    // The file is read and checked before the parent is asked, so a file that cannot play is
    // refused without a question.
    if (!ReadPlayableSound(source.toStdString(), &bytes)) {
        Say(Text(IDS_PARENTS_NOT_A_SOUND));
        return;
    }
    if (IsFamilySound(key) && !m_seams.confirm(this, Text(IDS_PARENTS_REPLACE_SOUND, KeyText(key))))
        return;
    const std::string target = SoundPathOf(m_visit.folder, key);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
    // IsFamilySound is asked again after the question to decide whether the old file is copied
    // aside; WriteSound gives the sentence when it fails.
    if (!WriteSound(target, bytes, IsFamilySound(key)))
        return;
    Say(Text(IDS_PARENTS_SOUND_SAVED, KeyText(key)));
}

void ParentsWindow::BackToShippedPicture(char key) {
    const std::vector<std::string> own = OwnPicturesOf(m_visit.folder, key);
    if (own.empty())
        return;
    // At the first picture that cannot be moved, the thumbnail is refreshed to show what is left
    // and the task stops; pictures already moved stay aside.
    for (const std::string& path : own) {
        if (MoveAside(m_visit.folder, path).empty()) {
            ShowPictureOf(key);
            Say(Text(IDS_PARENTS_NOT_WRITTEN));
            return;
        }
    }
    ShowPictureOf(key);
    Say(Text(IDS_PARENTS_PICTURE_BACK, KeyText(key)));
}

void ParentsWindow::BackToShippedSound(char key) {
    const std::string name = std::string(1, key) + ".wav";
    const std::string shipped = pibo::family::ShippedSound(m_visit.folder, name);
    if (shipped.empty()) {
        Say(Text(IDS_PARENTS_NO_SHIPPED_SOUND, KeyText(key)));
        return;
    }
    // With a shipped sound present, a file that exists but is not the family's holds the shipped
    // bytes, so nothing is written.
    if (!IsFamilySound(key) && std::filesystem::exists(SoundPathOf(m_visit.folder, key)))
        return; // Pibo's own sound already
    QFile in(QString::fromStdString(shipped));
    if (!in.open(QIODevice::ReadOnly)) {
        Say(Text(IDS_PARENTS_NO_SHIPPED_SOUND, KeyText(key)));
        return;
    }
    const QByteArray bytes = in.readAll();
    const std::string target = SoundPathOf(m_visit.folder, key);
    std::error_code ec;
    if (!WriteSound(target, bytes, std::filesystem::exists(target, ec)))
        return;
    Say(Text(IDS_PARENTS_SOUND_BACK, KeyText(key)));
}

bool ParentsWindow::WriteSound(const std::string& target, const QByteArray& bytes, bool keepOld) {
    std::string copied;
    // copied stays empty when keepOld is false, and RemoveQuietly then does nothing.
    if (keepOld && (copied = CopyAside(m_visit.folder, target)).empty()) {
        Say(Text(IDS_PARENTS_NOT_WRITTEN));
        return false;
    }
    if (!WriteAtomically(QString::fromStdString(target), bytes)) {
        // The old file is still in place after a failed write, so the copy aside is taken back.
        RemoveQuietly(copied);
        Say(Text(IDS_PARENTS_NOT_WRITTEN));
        return false;
    }
    return true;
}

void ParentsWindow::ChooseLanguage(const std::string& code) {
    int kept = 0;
    std::string error;
    if (!pibo::family::ChooseLanguage(m_visit.folder, code, &kept, &error)) {
        Say(Text(IDS_PARENTS_LANGUAGE_FAILED));
        return;
    }
    // The combo is set here too for calls that did not come from it; an unknown code leaves it as
    // it was.
    const int index = m_language->findData(QString::fromStdString(code));
    if (index >= 0)
        m_language->setCurrentIndex(index);
    Say(Text(IDS_PARENTS_LANGUAGE_CHOSEN, LanguageName(code), QString::number(kept)));
}

void ParentsWindow::done(int result) {
    // A recording still running when the window closes is dropped, not saved.
    m_meterTimer->stop();
    // Resetting m_take discards the running take without SaveWav, and 0 marks that no key is
    // recording.
    m_take.reset();
    m_recordingKey = 0;
    QDialog::done(result);
}

} // namespace pibo::parents
