// The parents' window: the 36 letters and digits, each with its current picture, a play button for
// its sound, and the ways to change both (a photo, a recording, a sound file, back to Pibo's own);
// the language the letters are spoken in; own-pictures mode. Every task answers with one sentence
// at the top; a file of the family's that a task takes out of use goes into the folder "aside".
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <QDialog>
#include <QSize>
#include <QString>

#include "parents/parents_door.h"
#include "parents/voice_take.h"

class QComboBox;
class QCheckBox;
class QLabel;
class QTimer;

namespace pibo::parents {

class LetterCell;

// What the window asks the desktop for; tests put stand-ins in.
struct ParentsWindowSeams {
    // The file the parent chooses (empty when none): the title and the filter.
    std::function<QString(QWidget* parent, const QString& title, const QString& filter)> chooseFile;
    // Whether the parent answers yes to the question.
    std::function<bool(QWidget* parent, const QString& question)> confirm;
    std::function<std::unique_ptr<VoiceTake>()> newTake;
};

// The file dialog, a question box and the microphone.
ParentsWindowSeams DesktopSeams();

class ParentsWindow : public QDialog {
public:
    // `screen` is the shape a photo is cut to.
    ParentsWindow(ParentsVisit visit, QSize screen, ParentsWindowSeams seams,
                  QWidget* parent = nullptr);
    ~ParentsWindow() override;

    // The sentence the last task answered with.
    QString Status() const;

    void PlaySound(char key);
    void ChoosePhoto(char key);
    void ToggleRecording(char key);
    void ChooseSoundFile(char key);
    void BackToShippedPicture(char key);
    void BackToShippedSound(char key);
    void ChooseLanguage(const std::string& code);

private:
    void Say(const QString& sentence);
    // Writes a sound whole, the file it replaces copied aside first when `keepOld`; false, with the
    // sentence said, when either cannot be written.
    bool WriteSound(const std::string& target, const QByteArray& bytes, bool keepOld);
    void ShowPictureOf(char key);
    // A sound of the family's is there: not the one Pibo ships for the key.
    bool IsFamilySound(char key) const;
    void PollRecording();
    void FinishRecording();
    void done(int result) override;

    ParentsVisit m_visit;
    QSize m_screen;
    ParentsWindowSeams m_seams;
    std::map<char, LetterCell*> m_cells;
    QComboBox* m_language;
    QCheckBox* m_ownPictures;
    QLabel* m_status;
    std::unique_ptr<VoiceTake> m_take;
    char m_recordingKey = 0;
    QTimer* m_meterTimer;
};

} // namespace pibo::parents
