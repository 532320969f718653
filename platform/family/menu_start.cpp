/*
 * Handles a start under the menu name. PrepareMenuStart picks the family folder from XDG_DATA_HOME
 * or HOME and either answers the --language command, makes the folder and changes into it, or
 * falls back to the shipped folder. A new folder is cared for at once. An existing folder is only
 * remembered in g_careFolder and g_hadPictures, so StartFolderCare must come after
 * PrepareMenuStart, and FinishFolderCare after StartFolderCare. Messages go to stderr through T,
 * which translates them from the shipped messages file that the session's locale selects.
 */
#include "platform/family/menu_start.h"

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/family/family_folder.h"
#include "platform/family/folder_care.h"
#include "platform/family/shipped_files.h"

namespace pibo::family {

namespace {

// This is non-empty only for an existing folder whose care waits for StartFolderCare. It stays
// empty without a folder, for a new folder cared for already, and for the language command.
std::string g_careFolder; // set when the care is still to run, after the first frame
// Records whether mypics existed before MakeFolder made it. The later care uses this to tell a
// deleted example from a folder made anew.
bool g_hadPictures = true;
std::thread g_care;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The texts in the session's language, as gettext chooses it (LANGUAGE unless the locale is C,
// then LC_ALL, LC_MESSAGES, LANG): messages/<language> beside the shipped sounds holds lines of
// "English<TAB>translation", made from po/ when Pibo is built. A text without a translation
// stays English.
const std::map<std::string, std::string>& Texts() {
    // Built once, on first use, so the environment is read only then and the map lasts for the
    // whole process.
    static const std::map<std::string, std::string> texts = [] {
        std::map<std::string, std::string> found;
        std::string locale = Environment("LC_ALL");
        if (locale.empty())
            locale = Environment("LC_MESSAGES");
        if (locale.empty())
            locale = Environment("LANG");
        const std::string base = locale.substr(0, locale.find_first_of(".@"));
        // With a C or POSIX locale, or none set, the texts stay English even when LANGUAGE lists
        // other languages.
        if (base.empty() || base == "C" || base == "POSIX")
            return found;
        std::vector<std::string> candidates;
        const std::string list = Environment("LANGUAGE");
        // Splits LANGUAGE at colons, keeping the order. For example, "pt_BR:de" gives "pt_BR" and
        // then "de", and the locale is added after them. An empty entry, as in "de::fr", is later
        // rejected by the pattern.
        for (std::size_t at = 0; !list.empty();) {
            const auto colon = list.find(':', at);
            candidates.push_back(list.substr(at, colon == std::string::npos ? colon : colon - at));
            if (colon == std::string::npos)
                break;
            at = colon + 1;
        }
        candidates.push_back(locale);
        // Only codes shaped like "de" or "pt_BR" pass, so a candidate can never turn into a path
        // such as "../x" under messages/.
        static const std::regex code("[a-z]{2,3}(_[A-Z]{2})?");
        for (std::string c : candidates) {
            c = c.substr(0, c.find_first_of(".@"));
            if (!std::regex_match(c, code))
                continue;
            // An English candidate ends the search with no translations, even when a later
            // candidate has a file.
            if (c == "en" || c.rfind("en_", 0) == 0)
                return found;
            // The full code's file is tried before the bare language, so "pt_BR" is tried before
            // "pt". The first file that opens is the only one read.
            for (const std::string& file :
                 {ShippedFolder() + "/messages/" + c,
                  ShippedFolder() + "/messages/" + c.substr(0, c.find('_'))}) {
                std::ifstream in(file);
                if (!in)
                    continue;
                std::string line;
                while (std::getline(in, line)) {
                    const auto tab = line.find('\t');
                    // Skips lines with no tab, an empty English part or an empty translation. A
                    // later line for the same English text replaces the earlier one.
                    if (tab != std::string::npos && tab > 0 && tab + 1 < line.size())
                        found[line.substr(0, tab)] = line.substr(tab + 1);
                }
                return found;
            }
        }
        return found;
    }();
    return texts;
}

// The text, translated, with each %s filled in from `args` in turn.
std::string T(const std::string& english, const std::vector<std::string>& args = {}) {
    const auto found = Texts().find(english);
    const std::string& format = found != Texts().end() ? found->second : english;
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // Each %s takes the next argument, and a %s with none left gives nothing. For example,
        // T("a %s b %s", {"x"}) gives "a x b ". Extra arguments are ignored, %% gives a single %,
        // and a trailing lone % is copied as it is.
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
            if (next < args.size())
                out += args[next++];
            ++i;
        } else if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

void Say(const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", kMenuName, text.c_str());
}

std::string LanguageList() {
    std::string list;
    for (const std::string& code : Languages())
        list += code + " ";
    return list;
}

// Data home as the XDG base directories define it: ignored unless absolute.
std::string FamilyFolder() {
    std::string dataHome = Environment("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME counts as unset. Without HOME as well, the folder is "", and the
    // start falls back to the shipped folder.
    if (dataHome.empty() || dataHome[0] != '/') {
        const std::string home = Environment("HOME");
        dataHome = home.empty() ? "" : home + "/.local/share";
    }
    return dataHome.empty() ? "" : dataHome + "/pibo";
}

void StartIn(const std::string& folder) {
    // A failed chdir is only reported, and the program goes on in its current folder.
    if (::chdir(folder.c_str()) != 0)
        Say(folder + ": " + std::strerror(errno));
}

void SayProblems(const CareResult& result) {
    for (const std::string& problem : result.problems) {
        // The sentences name the folder last; translated with it filled in.
        const auto space = problem.rfind(' ');
        Say(T(problem.substr(0, space + 1) + "%s", {problem.substr(space + 1)}));
    }
}

} // namespace

bool IsMenuStart(const char* argv0) {
    if (!argv0)
        return false;
    const char* slash = std::strrchr(argv0, '/');
    // Compares only the part after the last slash, so "/usr/bin/pibo-launch" and "pibo-launch"
    // both match.
    return std::strcmp(slash ? slash + 1 : argv0, kMenuName) == 0;
}

bool PrepareMenuStart(int argc, char** argv, int* status) {
    const std::string folder = FamilyFolder();
    const std::string shipped = ShippedFolder();
    std::string choose;
    if (argc > 1 && std::strcmp(argv[1], "--language") == 0) {
        // The statuses are 0 for the list or a finished choice, 2 for a bad command, and 1 for a
        // choice with no folder to write to.
        if (argc == 2) {
            std::printf("%s\n", T("Languages: %s", {LanguageList()}).c_str());
            if (!folder.empty() && Exists(folder + "/.language"))
                std::printf("%s\n", T("Pibo speaks: %s", {CurrentLanguage(folder)}).c_str());
            *status = 0;
            return true;
        }
        if (argc != 3 || !IsKnownLanguage(argv[2])) {
            // An extra word after the code is refused as well, and the given code is shown in the
            // message.
            Say(T("unknown language '%s'; choose one of: %s",
                  {argc > 2 ? argv[2] : "", LanguageList()}));
            *status = 2;
            return true;
        }
        choose = argv[2];
    }

    // This is only a warning, and the start goes on.
    if (!Exists(shipped + "/sounds"))
        Say(T("the shipped sounds are missing from %s: the installation is incomplete", {shipped}));
    if (folder.empty()) {
        Say(T("neither XDG_DATA_HOME nor HOME is set; starting from the shipped folder %s",
              {shipped}));
        if (!choose.empty()) {
            *status = 1;
            return true;
        }
        StartIn(shipped);
        return false;
    }
    // Both checks come before MakeFolder, which creates mypics and .shipped's folder. Checked
    // after it, hadPictures would always be true.
    const bool isNew = !Exists(folder + "/.shipped");
    const bool hadPictures = Exists(folder + "/mypics");
    std::string reason;
    if (!MakeFolder(folder, &reason)) {
        Say(T("cannot make the family's folder %s (%s)", {folder, reason}));
        if (!choose.empty()) {
            *status = 1;
            return true;
        }
        Say(T("starting from the shipped folder %s instead", {shipped}));
        StartIn(shipped);
        return false;
    }
    if (!choose.empty()) {
        // The chosen language is cared for at once on this thread, and the program then ends with
        // status 0.
        SayProblems(CareForFolder(folder, choose, hadPictures));
        std::printf("%s\n", T("Pibo now speaks letters and digits in '%s' in %s (sounds you "
                              "replaced are kept).",
                              {choose, folder + "/sounds"})
                                .c_str());
        *status = 0;
        return true;
    }
    StartIn(folder);
    // An existing folder's care is only remembered here, for StartFolderCare to run after the
    // first frame.
    if (isNew) {
        SayProblems(CareForFolder(folder, "", hadPictures));
    } else {
        g_careFolder = folder;
        g_hadPictures = hadPictures;
    }
    return false;
}

void StartFolderCare() {
    // Does nothing when no care is remembered or a thread was already made, so a second call
    // starts nothing.
    if (g_careFolder.empty() || g_care.joinable())
        return;
    // The folder is moved into the lambda and the flag copied, so the thread reads neither global
    // afterwards.
    g_care = std::thread([folder = std::move(g_careFolder), hadPictures = g_hadPictures] {
        // Only when a core is otherwise idle: the window and its first frame come first.
        sched_param param{};
        ::sched_setscheduler(0, SCHED_IDLE, &param);
        SayProblems(CareForFolder(folder, "", hadPictures));
    });
}

void FinishFolderCare() {
    // The join happens only when a thread was started. A thread still joinable when std::thread is
    // destroyed makes it call std::terminate.
    if (g_care.joinable())
        g_care.join();
}

} // namespace pibo::family
