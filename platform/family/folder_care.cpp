#include "platform/family/folder_care.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "platform/family/sha256.h"
#include "platform/family/shipped_files.h"
#include "platform/sound/atomic_write.h"

namespace pibo::family {

namespace {

bool Exists(const std::string& path) { // follows links, as a reader of the file would
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool IsPlainFile(const std::string& path) { // a file, not a link
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != ".." && IsFile(folder + "/" + name))
                names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool ReadFile(const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string ReadFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

bool IsFolderPath(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeOne(const std::string& path, std::string* reason) {
    if (::mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && IsFolderPath(path)))
        return true;
    if (reason)
        *reason = std::strerror(errno);
    return false;
}

} // namespace

bool MakeFolder(const std::string& folder, std::string* reason) {
    // Every missing folder on the way, as mkdir -p.
    for (std::size_t at = folder.find('/', 1); at != std::string::npos;
         at = folder.find('/', at + 1))
        if (!Exists(folder.substr(0, at)) && !MakeOne(folder.substr(0, at), reason))
            return false;
    return MakeOne(folder, reason) && MakeOne(folder + "/sounds", reason) &&
           MakeOne(folder + "/mypics", reason);
}

CareResult CareForFolder(const std::string& folder, const std::string& chosen) {
    return CareForFolder(folder, chosen, Exists(folder + "/mypics"));
}

CareResult CareForFolder(const std::string& folder, const std::string& chosen, bool hadMypics) {
    CareResult result;
    const std::string shipped = ShippedFolder();
    // Under a folder that is gone, the care has nothing to work on.
    std::string reason;
    if (!MakeFolder(folder, &reason)) {
        result.problems.push_back("cannot make the family's folder " + folder + " (" + reason +
                                  ")");
        return result;
    }

    // The language: the one chosen now, else the folder's, else the user's (a new folder).
    std::string language = chosen;
    if (language.empty()) {
        language = ReadFirstLine(folder + "/.language");
        if (!IsKnownLanguage(language))
            language.clear();
    }
    if (language.empty())
        language = LanguageFromEnvironment();
    result.language = language;

    // What the folder should hold: path inside it -> shipped file. Letters and digits are spoken
    // in the folder's language.
    std::map<std::string, std::string> source;
    std::set<std::string> spoken;
    const std::string set = LanguageSet(language);
    for (const char* letters : {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "0123456789"})
        for (const char* c = letters; *c; ++c) {
            const std::string name = std::string(1, *c) + ".wav";
            source["sounds/" + name] = set + "/" + name;
            spoken.insert("sounds/" + name);
        }
    // The other sounds are the same in every language. A language's set also speaks the letters
    // of its alphabet beyond A to Z ("Ü.wav"), which come along too.
    for (const std::string& name : FilesIn(shipped + "/sounds"))
        if (IsCommonSound(name))
            source["sounds/" + name] = shipped + "/sounds/" + name;
    if (language != "en")
        for (const std::string& name : FilesIn(set))
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0 &&
                !IsCommonSound(name) &&
                source.try_emplace("sounds/" + name, set + "/" + name).second)
                spoken.insert("sounds/" + name);
    for (const std::string& name : FilesIn(shipped + "/mypics"))
        source["mypics/" + name] = shipped + "/mypics/" + name;

    // What was copied before.
    std::map<std::string, std::string> copied;
    {
        std::ifstream record(folder + "/.shipped");
        std::string line;
        while (std::getline(record, line)) {
            std::istringstream fields(line);
            std::string sum, rel;
            fields >> sum;
            std::getline(fields >> std::ws, rel);
            if (!sum.empty() && !rel.empty())
                copied[rel] = sum;
        }
    }

    bool copyFailed = false, copiedAny = false;
    for (const auto& [rel, src] : source) {
        const std::string dest = folder + "/" + rel;
        std::string bytes;
        if (!IsFile(src) || !ReadFile(src, &bytes))
            continue; // not shipped (a partial installation)
        const std::string want = Sha256Hex(bytes);
        if (Exists(dest)) {
            // There: a copy the family left alone is brought up to date, anything else is theirs.
            const int theirs = spoken.count(rel) ? 1 : 0;
            if (!IsPlainFile(dest)) {
                result.kept += theirs;
                continue;
            }
            const std::string have = FileSha256(dest);
            if (have == want) {
                copied[rel] = want;
                continue;
            }
            const auto record = copied.find(rel);
            if (record == copied.end() || have != record->second) {
                result.kept += theirs;
                continue;
            }
        } else if (rel.rfind("mypics/", 0) == 0 && copied.count(rel) && hadMypics) {
            // An example the family deleted stays deleted: the key shows the built-in picture.
            // (A missing mypics/ is made anew with them; a missing sound always comes back,
            // since without it the key would only give the desktop's default sound.)
            continue;
        }
        // A file is either the old one or the whole new one, even when a start is cut short or
        // the disk is full. Not flushed one by one: the record below is written after one flush
        // of them all.
        if (pibo::sound::WriteFileAtomically(dest, bytes.data(), bytes.size(), false) == 0) {
            copied[rel] = want;
            copiedAny = true;
        } else
            copyFailed = true;
    }
    if (copyFailed)
        result.problems.push_back("could not copy the shipped files into " + folder);

    // The record, flushed after the copies it describes; written beside and then renamed, so
    // that a start that is cut short leaves the old record.
    if (copiedAny) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::syncfs(fd);
            ::close(fd);
        }
    }
    std::string text;
    for (const auto& [rel, sum] : copied)
        if (source.count(rel))
            text += sum + " " + rel + "\n";
    const std::string languageLine = language + "\n";
    // The language first: the record, written last, marks a care that went to its end.
    if (pibo::sound::WriteFileAtomically(folder + "/.language", languageLine.data(),
                                         languageLine.size()) != 0 ||
        pibo::sound::WriteFileAtomically(folder + "/.shipped", text.data(), text.size()) != 0)
        result.problems.push_back("cannot write the record of shipped files in " + folder);
    return result;
}

} // namespace pibo::family
