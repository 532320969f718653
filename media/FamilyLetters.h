// The letters beyond A to Z of the family's alphabet. A family's folder (the one the launcher
// makes) records its language in ".language"; in a language that has such letters, the key that
// types one at the first level of the session's keyboard layout shows that letter's picture and
// plays its sound, instead of being an other key. Without that record, or in a language without
// such letters, every key is what it always was.
#pragma once

#include <string>

#include "platform/win/types.h"
#include "res/family_letters.h"

// The folder's record of its language, next to the folders below the base directory.
inline constexpr LPCSTR kFamilyLanguageFile = ".language";

// The language the family's folder at pszBaseDir speaks ("de", "pt_BR"), or empty when the folder
// has no readable record or an odd one.
std::string FamilyLanguageOf(LPCSTR pszBaseDir);

// The letter of the language's alphabet beyond A to Z that a key typing chSmall (lower case) is,
// or nullptr. German: Ä Ö Ü ß; Swedish: Å Ä Ö; Spanish: Ñ; Portuguese: Ç; Turkish: Ç Ğ İ Ö Ş Ü
// (the key typing i is İ, whose small letter it is); Polish: Ą Ć Ę Ł Ń Ó Ś Ź Ż.
const FamilyLetterText* FindFamilyLetter(const std::string& language, char32_t chSmall);

// The letter's built-in picture.
UINT FamilyLetterPictureNumber(const FamilyLetterText& letter);

// The letter's file name followed by the extension: "Ü.wav", "ß.bmp" (UTF-8).
std::string FamilyLetterFileName(const FamilyLetterText& letter, LPCSTR pszExtension);
