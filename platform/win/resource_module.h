// A module's resources, addressed by number as on Windows. The program's own module is defined in
// res/; the platform reads it through the instance handle (HINSTANCE points at one of these).
#pragma once

#include <cstddef>

#include "platform/win/accelerator_flags.h"
#include "platform/win/types.h"
#include "platform/win/window_styles.h"

struct StringResource {
    UINT id;
    LPCSTR text;
};

// Menu resource: a menu bar of popups, each a list of items. Texts put '&' before the letter that
// opens or chooses them from the keyboard.
struct MenuItemResource {
    LPCSTR text;
    UINT id; // the command the item sends
};

struct MenuPopupResource {
    LPCSTR text;
    const MenuItemResource* items;
    std::size_t itemCount;
};

struct MenuResource {
    UINT id;
    const MenuPopupResource* popups;
    std::size_t popupCount;
};

// Accelerator table resource: keys, given by virtual-key code with the modifiers that must be
// held exactly (accelerator_flags.h), and the command each sends.

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

struct AcceleratorResource {
    UINT id;
    const ACCEL* entries;
    std::size_t entryCount;
};

// Dialog template resource: the dialog's style, its client area in dialog units, caption and font,
// and its controls in creation (and tab) order. Dialog units are converted to pixels with the base
// units of the dialog's font: a quarter of its average character width horizontally, an eighth of
// its height vertically. The styles are those of window_styles.h.
inline constexpr int IDC_STATIC = -1; // a control that sends no command

struct DialogItemResource {
    LPCSTR className; // "Button" or "Static"
    DWORD style;
    short x, y, cx, cy;
    int id;      // the command a button sends; IDC_STATIC for controls without one
    LPCSTR text; // the text, or for an icon control the icon's number (MAKEINTRESOURCE)
};

struct DialogResource {
    UINT id;
    DWORD style;
    short cx, cy; // the client area
    LPCSTR caption;
    WORD pointSize;
    LPCSTR typeFace;
    const DialogItemResource* items;
    std::size_t itemCount;
};

// Bitmap resource: a packed DIB (header, colour table, pixels) in the module's own data.
struct BitmapResource {
    UINT id;
    const BYTE* bytes;
    std::size_t size;
};

struct ResourceModule {
    const StringResource* strings;
    std::size_t stringCount;
    // The number of the module's icon, 0 for none. Its renditions are image files, which the
    // toolkit's layer holds.
    UINT icon;
    const MenuResource* menus;
    std::size_t menuCount;
    const AcceleratorResource* accelerators;
    std::size_t acceleratorCount;
    const DialogResource* dialogs = nullptr;
    std::size_t dialogCount = 0;
    // The bitmap resources carried in memory, by number.
    const BitmapResource* bitmaps = nullptr;
    std::size_t bitmapCount = 0;
    // The language of the module's texts, as a locale names it ("en", "de", "pt_BR").
    LPCSTR language = "en";
};
