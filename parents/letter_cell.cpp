/*
 * Builds one key's cell in the parents' window: a large title with the key, a picture label, a
 * thin level meter that starts hidden, and six buttons. Every child that tests look up gets an
 * object name ending in the key, such as "meter-A" or "play-A". The window makes the connections
 * and later updates the cell only through ShowPicture and ShowLevel.
 */
#include "parents/letter_cell.h"

#include <algorithm>

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "parents/parents_texts.h"
#include "res/resource.h"

namespace pibo::parents {

namespace {
// The button's text comes from the string table. Turning autoDefault off keeps a focused button
// from becoming the dialog's default, so pressing Enter does not click it.
QPushButton* Button(QWidget* parent, unsigned text, const char* name, char key) {
    auto* button = new QPushButton(Text(text), parent);
    // Found by name in tests: "record-A".
    button->setObjectName(QString::fromLatin1(name) + QLatin1Char('-') + QLatin1Char(key));
    button->setAutoDefault(false);
    return button;
}
} // namespace

LetterCell::LetterCell(char cellKey, QWidget* parent) : QFrame(parent), key(cellKey) {
    setFrameShape(QFrame::StyledPanel);
    setObjectName(QStringLiteral("cell-") + QLatin1Char(key));
    auto* title = new QLabel(QString(QLatin1Char(key)), this);
    QFont big = title->font();
    // The title is 1.6 times the label's font size: a 9-point default becomes 14.4 points.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture-") + QLatin1Char(key));
    picture->setAlignment(Qt::AlignCenter);
    meter = new QProgressBar(this);
    meter->setObjectName(QStringLiteral("meter-") + QLatin1Char(key));
    // The meter runs from 0 to 100 and ShowLevel maps the level onto that range; the meter stays
    // hidden until a recording shows a level.
    meter->setRange(0, 100);
    meter->setTextVisible(false);
    meter->setMaximumHeight(8);
    meter->hide();
    play = Button(this, IDS_PARENTS_PLAY, "play", key);
    record = Button(this, IDS_PARENTS_RECORD, "record", key);
    photo = Button(this, IDS_PARENTS_PHOTO, "photo", key);
    soundFile = Button(this, IDS_PARENTS_SOUND_FILE, "soundFile", key);
    shippedPicture = Button(this, IDS_PARENTS_SHIPPED_PICTURE, "shippedPicture", key);
    shippedSound = Button(this, IDS_PARENTS_SHIPPED_SOUND, "shippedSound", key);

    // The picture's buttons on the left, the sound's on the right.
    auto* buttons = new QGridLayout;
    // Column 0 holds the two picture buttons in rows 0 and 1, and column 1 holds the four sound
    // buttons in rows 0 to 3.
    buttons->addWidget(photo, 0, 0);
    buttons->addWidget(shippedPicture, 1, 0);
    buttons->addWidget(play, 0, 1);
    buttons->addWidget(record, 1, 1);
    buttons->addWidget(soundFile, 2, 1);
    buttons->addWidget(shippedSound, 3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(picture);
    layout->addWidget(meter);
    layout->addLayout(buttons);
}

void LetterCell::ShowPicture(const QImage& image) {
    picture->setPixmap(QPixmap::fromImage(image));
}

void LetterCell::ShowLevel(float level) {
    meter->setVisible(level >= 0);
    // The level is clamped to 0..1 and rounded to the nearest percent: 0.424 gives 42.4 + 0.5 =
    // 42.9, which becomes 42, and 1.3 shows 100. A negative level still sets the value to 0 while
    // the meter is hidden.
    meter->setValue(static_cast<int>(std::clamp(level, 0.0f, 1.0f) * 100.0f + 0.5f));
}

} // namespace pibo::parents
