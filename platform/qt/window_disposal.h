// How the framework lets go of a real window.
#pragma once

class QWidget;

namespace pibo::qt {

// Deletes the widget of a window the framework destroys: at once when nothing is being handled,
// after the current event when the widget may be handling it. A top-level window on Wayland is
// hidden at once and deleted a moment later (see the .cpp).
void DisposeWidget(QWidget* widget, bool handlingEvent);

} // namespace pibo::qt
