#include "platform/qt/presenter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <utility>

namespace pibo::qt {

namespace {

// How often a display shows a new picture, in milliseconds.
int FrameInterval(const QWidget* widget) {
    const QScreen* screen = widget->screen();
    const double hz = screen ? screen->refreshRate() : 60.0;
    return hz >= 20.0 && hz <= 250.0 ? static_cast<int>(1000.0 / hz) : 16;
}

} // namespace

Presenter::Presenter(QWidget* area, QRegion& invalid, std::function<void()> sendPaint)
    : m_area(area), m_invalid(invalid), m_sendPaint(std::move(sendPaint)) {
    // Erased to the window colour before each paint by the kept area, which then covers every
    // pixel of the area: Qt need not fill it.
    m_area->setBackgroundRole(QPalette::Window);
    m_area->setAutoFillBackground(false);
    m_area->setAttribute(Qt::WA_OpaquePaintEvent);
    m_frameTimer.setSingleShot(true);
    QObject::connect(&m_frameTimer, &QTimer::timeout, m_area, [this] { frameDue(); });
}

void Presenter::paintLater() {
    atNextFrame();
}

void Presenter::paintNow() {
    // A hidden window is not painted; what is invalid waits until it is shown.
    if (!m_area->isVisible())
        return;
    m_unshown += paintInvalid();
    presentSoon();
}

void Presenter::exposed(QPaintEvent* event) {
    paintInvalid();
    // Nothing is left for the next display frame when nothing painted waits to be shown.
    if (m_unshown.isEmpty())
        m_frameTimer.stop();
    {
        QPainter painter(m_area);
        m_surface.Present(painter, event->region());
    }
    // Pixels that are not a description (the prompt's) are kept only until they are shown,
    // since they take the window's size in memory: showing them again paints them again.
    if (m_unshown.isEmpty() && !m_frameTimer.isActive() && m_surface.DropPixels())
        m_invalid = QRegion(m_area->rect());
}

void Presenter::frameDue() {
    if (m_area->isVisible())
        m_unshown += paintInvalid();
    presentNow();
}

QRegion Presenter::paintInvalid() {
    if (m_surface.Painting())
        return {};
    const QRect whole = m_area->rect();
    // An area of a new size has nothing to show yet: all of it is painted.
    const QRegion region = m_surface.size() == whole.size() ? m_invalid & whole : QRegion(whole);
    m_invalid = QRegion();
    if (region.isEmpty())
        return {};
    m_surface.BeginPaint(whole.size(), region,
                         m_area->palette().color(m_area->backgroundRole()).rgb());
    m_sendPaint();
    m_surface.EndPaint();
    return region;
}

int Presenter::untilNextFrame() const {
    const int frame = FrameInterval(m_area);
    const qint64 since = m_sincePresent.isValid() ? m_sincePresent.elapsed() : frame;
    return since >= frame ? 0 : static_cast<int>(frame - since);
}

void Presenter::atNextFrame() {
    if (m_frameTimer.isActive())
        return;
    const int wait = untilNextFrame();
    m_frameDue.setRemainingTime(wait);
    m_frameTimer.start(wait);
}

void Presenter::presentSoon() {
    if (m_unshown.isEmpty())
        return;
    // Shown by the frame timer, unless its frame has come already.
    if (m_frameTimer.isActive() && !m_frameDue.hasExpired())
        return;
    if (m_frameTimer.isActive() || untilNextFrame() == 0) {
        m_frameTimer.stop();
        presentNow();
    } else {
        atNextFrame();
    }
}

void Presenter::presentNow() {
    if (m_unshown.isEmpty())
        return;
    const QRegion region = m_unshown;
    m_unshown = QRegion();
    m_sincePresent.start();
    m_area->repaint(region);
}

} // namespace pibo::qt
