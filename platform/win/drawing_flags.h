// Image loading and drawing flags and modes with their Windows names and values.
#pragma once

#include "platform/win/types.h"

// Image loading
inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT LR_LOADFROMFILE = 0x0010;
inline constexpr UINT LR_DEFAULTSIZE = 0x0040;
inline constexpr UINT LR_CREATEDIBSECTION = 0x2000;

// Drawing
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int BLACKONWHITE = 1;
inline constexpr UINT DDF_BACKGROUNDPAL = 0x0200;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr int OBJ_PAL = 5;
inline constexpr int OBJ_BITMAP = 7;
inline constexpr int MM_TEXT = 1;
