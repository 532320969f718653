/*
 * Answers questions about the family's folder from the shipped files. Languages scans the shipped
 * languages folder, and CurrentLanguage reads .language. ShippedSound resolves a name to the
 * language's set or to the common sounds. ChooseLanguage makes the folder and leaves the copying
 * to CareForFolder.
 */
#include "platform/family/family_folder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "platform/family/folder_care.h"
#include "platform/family/shipped_files.h"

namespace pibo::family {

namespace {

bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The name must be exactly one character from A to Z or 0 to 9 before ".wav", as in "A.wav" or
// "7.wav". "a.wav" fails, and so does a letter that takes more than one byte.
bool IsSpokenName(const std::string& name) {
    return name.size() == 5 && name.compare(1, 4, ".wav") == 0 &&
           ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'));
}

} // namespace

std::vector<std::string> Languages() {
    std::vector<std::string> codes;
    const std::string languages = ShippedFolder() + "/languages";
    if (DIR* dir = ::opendir(languages.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            // "en" is skipped in the scan and inserted first after the sort, so it appears once
            // and leads. If the languages folder cannot be read, the result is just {"en"}.
            if (name != "en" && IsKnownLanguage(name))
                codes.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(codes.begin(), codes.end());
    codes.insert(codes.begin(), "en");
    return codes;
}

std::string CurrentLanguage(const std::string& folder) {
    std::ifstream in(folder + "/.language");
    std::string code;
    std::getline(in, code);
    // A missing .language file or an unknown code gives "en".
    return IsKnownLanguage(code) ? code : "en";
}

bool ChooseLanguage(const std::string& folder, const std::string& code, int* kept,
                    std::string* error) {
    // *kept is zeroed first, so every failure leaves it at 0. Both kept and error may be null.
    if (kept)
        *kept = 0;
    if (!IsKnownLanguage(code)) {
        if (error)
            *error = "There are no spoken letters for the language '" + code + "'.";
        return false;
    }
    std::string reason;
    if (!MakeFolder(folder, &reason)) {
        if (error)
            *error = "The folder " + folder + " cannot be made (" + reason + ").";
        return false;
    }
    // Any problem in the care fails the whole choice. Files already copied stay, and *kept still
    // counts the family's own letters.
    const CareResult result = CareForFolder(folder, code);
    if (kept)
        *kept = result.kept;
    if (!result.problems.empty()) {
        if (error)
            *error = "Not every sound could be copied into " + folder + "/sounds.";
        return false;
    }
    return true;
}

std::string ShippedSound(const std::string& folder, const std::string& name) {
    // Names with a slash or a leading dot are refused, so the lookup cannot leave the sound
    // folders or reach files such as .language.
    if (name.empty() || name.find('/') != std::string::npos || name[0] == '.')
        return "";
    const std::string code = CurrentLanguage(folder);
    // A language's own set speaks its letters and digits, and the letters of its alphabet beyond
    // A to Z; every other sound is the same in every language.
    if (!IsCommonSound(name) && (code != "en" || IsSpokenName(name))) {
        const std::string spoken = LanguageSet(code) + "/" + name;
        if (IsFile(spoken))
            return spoken;
    }
    const std::string common = ShippedFolder() + "/sounds/" + name;
    return IsFile(common) ? common : "";
}

} // namespace pibo::family
