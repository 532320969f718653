// The care of the family's folder at a start from the menu: the folder is made on the first
// start with a copy of the shipped sounds, the letters and digits spoken in the family's language
// and the example pictures; every start puts back a shipped sound that is missing and brings a
// shipped file that was updated, but never touches a file the family changed. .shipped in the
// folder records the SHA-256 of what was copied ("<sum> <path>" lines, as sha256sum prints them),
// so a file that no longer matches it is theirs; .language holds the language's code.
#pragma once

#include <string>
#include <vector>

namespace pibo::family {

struct CareResult {
    std::string language;              // the folder speaks this now
    int kept = 0;                      // the family's own letters and digits left in place
    std::vector<std::string> problems; // English sentences, one per failure; empty when all went
};

// Makes <folder>/sounds and <folder>/mypics; false with the system's reason when it cannot.
bool MakeFolder(const std::string& folder, std::string* reason);

// Brings the folder up to date. `language` is the one chosen now, or "" for the folder's own (a
// new folder takes the user's). An example picture the family deleted stays deleted, unless the
// whole mypics/ folder was missing: `hadPictures` says whether it was there before the start (a
// caller that made it with MakeFolder knows); without it the care looks itself.
CareResult CareForFolder(const std::string& folder, const std::string& language);
CareResult CareForFolder(const std::string& folder, const std::string& language, bool hadPictures);

} // namespace pibo::family
