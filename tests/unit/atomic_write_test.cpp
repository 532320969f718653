// Whole files or nothing: a write that fails part-way leaves the old file and no temporary file.
#include "platform/sound/atomic_write.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/file_size_limit.h"
#include "tests/unit/sound_test_folder.h"

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::size_t EntriesIn(const std::string& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

TEST(AtomicWrite, WritesANewFileAndReplacesAnOldOne) {
    SoundTestFolder folder;
    const std::string path = folder / "A.wav";
    const std::string first(100000, 'x'), second = "a shorter file";
    for (const std::string& content : {first, second}) {
        ASSERT_EQ(pibo::sound::WriteFileAtomically(path, content.data(), content.size()), 0);
        EXPECT_EQ(Read(path), content);
    }
    EXPECT_EQ(EntriesIn(folder.path()), 1u); // no temporary file left
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(AtomicWrite, AWriteCutShortLeavesTheOldFile) {
    SoundTestFolder folder;
    const std::string path = folder / "A.wav";
    Write(path, "the old recording");
    const std::string big(256 * 1024, 'y');
    for (const bool flush : {true, false}) {
        SCOPED_TRACE(flush ? "flushed" : "unflushed");
        int error = 0;
        {
            const FileSizeLimit limit(64 * 1024);
            error = pibo::sound::WriteFileAtomically(path, big.data(), big.size(), flush);
        }
        EXPECT_EQ(error, EFBIG);
        EXPECT_EQ(Read(path), "the old recording");
        EXPECT_EQ(EntriesIn(folder.path()), 1u);
    }
}

TEST(AtomicWrite, FailuresBeforeWritingTouchNothing) {
    SoundTestFolder folder;
    std::filesystem::create_directory(folder / "a folder");
    const struct {
        const char* name;
        std::string path;
        int error;
    } cases[] = {
        {"missing folder", folder / "gone/A.wav", ENOENT},
        {"a folder in the way", folder / "a folder", EISDIR},
        {"no name", folder / "", EISDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pibo::sound::WriteFileAtomically(c.path, "x", 1), c.error);
        EXPECT_EQ(EntriesIn(folder.path()), 1u);
        EXPECT_TRUE(std::filesystem::is_directory(folder / "a folder"));
    }
}

} // namespace
