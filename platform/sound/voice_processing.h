// What is done to a recorded voice before it is saved, as pure functions on mono float samples
// (-1..1) at kVoiceRate: the meter's level, where the voice begins, and the gain that makes it as
// loud as the shipped letters.
#pragma once

#include <cstddef>
#include <vector>

namespace pibo::sound {

// The shipped sounds' rate and channel count; a recording is made and saved in the same.
inline constexpr int kVoiceRate = 48000;

// The shipped letters and digits measure about -17.5 dBFS RMS over their voiced part with peaks
// near -4 dBFS (English set, measured over A-Z and 0-9). A recording is brought to the same RMS
// over its own voiced part, but never so far that its peak would pass kVoicePeakCeiling, so that
// loud speech is not clipped; and never by more than kVoiceMaxGain, so that a far-away voice does
// not turn into mostly hiss.
inline constexpr double kVoiceTargetRms = 0.133;  // -17.5 dBFS
inline constexpr double kVoicePeakCeiling = 0.89; // -1 dBFS
inline constexpr double kVoiceMaxGain = 60.0;     // +35.6 dB

// Peak magnitude of `count` samples, 0..1 (clamped).
float PeakLevel(const float* samples, std::size_t count);

// Where the voice starts, found in 1 ms windows: the first window whose RMS stands clearly above
// the recording's noise floor (its quietest tenth) and is no more than 30 dB below the loudest
// window. `found` is false when nothing stands out: a silent recording, or only steady noise.
struct VoiceOnset {
    bool found = false;
    std::size_t sample = 0;  // first sample of the first loud window
    double threshold = 0.0;  // the RMS a window had to reach
    double loudestRms = 0.0; // of the loudest window
};
VoiceOnset FindVoiceOnset(const std::vector<float>& x);

// The samples from 10 ms before the onset on (the consonant's attack lives just before the
// loud part), with a 5 ms fade-out at the end, which may have been cut mid-word by the limit.
// Empty when no voice was found.
std::vector<float> TrimLeadingSilence(const std::vector<float>& x);

// RMS over the 10 ms windows that reach the onset threshold; 0 when there are none.
double VoicedRms(const std::vector<float>& x);

// The gain that brings the voiced RMS to kVoiceTargetRms, within the peak ceiling and the
// largest gain. 1 for an empty or silent recording.
double LoudnessGain(const std::vector<float>& x);

// Trims, levels and converts to 16-bit samples: what is written. Empty when no voice was found.
std::vector<short> PrepareVoice(const std::vector<float>& recorded);

} // namespace pibo::sound
