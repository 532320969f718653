// libFuzzer target: any bytes as a sound file, decoded by the sound service's decode step as it
// decodes a file from the sound folder, with smaller limits than the program's (below). Whatever
// it returns must be whole stereo frames within the length limit.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/sound/sound_decode.h"

using namespace pibo::sound;

namespace {

// The input lives in a memory file with no name in any folder, reached through /proc, so that
// the decode step opens it by path as it opens any file and nothing is left behind however the
// process ends.
int InputFile() {
    static const int fd = ::memfd_create("pibo-sound-fuzz", MFD_CLOEXEC);
    return fd;
}

bool WriteInput(const std::uint8_t* data, std::size_t size) {
    const int fd = InputFile();
    if (fd < 0 || ::ftruncate(fd, 0) != 0)
        return false;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The program's limits with smaller numbers: two seconds of output at most, and no more input read
// than two seconds of 48 kHz stereo hold. With the program's five minutes an input that decodes
// long costs seconds under the sanitizers, and the fuzzer ran about 20 inputs a second instead of
// exploring (over ten times as many with these; fuzz/README.md). The code paths are the same: a
// low-rate file stops at the output limit, a high-rate one with many channels at the input budget.
// The program's own numbers are the unit tests' (SoundDecode.StopsAtTheInputBudget).
SoundDecodeOptions FuzzOptions() {
    SoundDecodeOptions options;
    options.maxFrames = std::size_t{2} * kSoundRate;
    options.maxInputSamples = std::size_t{2} * kSoundRate * kSoundChannels;
    return options;
}

} // namespace

// The one leak of the libraries below that an input can provoke, described in fuzz/README.md:
// libsndfile gives up on an Ogg Vorbis stream that ends within its headers without freeing what
// libvorbis's vorbis_info_init allocated. Ours are still reported; so is any other of theirs.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:vorbis_info_init\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!WriteInput(data, size))
        std::abort(); // the machine, not the input: stop rather than test nothing
    static const std::string path = "/proc/self/fd/" + std::to_string(InputFile());
    static const SoundDecodeOptions options = FuzzOptions();
    if (const auto pcm = DecodeSoundFile(path, options)) {
        if (pcm->samples.empty() || pcm->samples.size() % kSoundChannels != 0 ||
            pcm->Frames() > options.maxFrames)
            std::abort();
    }
    return 0;
}
