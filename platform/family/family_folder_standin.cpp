/*
 * Implements family_folder.h without reading shipped files. It returns a fixed language list and
 * reads and writes .language directly, with no check of the code. It copies nothing and finds no
 * shipped sound for any name.
 */
#include "platform/family/family_folder.h"
#include <fstream>
namespace pibo::family {
std::vector<std::string> Languages() {
    return {"en", "de", "fr", "pt", "pt_BR"};
}
std::string CurrentLanguage(const std::string& folder) {
    std::ifstream in(folder + "/.language");
    std::string code;
    if (!(in >> code))
        return "en";
    return code;
}
bool ChooseLanguage(const std::string& folder, const std::string& code, int* kept, std::string*) {
    std::ofstream(folder + "/.language") << code << "\n";
    if (kept)
        *kept = 0;
    return true;
}
std::string ShippedSound(const std::string&, const std::string&) {
    return {};
}
} // namespace pibo::family
