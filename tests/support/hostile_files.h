// Small files made as an attacker would, to make each load expensive rather than to crash the
// reader: a few bytes that declare a huge picture or hours of sound. Used by the unit tests, the
// benchmarks and as fuzzing seeds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hostile_files {

// A bitmap file of `fileBytes` bytes declaring 16384 by 16384 pixels of RLE8 (bitCount 8) or RLE4
// (bitCount 4) whose compressed data hold only the end mark, padded with zeros.
std::vector<std::uint8_t> RleBomb(int bitCount, std::size_t fileBytes = 1024);

// A FLAC file of about `fileBytes` bytes at 768 kHz with 8 channels: frames of 65535 samples,
// every channel a constant, so that each frame of 36 bytes decodes to half a megabyte of samples.
std::vector<std::uint8_t> ConstantFlacBomb(std::size_t fileBytes = 64 * 1024);

// An Ogg Vorbis stream cut after its first page, which holds the identification header only.
// Empty when libsndfile cannot write Ogg Vorbis.
std::vector<std::uint8_t> OggVorbisCutAfterIdentification();

} // namespace hostile_files
