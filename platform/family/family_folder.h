// Stand-in until the family folder's care lands.
#pragma once
#include <string>
#include <vector>
namespace pibo::family {
std::vector<std::string> Languages();
std::string CurrentLanguage(const std::string& folder);
bool ChooseLanguage(const std::string& folder, const std::string& code, int* kept,
                    std::string* error);
std::string ShippedSound(const std::string& folder, const std::string& name);
} // namespace pibo::family
