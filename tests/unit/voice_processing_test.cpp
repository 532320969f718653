// The recorded voice's processing: where the voice starts (and what is kept before it), when a
// recording counts as silent, the loudness it is brought to, and the meter's level.
#include "platform/sound/voice_processing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using pibo::sound::kVoiceRate;

constexpr double kPi = 3.14159265358979323846;

std::size_t Ms(double ms) {
    return static_cast<std::size_t>(ms * kVoiceRate / 1000.0);
}

// `leadMs` of noise at `noiseRms`, then `toneMs` of a 440 Hz tone of `amplitude` over the same
// noise.
std::vector<float> Recording(double leadMs, double noiseRms, double toneMs, double amplitude,
                             unsigned seed = 1) {
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, noiseRms > 0 ? noiseRms : 1e-12);
    std::vector<float> x(Ms(leadMs + toneMs));
    for (std::size_t i = 0; i < x.size(); ++i) {
        double v = noiseRms > 0 ? noise(random) : 0.0;
        if (i >= Ms(leadMs))
            v += amplitude *
                 std::sin(2 * kPi * 440.0 * static_cast<double>(i - Ms(leadMs)) / kVoiceRate);
        x[i] = static_cast<float>(v);
    }
    return x;
}

double RmsOf(const std::vector<double>& x, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += x[i] * x[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

struct OnsetCase {
    const char* name;
    double leadMs, noiseRms, amplitude;
};

TEST(VoiceTrim, KeepsUnderTwentyMillisecondsBeforeTheVoice) {
    const OnsetCase cases[] = {
        {"digital silence", 500, 0.0, 0.3},  {"quiet room", 1000, 0.0005, 0.05},
        {"noisy room", 800, 0.01, 0.5},      {"soft voice in a quiet room", 700, 0.0003, 0.02},
        {"long wait", 2500, 0.001, 0.3},     {"voice at once", 0, 0.001, 0.3},
        {"voice after 5 ms", 5, 0.001, 0.3},
    };
    for (const OnsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> x = Recording(c.leadMs, c.noiseRms, 400, c.amplitude);
        const std::vector<float> trimmed = pibo::sound::TrimLeadingSilence(x);
        ASSERT_FALSE(trimmed.empty());
        // Trimming only cuts from the front: the tone starts `lead` samples in.
        const std::size_t cut = x.size() - trimmed.size();
        const std::size_t onset = Ms(c.leadMs);
        ASSERT_LE(cut, onset);
        const double leadKeptMs = static_cast<double>(onset - cut) * 1000.0 / kVoiceRate;
        EXPECT_LT(leadKeptMs, 20.0);
        // The onset itself is kept, with a little before it when there was any.
        EXPECT_GE(leadKeptMs, std::min(c.leadMs, 5.0));
    }
}

TEST(VoiceTrim, ALoneClickBeforeTheVoiceIsNotItsStart) {
    std::vector<float> x = Recording(800, 0.0005, 400, 0.3);
    for (std::size_t i = Ms(100); i < Ms(102); ++i) // the mouse button that started it
        x[i] = (i % 2) ? 0.6f : -0.6f;
    const std::vector<float> trimmed = pibo::sound::TrimLeadingSilence(x);
    ASSERT_FALSE(trimmed.empty());
    const std::size_t cut = x.size() - trimmed.size();
    EXPECT_GT(cut, Ms(780));
}

TEST(VoiceTrim, NothingAboveTheNoiseIsSilence) {
    struct {
        const char* name;
        std::vector<float> x;
    } cases[] = {
        {"empty", {}},
        {"shorter than a window", std::vector<float>(20, 0.5f)},
        {"digital silence", std::vector<float>(Ms(3000), 0.0f)},
        {"steady noise", Recording(3000, 0.02, 0, 0.0)},
        {"hiss far below any voice", Recording(1000, 0.0002, 500, 0.001)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(pibo::sound::FindVoiceOnset(c.x).found);
        EXPECT_TRUE(pibo::sound::TrimLeadingSilence(c.x).empty());
        EXPECT_TRUE(pibo::sound::PrepareVoice(c.x).empty());
    }
}

TEST(VoiceLoudness, BroughtToTheShippedLettersWithoutClipping) {
    struct {
        const char* name;
        double amplitude;
    } cases[] = {
        {"far away", 0.006},
        {"whisper", 0.01},
        {"soft", 0.05},
        {"normal", 0.2},
        {"loud", 0.6},
        {"near clipping", 0.99},
        {"loud from the first moment", -0.6}, // no silence before it
    };
    const double targetDb = 20 * std::log10(pibo::sound::kVoiceTargetRms);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double lead = c.amplitude < 0 ? 0 : 300;
        const std::vector<short> out =
            pibo::sound::PrepareVoice(Recording(lead, 0.0002, 600, std::abs(c.amplitude)));
        ASSERT_FALSE(out.empty());
        std::vector<double> y(out.begin(), out.end());
        for (double& v : y)
            v /= 32767.0;
        double peak = 0;
        for (double v : y)
            peak = std::max(peak, std::abs(v));
        // The steady middle of the tone: its RMS is the voiced RMS.
        const double rmsDb = 20 * std::log10(RmsOf(y, Ms(50), Ms(450)));
        EXPECT_NEAR(rmsDb, targetDb, 1.0);
        EXPECT_LE(peak, pibo::sound::kVoicePeakCeiling + 1e-3);
    }
}

TEST(VoiceLoudness, APeakyVoiceIsHeldUnderTheCeilingNotClipped) {
    // A tone at the target's RMS plus short loud bursts: levelling to the RMS alone would push
    // the bursts past full scale.
    std::vector<float> x = Recording(200, 0.0002, 600, 0.1);
    for (std::size_t i = Ms(400); i < Ms(405); ++i)
        x[i] = (i % 2) ? 0.9f : -0.9f;
    const double gain = pibo::sound::LoudnessGain(x);
    EXPECT_LE(gain * 0.9, pibo::sound::kVoicePeakCeiling + 1e-6);
    const std::vector<short> out = pibo::sound::PrepareVoice(x);
    int clipped = 0;
    for (short v : out)
        clipped += (v >= 32767 || v <= -32767);
    EXPECT_EQ(clipped, 0);
}

TEST(VoiceLevel, PeakOfTheSamplesClampedToOne) {
    const struct {
        std::vector<float> x;
        float level;
    } cases[] = {
        {{}, 0.0f},      {{0.0f, 0.0f}, 0.0f},  {{0.1f, -0.5f, 0.25f}, 0.5f},
        {{-1.0f}, 1.0f}, {{1.7f, -0.2f}, 1.0f}, // a converter's overshoot
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(pibo::sound::PeakLevel(c.x.data(), c.x.size()), c.level);
}

} // namespace
