#include "parents/family_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "media/MediaFiles.h"
#include "media/OwnPictureNames.h"

namespace pibo::parents {

namespace fs = std::filesystem;

namespace {

// A free name for `path` in the aside folder, the folder made if needed; empty on failure.
fs::path FreeAsideName(const std::string& folder, const fs::path& path) {
    const fs::path aside = fs::path(folder) / kAsideFolder;
    std::error_code ec;
    fs::create_directories(aside, ec);
    if (ec)
        return {};
    fs::path candidate = aside / path.filename();
    for (int n = 2; fs::exists(fs::symlink_status(candidate, ec)); ++n) {
        if (n > 9999)
            return {};
        candidate =
            aside / (path.stem().string() + "-" + std::to_string(n) + path.extension().string());
    }
    return candidate;
}

} // namespace

std::string SoundPathOf(const std::string& folder, char key) {
    return (fs::path(folder) / "sounds" / (std::string(1, key) + kSoundExtension)).string();
}

std::string PhotoPathOf(const std::string& folder, char key) {
    return (fs::path(folder) / "mypics" / (std::string(1, key) + ".jpg")).string();
}

std::vector<std::string> OwnPicturesOf(const std::string& folder, char key) {
    std::vector<std::string> found;
    std::error_code ec;
    for (LPCSTR extension : kOwnPictureExtensions) {
        const fs::path path = fs::path(folder) / "mypics" / (std::string(1, key) + extension);
        if (fs::is_regular_file(path, ec))
            found.push_back(path.string());
    }
    return found;
}

std::string CopyAside(const std::string& folder, const std::string& path) {
    const fs::path target = FreeAsideName(folder, path);
    std::error_code ec;
    if (target.empty() || !fs::copy_file(path, target, fs::copy_options::none, ec)) {
        if (!target.empty())
            fs::remove(target, ec); // a copy cut short is no copy
        return {};
    }
    return target.string();
}

std::string MoveAside(const std::string& folder, const std::string& path) {
    const fs::path target = FreeAsideName(folder, path);
    std::error_code ec;
    if (target.empty())
        return {};
    fs::rename(path, target, ec);
    return ec ? std::string() : target.string();
}

bool SameContents(const std::string& a, const std::string& b) {
    std::ifstream fa(a, std::ios::binary);
    std::ifstream fb(b, std::ios::binary);
    if (!fa || !fb)
        return false;
    return std::equal(std::istreambuf_iterator<char>(fa), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(fb), std::istreambuf_iterator<char>());
}

} // namespace pibo::parents
