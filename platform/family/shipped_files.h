// Where the installation keeps the files it ships (sounds/, languages/<code>/, mypics/,
// messages/), found from the program's own path, and which language codes it has.
#pragma once

#include <string>

namespace pibo::family {

// The installed data folder beside the program (../share/pibo from bin/), else the build tree's
// run/ folder beside the program; a test may name its own.
std::string ShippedFolder();
void UseShippedFolder(const std::string& folder);

// A language code as the sets are named: "de", "pt_BR"; nothing that could leave the folder.
bool IsLanguageCode(const std::string& code);
// A code with a shipped set ("en" always has one: the shipped sounds/ folder itself).
bool IsKnownLanguage(const std::string& code);
// The folder holding a language's spoken letters and digits.
std::string LanguageSet(const std::string& code);

// A sound that is the same in every language ("takeoff.wav", "f1.wav", "enter.wav", ...), where
// letters and digits are spoken in the folder's language.
bool IsCommonSound(const std::string& name);

// The first of the user's languages that has a set, as gettext chooses its translations: the
// LANGUAGE list first, then the locale (LC_ALL, LC_MESSAGES, LANG); "pt_BR" before "pt"; "en"
// when none has.
std::string LanguageFromEnvironment();

} // namespace pibo::family
