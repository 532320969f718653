#include "platform/sound/voice_processing.h"

#include <algorithm>
#include <cmath>

namespace pibo::sound {

namespace {

constexpr std::size_t kOnsetWindow = kVoiceRate / 1000;    // 1 ms
constexpr std::size_t kLevelWindow = kVoiceRate / 100;     // 10 ms
constexpr std::size_t kKeepBeforeOnset = kVoiceRate / 100; // 10 ms
constexpr std::size_t kFadeOut = kVoiceRate / 200;         // 5 ms
// A window must be this many times the noise floor's RMS (+12 dB) to count as voice ...
constexpr double kAboveFloor = 4.0;
// ... and no more than 30 dB below the loudest window, so that breath and clicks before a loud
// word do not count as its start.
constexpr double kBelowLoudest = 0.0316;
// In 1 ms windows: how long loudness must last to be a voice, and the longest quiet gap inside a
// word's attack.
constexpr std::size_t kSustain = 20;
constexpr std::size_t kAttackGap = 30;
// A recording without a quiet tenth counts as a voice from -30 dBFS on; its start is where it
// first comes within 20 dB of its loudest.
constexpr double kCloseVoice = 0.0316;
constexpr double kBelowLoudestAlone = 0.1;
// Below this (-50 dBFS) there is no voice at all, however quiet the room.
constexpr double kQuietest = 0.00316;

double WindowRms(const std::vector<float>& x, std::size_t begin, std::size_t end) {
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i)
        sum += static_cast<double>(x[i]) * x[i];
    return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0.0;
}

} // namespace

float PeakLevel(const float* samples, std::size_t count) {
    float peak = 0.0f;
    for (std::size_t i = 0; i < count; ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    return std::min(peak, 1.0f);
}

VoiceOnset FindVoiceOnset(const std::vector<float>& x) {
    VoiceOnset onset;
    const std::size_t windows = x.size() / kOnsetWindow;
    if (windows == 0)
        return onset;
    std::vector<double> rms(windows);
    for (std::size_t w = 0; w < windows; ++w)
        rms[w] = WindowRms(x, w * kOnsetWindow, (w + 1) * kOnsetWindow);
    std::vector<double> sorted = rms;
    const auto tenth = sorted.begin() + static_cast<std::ptrdiff_t>(windows / 10);
    std::nth_element(sorted.begin(), tenth, sorted.end());
    const double floor = *tenth;
    onset.loudestRms = *std::max_element(rms.begin(), rms.end());
    onset.threshold = std::max({floor * kAboveFloor, onset.loudestRms * kBelowLoudest, kQuietest});
    // Nothing stands above the quietest tenth: steady noise, or a voice from the first moment
    // nearly to the last. A sound as loud as a voice close to the microphone is taken for one.
    if (onset.loudestRms < onset.threshold && onset.loudestRms >= kCloseVoice)
        onset.threshold = std::max(onset.loudestRms * kBelowLoudestAlone, kQuietest);
    if (onset.loudestRms < onset.threshold)
        return onset;
    // The voice starts where loudness lasts: at least half of the next 20 ms loud. A click
    // alone (the mouse button that started the recording) does not.
    const auto loud = [&](std::size_t w) { return rms[w] >= onset.threshold; };
    for (std::size_t w = 0; w < windows; ++w) {
        if (!loud(w))
            continue;
        std::size_t count = 0;
        const std::size_t end = std::min(windows, w + kSustain);
        for (std::size_t v = w; v < end; ++v)
            count += loud(v);
        if (count * 2 < kSustain)
            continue;
        // Back over the attack before it (a "p" or "t" bursts before its vowel), as long as no
        // gap is longer than a stop consonant's.
        std::size_t start = w, gap = 0;
        for (std::size_t v = w; v-- > 0 && gap <= kAttackGap;) {
            if (loud(v)) {
                start = v;
                gap = 0;
            } else {
                ++gap;
            }
        }
        onset.found = true;
        onset.sample = start * kOnsetWindow;
        break;
    }
    return onset;
}

std::vector<float> TrimLeadingSilence(const std::vector<float>& x, const VoiceOnset& onset) {
    if (!onset.found)
        return {};
    const std::size_t from = onset.sample > kKeepBeforeOnset ? onset.sample - kKeepBeforeOnset : 0;
    std::vector<float> out(x.begin() + static_cast<std::ptrdiff_t>(from), x.end());
    const std::size_t fade = std::min(kFadeOut, out.size());
    for (std::size_t i = 0; i < fade; ++i)
        out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    return out;
}

std::vector<float> TrimLeadingSilence(const std::vector<float>& x) {
    return TrimLeadingSilence(x, FindVoiceOnset(x));
}

double VoicedRms(const std::vector<float>& x, const VoiceOnset& onset) {
    if (!onset.found)
        return 0.0;
    double sum = 0.0;
    std::size_t count = 0;
    for (std::size_t at = 0; at + kLevelWindow <= x.size(); at += kLevelWindow) {
        const double rms = WindowRms(x, at, at + kLevelWindow);
        if (rms >= onset.threshold) {
            sum += rms * rms * kLevelWindow;
            count += kLevelWindow;
        }
    }
    if (count == 0) // a voice shorter than one level window: measure it as a whole
        return WindowRms(x, onset.sample, x.size());
    return std::sqrt(sum / static_cast<double>(count));
}

double LoudnessGain(const std::vector<float>& x, const VoiceOnset& onset) {
    const double voiced = VoicedRms(x, onset);
    if (voiced <= 0.0)
        return 1.0;
    // The peak of what is kept: a click before the voice does not hold it down.
    const std::size_t from = std::min(onset.sample, x.size());
    const double peak = PeakLevel(x.data() + from, x.size() - from);
    double gain = kVoiceTargetRms / voiced;
    if (peak > 0.0)
        gain = std::min(gain, kVoicePeakCeiling / peak);
    return gain;
}

double VoicedRms(const std::vector<float>& x) {
    return VoicedRms(x, FindVoiceOnset(x));
}

double LoudnessGain(const std::vector<float>& x) {
    return LoudnessGain(x, FindVoiceOnset(x));
}

std::vector<short> PrepareVoice(const std::vector<float>& recorded) {
    // The noise floor, the threshold and the loudness are measured on the whole recording, the
    // silence before the voice included.
    const VoiceOnset onset = FindVoiceOnset(recorded);
    const std::vector<float> voice = TrimLeadingSilence(recorded, onset);
    if (voice.empty())
        return {};
    const double gain = LoudnessGain(recorded, onset);
    std::vector<short> out(voice.size());
    for (std::size_t i = 0; i < voice.size(); ++i) {
        const double v = std::clamp(voice[i] * gain, -1.0, 1.0);
        out[i] = static_cast<short>(std::lround(v * 32767.0));
    }
    return out;
}

} // namespace pibo::sound
