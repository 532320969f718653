// One letter or digit in the parents' window: its picture, a meter for a recording, and its
// buttons. The window connects the buttons; the cell only lays them out.
#pragma once

#include <QFrame>
#include <QImage>

class QLabel;
class QProgressBar;
class QPushButton;

namespace pibo::parents {

class LetterCell : public QFrame {
public:
    LetterCell(char key, QWidget* parent);

    void ShowPicture(const QImage& picture);
    void ShowLevel(float level); // below 0 hides the meter

    char key;
    QLabel* picture;
    QProgressBar* meter;
    QPushButton* play;
    QPushButton* record;
    QPushButton* photo;
    QPushButton* soundFile;
    QPushButton* shippedPicture;
    QPushButton* shippedSound;
};

} // namespace pibo::parents
