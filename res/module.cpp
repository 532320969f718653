#include "res/module.h"

#include <iterator>

#include "platform/win/windows.h"
#include "res/pictures.h"
#include "res/resource.h"

namespace {

// The folder names end in the platform's separator: a file name is appended to them directly.
// The texts a person reads are translated in po/ (see res/languages.h); the names (the title, the
// application's name that also names its settings, the folders) are the same in every language.
const StringResource kStrings[] = {
    {IDS_PROMPT, "Press any key to begin!"},
    {AFX_IDS_LOCK_HINT, "Parents: hold Ctrl+Alt and type quit to leave"},
    {AFX_IDS_LOCK_SHORTCUTS_ALLOWED,
     "The desktop's shortcuts still act: allow Pibo to inhibit shortcuts."},
    {AFX_IDS_LOCK_SHORTCUTS_UNAVAILABLE,
     "This desktop's shortcuts still act: try the session Pibo for a small child."},
    {AFX_IDS_LOCK_COMPANION_TITLE, "Pibo (locked)"},
    {IDR_MAINFRAME, "Pibo\n\nPibo\n\n\nPibo.Document\nPibo Document"},
    {AFX_IDS_APP_TITLE, "Pibo's Multi-Media Application 1.0"},
    {IDS_PICTURE_FOLDER, "mypics/"},
    {IDS_SOUND_FOLDER, "sounds/"},
    {AFX_IDS_OPENFILE, "Open"},
    {AFX_IDS_SAVEFILE, "Save As"},
    {AFX_IDS_UNTITLED, "Untitled"},
    {AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
    {AFX_IDS_ALLFILTER, "All Files (*.*)"},
    {AFX_IDS_UNREG_DONE,
     "System registry entries have been removed and the INI file (if any) was deleted."},
    {AFX_IDS_UNREG_FAILURE, "Not all of the system registry entries (or INI file) were removed."},
    {AFX_IDP_FILE_OPEN_ERROR, "Cannot open \"%1\":\n%2."},
    {AFX_IDP_FILE_SAVE_ERROR, "Cannot save \"%1\":\n%2."},
    {IDS_PARENTS_TITLE, "For parents"},
    {IDS_PARENTS_LANGUAGE, "Letters and digits are spoken in:"},
    {IDS_PARENTS_OWN_PICTURES, "Show your own pictures"},
    {IDS_PARENTS_PLAY, "Play"},
    {IDS_PARENTS_PHOTO, "Photo..."},
    {IDS_PARENTS_RECORD, "Record"},
    {IDS_PARENTS_STOP, "Stop"},
    {IDS_PARENTS_SOUND_FILE, "Sound file..."},
    {IDS_PARENTS_SHIPPED_PICTURE, "Pibo's picture"},
    {IDS_PARENTS_SHIPPED_SOUND, "Pibo's sound"},
    {IDS_PARENTS_CLOSE, "Close"},
    {IDS_PARENTS_CHOOSE_PHOTO, "Choose a photo for %1"},
    {IDS_PARENTS_CHOOSE_SOUND, "Choose a sound for %1"},
    {IDS_PARENTS_PICTURE_FILTER, "Pictures (*.jpg *.jpeg *.png *.bmp *.webp *.gif)"},
    {IDS_PARENTS_SOUND_FILTER, "Sounds (*.wav *.flac *.ogg *.opus *.mp3)"},
    {IDS_PARENTS_REPLACE_PICTURE,
     "Replace your picture for %1? The old one is kept in the folder \"aside\"."},
    {IDS_PARENTS_REPLACE_SOUND,
     "Replace your sound for %1? The old one is kept in the folder \"aside\"."},
    {IDS_PARENTS_NOT_A_PICTURE, "This file is not a picture Pibo can read."},
    {IDS_PARENTS_PHOTO_TOO_BIG, "This photo is too big to read."},
    {IDS_PARENTS_NOT_A_SOUND, "This file is not a sound Pibo can play."},
    {IDS_PARENTS_NO_MICROPHONE, "No microphone is there, or another program is using it."},
    {IDS_PARENTS_NOT_RECORDED,
     "Nothing was saved: Pibo heard no voice. Is the microphone switched on?"},
    {IDS_PARENTS_NOT_WRITTEN, "Nothing was changed: the disk is full or read-only."},
    {IDS_PARENTS_NO_SHIPPED_SOUND, "Pibo has no sound of its own for %1."},
    {IDS_PARENTS_LANGUAGE_CHOSEN,
     "Letters and digits are now spoken in %1 (sounds you made are kept: %2)."},
    {IDS_PARENTS_LANGUAGE_FAILED, "The language was not changed: the disk is full or read-only."},
    {IDS_PARENTS_PHOTO_SAVED, "The photo for %1 is saved."},
    {IDS_PARENTS_RECORDING_SAVED, "The recording for %1 is saved."},
    {IDS_PARENTS_SOUND_SAVED, "The sound for %1 is saved."},
    {IDS_PARENTS_PICTURE_BACK, "%1 shows Pibo's picture again; yours is in the folder \"aside\"."},
    {IDS_PARENTS_SOUND_BACK, "%1 plays Pibo's sound again; yours is in the folder \"aside\"."},
    {IDS_PARENTS_RECORDING, "Recording %1: speak now; it stops by itself after 3 seconds."},
};

// Menu 128: three popups of one item each, and the parents' window beside own pictures.
const MenuItemResource kFileItems[] = {{"E&xit", ID_APP_EXIT}};
const MenuItemResource kViewItems[] = {{"Use your own pictures.", ID_VIEW_OWNPICTURES},
                                       {"For parents...", ID_VIEW_FORPARENTS}};
const MenuItemResource kHelpItems[] = {{"&About Pibo...", ID_APP_ABOUT}};
const MenuPopupResource kMainMenu[] = {
    {"&File", kFileItems, std::size(kFileItems)},
    {"&View", kViewItems, std::size(kViewItems)},
    {"&Help", kHelpItems, std::size(kHelpItems)},
};
const MenuResource kMenus[] = {{IDR_MAINFRAME, kMainMenu, std::size(kMainMenu)}};

// Accelerator table 128: keys given by virtual-key code, with the modifiers held exactly.
// clang-format off
const ACCEL kMainAccelerators[] = {
    {FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},
    {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
    {FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE},
    {FVIRTKEY | FCONTROL, 'Z', ID_EDIT_UNDO},
    {FVIRTKEY | FCONTROL, 'X', ID_EDIT_CUT},
    {FVIRTKEY | FCONTROL, 'C', ID_EDIT_COPY},
    {FVIRTKEY | FCONTROL, 'V', ID_EDIT_PASTE},
    {FVIRTKEY | FALT, VK_BACK, ID_EDIT_UNDO},
    {FVIRTKEY | FSHIFT, VK_DELETE, ID_EDIT_CUT},
    {FVIRTKEY | FCONTROL, VK_INSERT, ID_EDIT_COPY},
    {FVIRTKEY | FSHIFT, VK_INSERT, ID_EDIT_PASTE},
    {FVIRTKEY, VK_F6, ID_NEXT_PANE},
    {FVIRTKEY | FSHIFT, VK_F6, ID_PREV_PANE},
};
// clang-format on
const AcceleratorResource kAccelerators[] = {
    {IDR_MAINFRAME, kMainAccelerators, std::size(kMainAccelerators)}};

// Dialog 100, the About box: 256 by 117 dialog units.
// clang-format off
const DialogItemResource kAboutItems[] = {
    {"Static", SS_ICON, 11, 17, 20, 20, IDC_STATIC, MAKEINTRESOURCE(IDR_MAINFRAME)},
    {"Static", SS_LEFT | SS_NOPREFIX | WS_GROUP, 40, 10, 158, 8, IDC_STATIC,
     "Pibo's Multi-Media Application Version 1.02"},
    {"Static", SS_LEFT | WS_GROUP, 40, 25, 119, 8, IDC_STATIC,
     "Copyright (C) 2026 The Pibo team"},
    {"Button", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 217, 7, 32, 14, IDOK, "OK"},
    {"Static", SS_BLACKRECT, 25, 45, 200, 1, IDC_STATIC, ""},
};
// clang-format on
const DialogResource kDialogs[] = {
    {IDD_ABOUTBOX, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 256, 117, "About Pibo", 8,
     "MS Sans Serif", kAboutItems, std::size(kAboutItems)},
};

} // namespace

const ResourceModule g_piboModule{kStrings,
                                  std::size(kStrings),
                                  IDR_MAINFRAME,
                                  kMenus,
                                  std::size(kMenus),
                                  kAccelerators,
                                  std::size(kAccelerators),
                                  kDialogs,
                                  std::size(kDialogs),
                                  g_builtInPictures,
                                  std::size(g_builtInPictures)};
