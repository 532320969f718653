#include "platform/sound/sound_file_decoder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include "tests/support/wav_fixtures.h"
#include "tests/unit/sound_test_folder.h"

using namespace pibo::sound;

namespace {

// The real decode step, counting the files it is handed.
struct CountingDecoder {
    int calls = 0;
    SoundFileDecoder decoder{[this](const std::string& path, const SoundDecodeOptions& options) {
        ++calls;
        return DecodeSoundFile(path, options);
    }};
    // How many files one more request for `path` decodes, and whether it yields a sound.
    std::pair<int, bool> Ask(const std::string& path, const SoundDecodeOptions& options = {}) {
        const int before = calls;
        const bool played = decoder(path, options).has_value();
        return {calls - before, played};
    }
};

const std::vector<std::uint8_t> kBroken = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};

void SetModified(const std::string& path, long seconds) {
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

} // namespace

// A broken file is decoded once while it stays the same file; touched, rewritten or replaced, it
// is decoded again at the next request. Good files, missing files and cancelled decodes are
// decoded every time.
TEST(SoundFileDecoder, DecodesABrokenFileAgainOnlyOnceItChanged) {
    SoundTestFolder folder;
    const std::string broken = folder / "broken.wav";
    const std::string good = folder / "good.wav";
    ASSERT_TRUE(WriteBytes(broken, kBroken));
    SetModified(broken, 1000000);
    ASSERT_TRUE(WriteToneWav(good, WavEncoding::Pcm16, {440.0, 0.05, 8000, 1, 0.3}));
    CountingDecoder d;

    EXPECT_EQ(d.Ask(broken), std::make_pair(1, false));
    EXPECT_EQ(d.Ask(broken), std::make_pair(0, false));
    EXPECT_EQ(d.Ask(broken), std::make_pair(0, false));
    EXPECT_EQ(d.Ask(good), std::make_pair(1, true));
    EXPECT_EQ(d.Ask(good), std::make_pair(1, true));
    EXPECT_EQ(d.Ask(folder / "missing.wav"), std::make_pair(1, false));
    EXPECT_EQ(d.Ask(folder / "missing.wav"), std::make_pair(1, false));

    SetModified(broken, 1000001); // touched
    EXPECT_EQ(d.Ask(broken), std::make_pair(1, false));
    EXPECT_EQ(d.Ask(broken), std::make_pair(0, false));

    std::vector<std::uint8_t> longer = kBroken; // rewritten in place, same time, other size
    longer.push_back(0);
    ASSERT_TRUE(WriteBytes(broken, longer));
    SetModified(broken, 1000001);
    EXPECT_EQ(d.Ask(broken), std::make_pair(1, false));

    const std::string fixed = folder / "fixed.wav"; // replaced by a good file
    ASSERT_TRUE(WriteToneWav(fixed, WavEncoding::Pcm16, {440.0, 0.05, 8000, 1, 0.3}));
    SetModified(fixed, 1000001);
    ASSERT_EQ(std::rename(fixed.c_str(), broken.c_str()), 0);
    EXPECT_EQ(d.Ask(broken), std::make_pair(1, true));

    SoundDecodeOptions cancelled;
    cancelled.cancelled = [] { return true; };
    EXPECT_EQ(d.Ask(good, cancelled), std::make_pair(1, false));
    EXPECT_EQ(d.Ask(good), std::make_pair(1, true));
}

// A broken file replaced by another of the same size and modification time (a copy moved over
// it): only the inode tells them apart, and the new file is decoded.
TEST(SoundFileDecoder, AnotherFileUnderTheSameNameIsDecodedAgain) {
    SoundTestFolder folder;
    const std::string broken = folder / "broken.wav";
    ASSERT_TRUE(WriteBytes(broken, kBroken));
    SetModified(broken, 1000000);
    CountingDecoder d;
    EXPECT_EQ(d.Ask(broken), std::make_pair(1, false));
    EXPECT_EQ(d.Ask(broken), std::make_pair(0, false));

    const std::string copy = folder / "copy.wav";
    ASSERT_TRUE(WriteBytes(copy, kBroken));
    SetModified(copy, 1000000);
    struct stat before {};
    struct stat after {};
    ASSERT_EQ(::stat(broken.c_str(), &before), 0);
    ASSERT_EQ(std::rename(copy.c_str(), broken.c_str()), 0);
    ASSERT_EQ(::stat(broken.c_str(), &after), 0);
    ASSERT_NE(before.st_ino, after.st_ino);
    ASSERT_EQ(before.st_size, after.st_size);
    ASSERT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
    ASSERT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
    EXPECT_EQ(d.Ask(broken), std::make_pair(1, false));
    EXPECT_EQ(d.Ask(broken), std::make_pair(0, false));
}

// The memory of failures keeps the last 256 broken files: one more forgets the oldest, which is
// then decoded again, while the 256 after it are still remembered.
TEST(SoundFileDecoder, RemembersTheLast256BrokenFiles) {
    SoundTestFolder folder;
    constexpr int kRemembered = 256;
    std::vector<std::string> files;
    for (int i = 0; i <= kRemembered; ++i) {
        files.push_back(folder / ("broken" + std::to_string(i) + ".wav"));
        ASSERT_TRUE(WriteBytes(files.back(), kBroken));
    }
    CountingDecoder d;
    for (const std::string& f : files)
        ASSERT_EQ(d.Ask(f), std::make_pair(1, false)) << f;
    // The newest 256, the second file first (the next to be forgotten): none decoded again.
    for (std::size_t i = 1; i < files.size(); ++i)
        EXPECT_EQ(d.Ask(files[i]), std::make_pair(0, false)) << files[i];
    // The first was forgotten when the 257th came.
    EXPECT_EQ(d.Ask(files[0]), std::make_pair(1, false));
}
