// The widget of a framework window's client area, for tests and benchmarks that look at or size
// what the program paints.
#pragma once

#include <QWidget>

#include "platform/qt/window.h"

namespace test_support {

// nullptr for a window the framework did not make.
inline QWidget* ClientOf(HWND hWnd) {
    auto* window = dynamic_cast<pibo::qt::WidgetWindow*>(hWnd);
    return window ? window->client() : nullptr;
}

} // namespace test_support
