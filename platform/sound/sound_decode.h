// The decode step of the sound service: a file path in, the sound in the service's output format
// out, or nothing when the path names no regular file, a file in a format the service does not
// play (sound_format.h), or a file that cannot be decoded. It touches neither the audio device nor
// any shared state, so it can run on any thread and be fed any bytes.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/sound/sound_pcm.h"

namespace pibo::sound {

struct SoundDecodeOptions {
    // Frames of output kept at most; the rest of a longer sound is dropped unread.
    std::size_t maxFrames = kMaxSoundFrames;
    // Samples of input (frames times channels) read at most. The frame limit alone bounds the
    // output, not the work: a few bytes of constant FLAC frames at a high rate with many channels
    // decode to millions of samples for each frame kept. By default no more is read than the
    // output can hold, so five minutes of 48 kHz stereo play whole, a 96 kHz stereo file two and a
    // half, and a file of higher rates or more channels proportionally less.
    std::size_t maxInputSamples = kMaxSoundFrames * kSoundChannels;
    // Asked between blocks; returning true abandons the decode (the result is then nothing).
    std::function<bool()> cancelled;
};

std::optional<SoundPcm> DecodeSoundFile(const std::string& path,
                                        const SoundDecodeOptions& options = {});

} // namespace pibo::sound
