// Everything the parents' window writes replaces the old file whole or not at all: a write cut
// short leaves the old file as it was and nothing half-written beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include <QByteArray>
#include <QString>

#include "parents/atomic_write.h"
#include "parents/family_files.h"

namespace {

namespace fs = std::filesystem;

class Folder {
public:
    Folder() {
        std::string templ = (fs::temp_directory_path() / "pibo-atomic-XXXXXX").string();
        m_path = ::mkdtemp(templ.data());
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    fs::path operator/(const std::string& name) const { return m_path / name; }
    const fs::path& path() const { return m_path; }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_path))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path m_path;
};

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(ParentsFiles, CutShortLeavesTheOldFileAndNothingBeside) {
    Folder folder;
    const fs::path target = folder / "A.jpg";
    const std::string old("the photo the family chose before");
    Write(target, old);
    // The writer gets half of the new photo out, then the disk is full.
    const bool written = pibo::parents::WriteAtomically(
        QString::fromStdString(target.string()), [](QIODevice& device) {
            device.write(QByteArray("half of the new pho"));
            return false;
        });
    EXPECT_FALSE(written);
    EXPECT_EQ(Contents(target), old);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"A.jpg"});
}

TEST(ParentsFiles, ReplacesWholeWhenAllIsWritten) {
    Folder folder;
    const fs::path target = folder / "A.wav";
    Write(target, std::string(5000, 'o'));
    EXPECT_TRUE(
        pibo::parents::WriteAtomically(QString::fromStdString(target.string()), QByteArray("new")));
    EXPECT_EQ(Contents(target), "new");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"A.wav"});
}

// A file taken out of use waits in "aside" under its own name, numbered when that is taken; the
// original is gone only when it was moved, never half there.
TEST(ParentsFiles, KeepsEveryFileUnderAFreeName) {
    Folder folder;
    fs::create_directories(folder / "sounds");
    const fs::path sound = folder / "sounds" / "A.wav";
    Write(sound, "first");
    const std::string copy = pibo::parents::CopyAside(folder.path().string(), sound.string());
    EXPECT_EQ(fs::path(copy), folder / "aside" / "A.wav");
    EXPECT_EQ(Contents(sound), "first");
    Write(sound, "second");
    const std::string moved = pibo::parents::MoveAside(folder.path().string(), sound.string());
    EXPECT_EQ(fs::path(moved), folder / "aside" / "A-2.wav");
    EXPECT_FALSE(fs::exists(sound));
    EXPECT_EQ(Contents(folder / "aside" / "A.wav"), "first");
    EXPECT_EQ(Contents(folder / "aside" / "A-2.wav"), "second");
    // Nothing to move: nothing claimed.
    EXPECT_EQ(pibo::parents::MoveAside(folder.path().string(), sound.string()), "");
}

} // namespace
