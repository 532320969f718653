#include "platform/family/shipped_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <regex>
#include <vector>

namespace pibo::family {

namespace {

std::mutex g_mutex;
std::string g_shipped;

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ProgramFolder() {
    std::vector<char> buffer(4096);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return ".";
    const std::string path(buffer.data(), static_cast<std::size_t>(n));
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Without "..", as it is said in messages; as given when it does not exist.
std::string Canonical(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return path;
    std::string out = resolved;
    std::free(resolved);
    return out;
}

std::string FindShipped() {
    const std::string bin = ProgramFolder();
    const std::string installed = bin + "/" PIBO_DATA_FROM_BIN;
    if (IsFolder(installed + "/sounds") || !IsFolder(bin + "/run/sounds"))
        return Canonical(installed);
    return bin + "/run";
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

bool IsCommonSound(const std::string& name) {
    static const char* const kCommon[] = {
        "takeoff", "f1",  "f2",  "f3",   "f4",  "f5",    "f6",    "f7",   "f8",   "f9",
        "f10",     "f11", "f12", "back", "tab", "enter", "shift", "ctrl", "caps", "space"};
    for (const char* common : kCommon)
        if (name == std::string(common) + ".wav")
            return true;
    return false;
}

std::string ShippedFolder() {
    std::lock_guard lock(g_mutex);
    if (g_shipped.empty())
        g_shipped = FindShipped();
    return g_shipped;
}

void UseShippedFolder(const std::string& folder) {
    std::lock_guard lock(g_mutex);
    g_shipped = folder;
}

bool IsLanguageCode(const std::string& code) {
    static const std::regex pattern("[a-z]{2,3}(_[A-Z]{2})?");
    return std::regex_match(code, pattern);
}

std::string LanguageSet(const std::string& code) {
    return code == "en" ? ShippedFolder() + "/sounds" : ShippedFolder() + "/languages/" + code;
}

bool IsKnownLanguage(const std::string& code) {
    return IsLanguageCode(code) && IsFolder(LanguageSet(code));
}

std::string LanguageFromEnvironment() {
    std::vector<std::string> candidates;
    const std::string list = Environment("LANGUAGE");
    for (std::size_t at = 0; !list.empty() && at <= list.size();) {
        const auto colon = list.find(':', at);
        candidates.push_back(list.substr(at, colon == std::string::npos ? colon : colon - at));
        if (colon == std::string::npos)
            break;
        at = colon + 1;
    }
    std::string locale = Environment("LC_ALL");
    if (locale.empty())
        locale = Environment("LC_MESSAGES");
    if (locale.empty())
        locale = Environment("LANG");
    if (!locale.empty())
        candidates.push_back(locale);
    for (std::string c : candidates) {
        c = c.substr(0, c.find_first_of(".@"));
        if (IsKnownLanguage(c))
            return c;
        const std::string base = c.substr(0, c.find('_'));
        if (IsKnownLanguage(base))
            return base;
    }
    return "en";
}

} // namespace pibo::family
