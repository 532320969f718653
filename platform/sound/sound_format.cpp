#include "platform/sound/sound_format.h"

#include <sndfile.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pibo::sound {

namespace {

constexpr std::size_t kProbeBytes = 64;
// ID3v2 tags before the audio: each is skipped, a few of them at most.
constexpr int kMaxId3Tags = 4;

// Wave64's chunk identifiers are GUIDs: "riff" opens the file and "wave" names its form.
constexpr std::uint8_t kW64Riff[16] = {0x72, 0x69, 0x66, 0x66, 0x2E, 0x91, 0xCF, 0x11,
                                       0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00};
constexpr std::uint8_t kW64Wave[16] = {0x77, 0x61, 0x76, 0x65, 0xF3, 0xAC, 0xD3, 0x11,
                                       0x8C, 0xD1, 0x00, 0xC0, 0x4F, 0x8E, 0xDB, 0x8A};

bool Starts(const std::uint8_t* b, std::size_t n, std::size_t at, const void* what,
            std::size_t length) {
    return at + length <= n && std::memcmp(b + at, what, length) == 0;
}

// An MPEG audio frame header of layer III: 11 sync bits, a defined version, layer bits 01.
bool Mp3Frame(const std::uint8_t* b, std::size_t n) {
    return n >= 4 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0 && ((b[1] >> 3) & 3) != 1 &&
           ((b[1] >> 1) & 3) == 1 && (b[2] >> 4) != 0xF;
}

// An Ogg stream whose first packet is the identification header of Vorbis or Opus.
bool OggVorbisOrOpus(const std::uint8_t* b, std::size_t n) {
    if (!Starts(b, n, 0, "OggS", 4) || n < 27)
        return false;
    const std::size_t packet = 27 + std::size_t{b[26]};
    return Starts(b, n, packet, "\x01vorbis", 7) || Starts(b, n, packet, "OpusHead", 8);
}

bool PlayableAt(const std::uint8_t* b, std::size_t n) {
    const bool wave = Starts(b, n, 8, "WAVE", 4);
    return (wave && (Starts(b, n, 0, "RIFF", 4) || Starts(b, n, 0, "RIFX", 4) ||
                     Starts(b, n, 0, "RF64", 4))) ||
           (Starts(b, n, 0, kW64Riff, 16) && Starts(b, n, 24, kW64Wave, 16)) ||
           Starts(b, n, 0, "fLaC", 4) || OggVorbisOrOpus(b, n) || Mp3Frame(b, n);
}

} // namespace

bool LooksLikePlayableSound(int fd) {
    off_t at = 0;
    for (int tag = 0; tag <= kMaxId3Tags; ++tag) {
        std::uint8_t b[kProbeBytes];
        const ssize_t got = ::pread(fd, b, sizeof b, at);
        if (got <= 0)
            return false;
        const auto n = static_cast<std::size_t>(got);
        if (!Starts(b, n, 0, "ID3", 3))
            return PlayableAt(b, n);
        // ID3v2: a 10-byte header whose size is four 7-bit bytes, and a footer of 10 bytes when
        // flag 0x10 says so.
        if (n < 10 || ((b[6] | b[7] | b[8] | b[9]) & 0x80) != 0)
            return false;
        const off_t size = (off_t{b[6]} << 21) | (off_t{b[7]} << 14) | (off_t{b[8]} << 7) | b[9];
        at += 10 + size + ((b[5] & 0x10) ? 10 : 0);
    }
    return false;
}

bool IsPlayableSoundFormat(int format) {
    switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_RF64:
    case SF_FORMAT_W64:
    case SF_FORMAT_FLAC:
    case SF_FORMAT_MPEG:
        return true;
    case SF_FORMAT_OGG: {
        const int codec = format & SF_FORMAT_SUBMASK;
        return codec == SF_FORMAT_VORBIS || codec == SF_FORMAT_OPUS;
    }
    default:
        return false;
    }
}

} // namespace pibo::sound
