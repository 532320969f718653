#include "media/FamilyLetters.h"

#include <fstream>
#include <iterator>
#include <string_view>

#include "media/MediaFiles.h"
#include "res/resource.h"

namespace {

struct LanguageLetters {
    std::string_view language;
    std::u32string_view letters; // small letters, each one of kFamilyLetters
};

// Only letters a child's keyboard in that language types without AltGr or a dead key; French,
// Italian and Dutch have none beyond A to Z.
constexpr LanguageLetters kLanguages[] = {
    {"de", U"äöüß"}, {"sv", U"åäö"},    {"es", U"ñ"},         {"pt", U"ç"},
    {"pt_BR", U"ç"}, {"tr", U"çğiöşü"}, {"pl", U"ąćęłńóśźż"},
};

bool IsLanguageCode(const std::string& s) {
    // "de", "pt_BR": two or three small letters, then perhaps '_' and two capitals.
    auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    std::size_t n = 0;
    while (n < s.size() && lower(s[n]))
        ++n;
    if (n < 2 || n > 3)
        return false;
    if (n == s.size())
        return true;
    return s.size() == n + 3 && s[n] == '_' && upper(s[n + 1]) && upper(s[n + 2]);
}

} // namespace

std::string FamilyLanguageOf(LPCSTR pszBaseDir) {
    std::string path = pszBaseDir ? pszBaseDir : "";
    path += kPathSeparator;
    path += kFamilyLanguageFile;
    std::ifstream in(path);
    std::string line;
    // A short first line only: the record is a language code, nothing else is read.
    char buffer[16] = {};
    in.getline(buffer, sizeof buffer);
    line = buffer;
    return IsLanguageCode(line) ? line : std::string();
}

const FamilyLetterText* FindFamilyLetter(const std::string& language, char32_t chSmall) {
    if (chSmall == 0)
        return nullptr;
    for (const LanguageLetters& entry : kLanguages) {
        if (entry.language != language || entry.letters.find(chSmall) == std::u32string_view::npos)
            continue;
        for (const FamilyLetterText& letter : kFamilyLetters) {
            if (letter.small == chSmall)
                return &letter;
        }
    }
    return nullptr;
}

UINT FamilyLetterPictureNumber(const FamilyLetterText& letter) {
    return IDB_FIRST_FAMILY_LETTER + static_cast<UINT>(&letter - kFamilyLetters);
}

std::string FamilyLetterFileName(const FamilyLetterText& letter, LPCSTR pszExtension) {
    std::string name = letter.fileName;
    name += pszExtension ? pszExtension : "";
    return name;
}
