// The letters beyond A to Z that the families Pibo speaks to type on their own keyboards, each
// with a built-in picture of its own: IDB_FIRST_FAMILY_LETTER shows the first, and so on in this
// order. Plain data, shared by the program (media/FamilyLetters.cpp) and the picture tool.
#pragma once

#include <cstddef>
#include <iterator>

struct FamilyLetterText {
    char32_t small;      // the letter as its key types it, lower case
    const char* capital; // UTF-8, as the picture shows it beside the small one
    const char* text;    // UTF-8, the small letter as the picture shows it
    // UTF-8: the name of its sound and own picture before ".wav" and ".bmp" in the family's
    // folder: the capital letter itself, as for A to Z ("Ü.wav"), but "ß" for ß, whose rare
    // capital no keyboard types.
    const char* fileName;
};

inline constexpr FamilyLetterText kFamilyLetters[] = {
    {U'ä', "Ä", "ä", "Ä"}, {U'ö', "Ö", "ö", "Ö"}, {U'ü', "Ü", "ü", "Ü"}, {U'ß', "ẞ", "ß", "ß"},
    {U'å', "Å", "å", "Å"}, {U'ñ', "Ñ", "ñ", "Ñ"}, {U'ç', "Ç", "ç", "Ç"}, {U'ğ', "Ğ", "ğ", "Ğ"},
    {U'i', "İ", "i", "İ"}, {U'ş', "Ş", "ş", "Ş"}, {U'ą', "Ą", "ą", "Ą"}, {U'ć', "Ć", "ć", "Ć"},
    {U'ę', "Ę", "ę", "Ę"}, {U'ł', "Ł", "ł", "Ł"}, {U'ń', "Ń", "ń", "Ń"}, {U'ó', "Ó", "ó", "Ó"},
    {U'ś', "Ś", "ś", "Ś"}, {U'ź', "Ź", "ź", "Ź"}, {U'ż', "Ż", "ż", "Ż"},
};
inline constexpr std::size_t kFamilyLetterCount = std::size(kFamilyLetters);
