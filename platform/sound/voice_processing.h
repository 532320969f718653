// What is done to a recorded voice before it is saved, as pure functions on mono float samples
// (-1..1) at kVoiceRate: the meter's level, where the voice begins, and the gain that makes it as
// loud as the shipped letters.
#pragma once

#include <cstddef>
#include <vector>

namespace pibo::sound {

// The shipped sounds' rate and channel count; a recording is made and saved in the same.
inline constexpr int kVoiceRate = 48000;

// The shipped letters and digits measure -16.7 dBFS on average by VoicedRms below (English set,
// A-Z and 0-9; the other languages' sets are within 1 dB), with peaks near -4 dBFS. A recording
// is brought to the same RMS over its own voiced part, but never so far that its peak would pass
// kVoicePeakCeiling, so that loud speech is not clipped. A voice under -50 dBFS counts as silence
// (see FindVoiceOnset), which bounds the gain at about +33 dB.
inline constexpr double kVoiceTargetRms = 0.146;  // -16.7 dBFS
inline constexpr double kVoicePeakCeiling = 0.89; // -1 dBFS

// Peak magnitude of `count` samples, 0..1 (clamped).
float PeakLevel(const float* samples, std::size_t count);

// Where the voice starts, found in 1 ms windows: a window counts as loud when its RMS stands
// clearly above the recording's noise floor (its quietest tenth) and is no more than 30 dB below
// the loudest window; the voice starts with the first loudness that lasts (a lone click does not),
// taken back over the attack just before it. A recording with no quiet tenth (a voice from its
// first moment) counts from -30 dBFS on. `found` is false when nothing stands out: a silent
// recording, or only steady noise.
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
std::vector<float> TrimLeadingSilence(const std::vector<float>& x, const VoiceOnset& onset);

// RMS over the 10 ms windows that reach the onset threshold; 0 when there are none.
double VoicedRms(const std::vector<float>& x);
double VoicedRms(const std::vector<float>& x, const VoiceOnset& onset);

// The gain that brings the voiced RMS to kVoiceTargetRms, within the peak ceiling (of the part
// from the onset on). 1 for an empty or silent recording. The overloads take an onset found on
// the whole recording, so that a trimmed voice is measured against the same noise floor.
double LoudnessGain(const std::vector<float>& x);
double LoudnessGain(const std::vector<float>& x, const VoiceOnset& onset);

// Trims, levels and converts to 16-bit samples: what is written. Empty when no voice was found.
std::vector<short> PrepareVoice(const std::vector<float>& recorded);

} // namespace pibo::sound
