// The family's own folder ($XDG_DATA_HOME/pibo when started from the menu): the shipped sounds in
// the family's language and the example pictures, copied there so that a parent can replace any
// of them. Toolkit-free; the parents' window and the menu start both use it.
#pragma once

#include <string>
#include <vector>

namespace pibo::family {

// Language codes with a shipped set of spoken letters, "en" first ("de", "fr", "pt_BR", ...).
std::vector<std::string> Languages();
// The language the folder's letters are spoken in now ("en" when unknown).
std::string CurrentLanguage(const std::string& folder);
// Speaks letters and digits in that language from now on: puts the set's files into
// <folder>/sounds, never replacing a file the family made (those are kept, and counted in *kept).
bool ChooseLanguage(const std::string& folder, const std::string& code, int* kept,
                    std::string* error);
// The shipped file for a name in <folder>/sounds in the folder's current language ("A.wav",
// "enter.wav"), or "" when there is none.
std::string ShippedSound(const std::string& folder, const std::string& name);

} // namespace pibo::family
