#include "tests/support/hostile_files.h"

#include <sndfile.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>

namespace hostile_files {

namespace {

void Put16(std::vector<std::uint8_t>& b, std::size_t at, unsigned v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint8_t Crc8(const std::vector<std::uint8_t>& bytes, std::size_t from) {
    unsigned crc = 0;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc & 0x80) ? ((crc << 1) ^ 0x07) & 0xFF : (crc << 1) & 0xFF;
    }
    return static_cast<std::uint8_t>(crc);
}

unsigned Crc16(const std::vector<std::uint8_t>& bytes, std::size_t from) {
    unsigned crc = 0;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        crc ^= static_cast<unsigned>(bytes[i]) << 8;
        for (int k = 0; k < 8; ++k)
            crc = (crc & 0x8000) ? ((crc << 1) ^ 0x8005) & 0xFFFF : (crc << 1) & 0xFFFF;
    }
    return crc;
}

// The frame number as FLAC codes it, in the manner of UTF-8.
void PutFrameNumber(std::vector<std::uint8_t>& b, unsigned n) {
    if (n < 0x80) {
        b.push_back(static_cast<std::uint8_t>(n));
    } else if (n < 0x800) {
        b.push_back(static_cast<std::uint8_t>(0xC0 | (n >> 6)));
        b.push_back(static_cast<std::uint8_t>(0x80 | (n & 0x3F)));
    } else {
        b.push_back(static_cast<std::uint8_t>(0xE0 | (n >> 12)));
        b.push_back(static_cast<std::uint8_t>(0x80 | ((n >> 6) & 0x3F)));
        b.push_back(static_cast<std::uint8_t>(0x80 | (n & 0x3F)));
    }
}

} // namespace

std::vector<std::uint8_t> RleBomb(int bitCount, std::size_t fileBytes) {
    const std::size_t colors = bitCount == 8 ? 256 : 16;
    const std::size_t pixelsAt = 14 + 40 + colors * 4;
    std::vector<std::uint8_t> b(fileBytes < pixelsAt + 2 ? pixelsAt + 2 : fileBytes, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    Put32(b, 10, static_cast<std::uint32_t>(pixelsAt));
    Put32(b, 14, 40);
    Put32(b, 18, 16384);
    Put32(b, 22, 16384);
    Put16(b, 26, 1);
    Put16(b, 28, static_cast<unsigned>(bitCount));
    Put32(b, 30, bitCount == 8 ? 1 : 2); // BI_RLE8 or BI_RLE4
    Put32(b, 34, static_cast<std::uint32_t>(b.size() - pixelsAt));
    for (std::size_t i = 0; i < colors; ++i)
        b[54 + i * 4] = static_cast<std::uint8_t>(i); // a ramp of blues
    b[pixelsAt + 1] = 1;                              // 0, 1: the end of the bitmap
    return b;
}

std::vector<std::uint8_t> ConstantFlacBomb(std::size_t fileBytes) {
    constexpr unsigned kRate = 768000;
    constexpr unsigned kChannels = 8;
    constexpr unsigned kBlock = 65535;
    std::vector<std::uint8_t> b = {'f',  'L', 'a', 'C',
                                   0x80, 0,   0,   34}; // the last block: STREAMINFO
    const std::size_t infoAt = b.size();
    b.resize(infoAt + 34, 0);
    b[infoAt] = b[infoAt + 2] = kBlock >> 8; // smallest and largest block
    b[infoAt + 1] = b[infoAt + 3] = kBlock & 0xFF;
    // Frame sizes unknown (zero); then rate (20 bits), channels - 1 (3), bits - 1 (5) and the
    // total of samples (36), filled in below; the MD5 stays zero, which means "not given".
    unsigned frames = 0;
    while (b.size() + 40 <= fileBytes) {
        const std::size_t frameAt = b.size();
        b.insert(b.end(), {0xFF, 0xF8, 0x70, 0x78}); // fixed blocks; size at the end, rate from
                                                     // STREAMINFO; 8 channels of 16 bits
        PutFrameNumber(b, frames);
        b.push_back(static_cast<std::uint8_t>((kBlock - 1) >> 8));
        b.push_back(static_cast<std::uint8_t>((kBlock - 1) & 0xFF));
        b.push_back(Crc8(b, frameAt));
        for (unsigned c = 0; c < kChannels; ++c)
            b.insert(b.end(), {0x00, 0x10, static_cast<std::uint8_t>(c)}); // CONSTANT subframe
        const unsigned crc = Crc16(b, frameAt);
        b.push_back(static_cast<std::uint8_t>(crc >> 8));
        b.push_back(static_cast<std::uint8_t>(crc & 0xFF));
        ++frames;
    }
    const std::uint64_t total = std::uint64_t{frames} * kBlock;
    const std::uint64_t packed = (std::uint64_t{kRate} << 44) |
                                 (std::uint64_t{kChannels - 1} << 41) | (std::uint64_t{15} << 36) |
                                 total;
    for (int i = 0; i < 8; ++i)
        b[infoAt + 10 + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(packed >> (56 - 8 * i));
    return b;
}

std::vector<std::uint8_t> OggVorbisCutAfterIdentification() {
    const int fd = ::memfd_create("ogg-vorbis", MFD_CLOEXEC);
    if (fd < 0)
        return {};
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    if (SNDFILE* file = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE)) {
        std::vector<float> tone(4410);
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.3f * static_cast<float>(std::sin(static_cast<double>(i) * 0.1));
        sf_writef_float(file, tone.data(), static_cast<sf_count_t>(tone.size()));
        sf_close(file);
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(::lseek(fd, 0, SEEK_END)));
    const bool read =
        ::pread(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    // The first page: a 27-byte header, its segment table, then the segments.
    if (!read || bytes.size() < 27 || bytes[0] != 'O' || bytes[1] != 'g')
        return {};
    std::size_t end = 27 + bytes[26];
    for (std::size_t i = 0; i < bytes[26] && 27 + i < bytes.size(); ++i)
        end += bytes[27 + i];
    if (end > bytes.size())
        return {};
    bytes.resize(end);
    return bytes;
}

} // namespace hostile_files
