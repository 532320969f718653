// The PC keyboard by position. Linux key codes 1 to 88 are the set-1 scan codes themselves; the
// keys added later (the extended cursor block, right Ctrl and Alt, the logo and menu keys, the
// media keys) have their own rows with the scan code Windows gives them.
#include "platform/qt/keyboard_layout.h"

#include <QChar>

#include <X11/keysym.h>

#include <array>
#include <cstdint>

#include "platform/win/virtual_keys.h"

namespace pibo::qt {
namespace {

enum class Kind : std::uint8_t {
    Fixed,  // the code is the key's own, whatever the layout
    Typing, // a letter or punctuation key: the layout's symbol may decide the code
    Keypad, // a keypad key with a digit and a navigation meaning, chosen by Num Lock
};

struct Key {
    std::uint8_t vk = 0;   // 0: no row for this key
    std::uint8_t scan = 0; // set-1 scan code
    bool extended = false; // E0 prefix
    Kind kind = Kind::Fixed;
    std::uint8_t navigation = 0; // keypad keys: the code while Num Lock is off
};

constexpr UINT kLinuxKeys = 256;
using Table = std::array<Key, kLinuxKeys>;

constexpr std::uint8_t B(UINT v) {
    return static_cast<std::uint8_t>(v);
}
constexpr UINT F(UINT n) {
    return VK_F1 + n - 1;
}

constexpr Table BuildTable() {
    Table t{};
    // Codes 1 to 88: the scan code is the Linux key code.
    auto plain = [&t](UINT code, UINT vk, Kind kind = Kind::Fixed) {
        t[code] = Key{B(vk), B(code), false, kind, 0};
    };
    auto typing = [&plain](UINT code, UINT vk) { plain(code, vk, Kind::Typing); };
    auto keypad = [&t](UINT code, UINT digit, UINT navigation) {
        t[code] = Key{B(digit), B(code), false, Kind::Keypad, B(navigation)};
    };
    auto extended = [&t](UINT code, UINT vk, UINT scan) {
        t[code] = Key{B(vk), B(scan), true, Kind::Fixed, 0};
    };

    plain(1, VK_ESCAPE);
    for (UINT i = 0; i < 9; ++i)
        plain(2 + i, '1' + i); // top-row 1 to 9
    plain(11, '0');
    typing(12, VK_OEM_MINUS);
    typing(13, VK_OEM_PLUS);
    plain(14, VK_BACK);
    plain(15, VK_TAB);
    const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    const UINT rowStarts[] = {16, 30, 44};
    for (int r = 0; r < 3; ++r)
        for (UINT i = 0; rows[r][i] != '\0'; ++i)
            typing(rowStarts[r] + i, static_cast<UINT>(rows[r][i]));
    typing(26, VK_OEM_4); // [
    typing(27, VK_OEM_6); // ]
    plain(28, VK_RETURN);
    plain(29, VK_CONTROL);
    typing(39, VK_OEM_1); // ;
    typing(40, VK_OEM_7); // '
    typing(41, VK_OEM_3); // `
    plain(42, VK_SHIFT);
    typing(43, VK_OEM_5); // backslash
    typing(51, VK_OEM_COMMA);
    typing(52, VK_OEM_PERIOD);
    typing(53, VK_OEM_2); // /
    plain(54, VK_SHIFT);
    plain(55, VK_MULTIPLY);
    plain(56, VK_MENU);
    plain(57, VK_SPACE);
    plain(58, VK_CAPITAL);
    for (UINT i = 0; i < 10; ++i)
        plain(59 + i, F(1 + i));
    plain(69, VK_NUMLOCK);
    plain(70, VK_SCROLL);
    keypad(71, VK_NUMPAD0 + 7, VK_HOME);
    keypad(72, VK_NUMPAD0 + 8, VK_UP);
    keypad(73, VK_NUMPAD0 + 9, VK_PRIOR);
    plain(74, VK_SUBTRACT);
    keypad(75, VK_NUMPAD0 + 4, VK_LEFT);
    keypad(76, VK_NUMPAD0 + 5, VK_CLEAR);
    keypad(77, VK_NUMPAD0 + 6, VK_RIGHT);
    plain(78, VK_ADD);
    keypad(79, VK_NUMPAD0 + 1, VK_END);
    keypad(80, VK_NUMPAD0 + 2, VK_DOWN);
    keypad(81, VK_NUMPAD0 + 3, VK_NEXT);
    keypad(82, VK_NUMPAD0, VK_INSERT);
    keypad(83, VK_DECIMAL, VK_DELETE);
    typing(86, VK_OEM_102); // the extra key beside the left Shift
    plain(87, F(11));
    plain(88, F(12));

    extended(96, VK_RETURN, 0x1C); // keypad Enter
    extended(97, VK_CONTROL, 0x1D);
    extended(98, VK_DIVIDE, 0x35);
    extended(99, VK_SNAPSHOT, 0x37); // Print Screen
    extended(100, VK_MENU, 0x38);    // right Alt, AltGr
    extended(102, VK_HOME, 0x47);
    extended(103, VK_UP, 0x48);
    extended(104, VK_PRIOR, 0x49);
    extended(105, VK_LEFT, 0x4B);
    extended(106, VK_RIGHT, 0x4D);
    extended(107, VK_END, 0x4F);
    extended(108, VK_DOWN, 0x50);
    extended(109, VK_NEXT, 0x51);
    extended(110, VK_INSERT, 0x52);
    extended(111, VK_DELETE, 0x53);
    t[119] = Key{B(VK_PAUSE), 0x45, false, Kind::Fixed, 0};
    extended(125, VK_LWIN, 0x5B);
    extended(126, VK_RWIN, 0x5C);
    extended(127, VK_APPS, 0x5D);

    // F13 to F24, not extended.
    constexpr std::uint8_t kHighFunctionScans[] = {0x64, 0x65, 0x66, 0x67, 0x68, 0x69,
                                                   0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x76};
    for (UINT i = 0; i < 12; ++i)
        t[183 + i] = Key{B(F(13 + i)), kHighFunctionScans[i], false, Kind::Fixed, 0};

    // Media and browser keys, with the codes Windows gives them.
    extended(113, VK_VOLUME_MUTE, 0x20);
    extended(114, VK_VOLUME_DOWN, 0x2E);
    extended(115, VK_VOLUME_UP, 0x30);
    extended(128, VK_BROWSER_STOP, 0x68);
    extended(140, VK_LAUNCH_APP2, 0x21); // calculator
    extended(142, VK_SLEEP, 0x5F);
    extended(155, VK_LAUNCH_MAIL, 0x6C);
    extended(156, VK_BROWSER_FAVORITES, 0x66);
    extended(158, VK_BROWSER_BACK, 0x6A);
    extended(159, VK_BROWSER_FORWARD, 0x69);
    extended(163, VK_MEDIA_NEXT_TRACK, 0x19);
    extended(164, VK_MEDIA_PLAY_PAUSE, 0x22);
    extended(165, VK_MEDIA_PREV_TRACK, 0x10);
    extended(166, VK_MEDIA_STOP, 0x24);
    extended(172, VK_BROWSER_HOME, 0x32);
    extended(173, VK_BROWSER_REFRESH, 0x67);
    extended(217, VK_BROWSER_SEARCH, 0x65);
    return t;
}

constexpr Table kKeys = BuildTable();

// A Latin letter's code, from its lowercase or uppercase keysym; 0 for anything else.
constexpr UINT LetterCode(UINT keysym) {
    if (keysym >= XK_a && keysym <= XK_z)
        return 'A' + (keysym - XK_a);
    if (keysym >= XK_A && keysym <= XK_Z)
        return 'A' + (keysym - XK_A);
    return 0;
}

// The code Windows gives a punctuation key by the character it types: "+ , - ." are the same
// on every layout, the rest as on the US layout. 0 for other symbols.
constexpr UINT PunctuationCode(UINT keysym) {
    switch (keysym) {
    case XK_plus:
    case XK_equal:
        return VK_OEM_PLUS;
    case XK_comma:
        return VK_OEM_COMMA;
    case XK_minus:
        return VK_OEM_MINUS;
    case XK_period:
        return VK_OEM_PERIOD;
    case XK_semicolon:
        return VK_OEM_1;
    case XK_slash:
        return VK_OEM_2;
    case XK_grave:
        return VK_OEM_3;
    case XK_bracketleft:
        return VK_OEM_4;
    case XK_backslash:
        return VK_OEM_5;
    case XK_bracketright:
        return VK_OEM_6;
    case XK_apostrophe:
        return VK_OEM_7;
    default:
        return 0;
    }
}

// A top-row digit's code, from its keysym; 0 for anything else.
constexpr UINT DigitCode(UINT keysym) {
    return keysym >= XK_0 && keysym <= XK_9 ? '0' + (keysym - XK_0) : 0;
}

// The Linux key code of the key that types each letter and digit on the US layout.
constexpr std::array<std::uint8_t, 128> BuildUsPositions() {
    std::array<std::uint8_t, 128> positions{};
    for (UINT code = 1; code < kLinuxKeys; ++code) {
        const Key& key = kKeys[code];
        const bool letterOrDigit =
            (key.vk >= 'A' && key.vk <= 'Z') || (key.vk >= '0' && key.vk <= '9');
        if (letterOrDigit && key.kind != Kind::Keypad && positions[key.vk] == 0)
            positions[key.vk] = B(code);
    }
    return positions;
}

constexpr std::array<std::uint8_t, 128> kUsPositions = BuildUsPositions();

constexpr bool IsKeypadDigitKeysym(UINT keysym) {
    return (keysym >= XK_KP_0 && keysym <= XK_KP_9) || keysym == XK_KP_Decimal ||
           keysym == XK_KP_Separator;
}

// KP_Home to KP_Delete, KP_Begin (the 5) among them.
constexpr bool IsKeypadNavigationKeysym(UINT keysym) {
    return keysym >= XK_KP_Home && keysym <= XK_KP_Delete;
}

// The small letters of Latin-2 (keysyms 0x1B1 to 0x1FE) and Latin-3 (0x2B1 to 0x2FE) by keysym;
// a capital's keysym is its small letter's less 0x10 (0x1A1 to 0x1AF, 0x2A1 to 0x2AF) or less
// 0x20 (0x1C0 to 0x1DE, 0x2C5 to 0x2DE).
struct KeysymCodePoint {
    std::uint16_t keysym;
    char16_t codePoint;
};
constexpr KeysymCodePoint kSmallLetters[] = {
    {0x1B1, u'ą'}, {0x1B3, u'ł'}, {0x1B5, u'ľ'}, {0x1B6, u'ś'}, {0x1B9, u'š'}, {0x1BA, u'ş'},
    {0x1BB, u'ť'}, {0x1BC, u'ź'}, {0x1BE, u'ž'}, {0x1BF, u'ż'}, {0x1E0, u'ŕ'}, {0x1E3, u'ă'},
    {0x1E5, u'ĺ'}, {0x1E6, u'ć'}, {0x1E8, u'č'}, {0x1EA, u'ę'}, {0x1EC, u'ě'}, {0x1EF, u'ď'},
    {0x1F0, u'đ'}, {0x1F1, u'ń'}, {0x1F2, u'ň'}, {0x1F5, u'ő'}, {0x1F8, u'ř'}, {0x1F9, u'ů'},
    {0x1FB, u'ű'}, {0x1FE, u'ţ'}, {0x2B1, u'ħ'}, {0x2B6, u'ĥ'}, {0x2B9, u'ı'}, {0x2BB, u'ğ'},
    {0x2BC, u'ĵ'}, {0x2E5, u'ċ'}, {0x2E6, u'ĉ'}, {0x2F5, u'ġ'}, {0x2F8, u'ĝ'}, {0x2FD, u'ŭ'},
    {0x2FE, u'ŝ'},
};

} // namespace

char32_t KeysymLetter(UINT keysym) {
    if (keysym >= XK_A && keysym <= XK_Z)
        return U'a' + (keysym - XK_A);
    if (keysym >= XK_a && keysym <= XK_z)
        return U'a' + (keysym - XK_a);
    // Latin-1: the keysym is the code point.
    if (keysym >= 0xC0 && keysym <= 0xDE && keysym != 0xD7)
        return keysym + 0x20;
    if (keysym >= 0xDF && keysym <= 0xFF && keysym != 0xF7)
        return keysym;
    // The capital dotted I of Turkish is the capital of i.
    if (keysym == XK_Iabovedot)
        return U'i';
    UINT small = keysym;
    if ((keysym >= 0x1A1 && keysym <= 0x1AF) || (keysym >= 0x2A1 && keysym <= 0x2AF))
        small = keysym + 0x10;
    else if ((keysym >= 0x1C0 && keysym <= 0x1DE) || (keysym >= 0x2C5 && keysym <= 0x2DE))
        small = keysym + 0x20;
    for (const KeysymCodePoint& letter : kSmallLetters) {
        if (letter.keysym == small)
            return letter.codePoint;
    }
    // A keysym that names a code point directly.
    if ((keysym & 0xFF000000u) == 0x01000000u) {
        const char32_t codePoint = keysym & 0x00FFFFFFu;
        if (codePoint <= 0x10FFFF && QChar::isLetter(codePoint))
            return QChar::toLower(codePoint);
    }
    return 0;
}

PcKey LookupPcKey(UINT keycode, UINT levelOneKeysym, UINT eventKeysym, bool numLock) {
    if (keycode < kEvdevKeycodeOffset || keycode - kEvdevKeycodeOffset >= kLinuxKeys)
        return {kNoVirtualKey, 0, false};
    const UINT code = keycode - kEvdevKeycodeOffset;
    const Key& key = kKeys[code];
    // Letters and digits follow the keysym the keymap gives the key, wherever the key sits:
    // the keymaps of virtual and on-screen keyboards, remote desktops and some input methods put
    // their keys at any keycode. A letter or digit key keeps its own scan code (the key that
    // types "a" on a French keyboard is A with the scan code of its place); any other key takes
    // that of the key that types the character on the US layout.
    UINT character = LetterCode(levelOneKeysym);
    if (character == 0)
        character = DigitCode(levelOneKeysym);
    if (character != 0) {
        const bool letterOrDigitKey = key.kind == Kind::Typing || (key.vk >= '0' && key.vk <= '9');
        return {character, letterOrDigitKey ? key.scan : kUsPositions[character], false};
    }
    if (key.vk == 0) {
        // A key without a row still has its scan code where the Linux code is one.
        return {kNoVirtualKey, code <= 88 ? code : 0, false};
    }
    UINT vk = key.vk;
    switch (key.kind) {
    case Kind::Fixed:
        break;
    case Kind::Typing:
        // Punctuation keys that type one of the characters with a fixed code follow the layout,
        // as letters do. A key whose symbol is neither, such as a Cyrillic letter, keeps its code
        // by position.
        if (UINT punctuation = PunctuationCode(levelOneKeysym))
            vk = punctuation;
        break;
    case Kind::Keypad: {
        bool digits = numLock;
        if (IsKeypadDigitKeysym(eventKeysym))
            digits = true;
        else if (IsKeypadNavigationKeysym(eventKeysym))
            digits = false;
        if (!digits)
            vk = key.navigation;
        break;
    }
    }
    return {vk, key.scan, key.extended};
}

} // namespace pibo::qt
