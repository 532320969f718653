// Device contexts over surfaces: the same drawing code paints a window in its paint event, a
// window's kept client area, and an image in tests.
#pragma once

#include <memory>

#include "platform/gdi/canvas.h"
#include "platform/win/windows.h"

namespace pibo::gdi {

class RetainedSurface;

// A device context that paints on `canvas`, which it owns; null for a null canvas. Free it with
// DeleteDC or ReleaseDC, before whatever the canvas paints on goes.
HDC CreateCanvasDC(std::unique_ptr<Canvas> canvas);
// A device context that paints into `surface`, in the paint it has begun.
HDC CreateRetainedDC(RetainedSurface& surface);

} // namespace pibo::gdi
