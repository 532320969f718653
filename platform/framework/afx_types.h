// Small records and constants of the window framework: points and rectangles with their framework
// names, window creation parameters, show states and system commands.
#pragma once

#include "platform/win/windows.h"

struct CPoint : POINT {
    CPoint() : POINT{0, 0} {}
    CPoint(LONG x0, LONG y0) : POINT{x0, y0} {}
};

struct CRect : RECT {
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};

struct CSize : SIZE {
    CSize() : SIZE{0, 0} {}
    CSize(LONG x, LONG y) : SIZE{x, y} {}
};

// What a window is created with; PreCreateWindow may change it.
struct CREATESTRUCT {
    LPVOID lpCreateParams;
    DWORD style;
    DWORD dwExStyle;
    LPCSTR lpszName;
    LPCSTR lpszClass;
};
using LPCREATESTRUCT = CREATESTRUCT*;

// The framework's own frame style: the document's name goes into the title.
inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
