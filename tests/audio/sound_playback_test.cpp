// The sound service against the real PulseAudio server that scripts/test starts: what reaches the
// server's null sink is recorded from its monitor and analysed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/sound/sound.h"
#include "platform/sound/sound_service.h"
#include "tests/audio/audio_test_support.h"

using namespace pibo::sound;
using namespace audio_test;
using namespace signal_analysis;

namespace {

class SoundPlayback : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("PULSE_SERVER"))
            GTEST_SKIP() << "needs the PulseAudio server that scripts/test starts";
        ShutdownSoundService();
        ASSERT_TRUE(m_recorder.Start());
        ASSERT_TRUE(m_recorder.WaitForSeconds(2.0)) << "the sink's monitor records nothing";
    }
    void TearDown() override { ShutdownSoundService(); }

    // Waits until `seconds` of recording have arrived from `start` on: it is alive, and holds
    // everything asked for.
    bool WaitForRecording(std::size_t start, double seconds) {
        return m_recorder.WaitForSeconds(static_cast<double>(start) / MonitorRecorder::kRate +
                                         seconds);
    }

    void Play(const std::string& path, DWORD flags = SND_FILENAME | SND_ASYNC) {
        PlaySoundA(path.c_str(), nullptr, flags);
    }

    SoundTestFolder m_folder;
    MonitorRecorder m_recorder;
};

// A 48 kHz tone of amplitude 0.15 raised by 0.35, so that it never comes near zero: cut dead
// anywhere, it drops by 0.2 or more from one sample to the next.
std::vector<std::uint8_t> RaisedToneWav(double frequency, double seconds) {
    constexpr double kPi = 3.14159265358979323846, kRate = 48000.0, kRamp = 0.005 * kRate;
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<std::uint8_t> data;
    for (std::size_t i = 0; i < frames; ++i) {
        const double ramp = std::min(
            {1.0, static_cast<double>(i) / kRamp, static_cast<double>(frames - 1 - i) / kRamp});
        const double t = static_cast<double>(i) / kRate;
        const double v = ramp * (0.35 + 0.15 * std::sin(2.0 * kPi * frequency * t));
        const auto sample = static_cast<std::int16_t>(std::lround(v * 32767.0));
        data.push_back(static_cast<std::uint8_t>(sample & 0xff));
        data.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xff));
    }
    WavHeader header;
    header.sampleRate = 48000;
    return MakeWavBytes(header, data);
}

// The streams open on the server the tests use.
int ServerStreams() {
    FILE* pactl = ::popen("pactl list short sink-inputs 2>/dev/null", "r");
    if (!pactl)
        return -1;
    int lines = 0;
    for (int c; (c = std::fgetc(pactl)) != EOF;)
        lines += c == '\n';
    return ::pclose(pactl) == 0 ? lines : -1;
}

std::string Describe(const std::vector<Heard>& heard) {
    std::string text = "heard:";
    for (const Heard& h : heard)
        text += " " + std::to_string(static_cast<int>(h.frequency)) + " Hz for " +
                std::to_string(static_cast<int>(h.seconds * 1000)) + " ms;";
    return text;
}

} // namespace

// Each encoding, at its own rate and channel count, is heard at its own pitch and length.
TEST_F(SoundPlayback, EveryEncodingIsHeardAtItsPitch) {
    UsePrivateTheme(m_folder, true);
    struct Case {
        WavEncoding encoding;
        int rate, channels;
    } const cases[] = {
        {WavEncoding::PcmU8, 11025, 1},    {WavEncoding::Pcm16, 44100, 2},
        {WavEncoding::Pcm24, 96000, 2},    {WavEncoding::Pcm32, 48000, 1},
        {WavEncoding::Float32, 22050, 2},  {WavEncoding::Float64, 32000, 1},
        {WavEncoding::MuLaw, 8000, 1},     {WavEncoding::ALaw, 8000, 2},
        {WavEncoding::ImaAdpcm, 22050, 2}, {WavEncoding::MsAdpcm, 44100, 1},
        {WavEncoding::Gsm610, 8000, 1},
    };
    std::vector<double> pitches;
    for (const Case& c : cases) {
        const double pitch = 400.0 + 150.0 * static_cast<double>(pitches.size());
        const std::string path = m_folder / (std::string(WavEncodingName(c.encoding)) + ".wav");
        ASSERT_TRUE(WriteToneWav(path, c.encoding, {pitch, 0.25, c.rate, c.channels, 0.5}));
        pitches.push_back(pitch);
    }
    const std::size_t start = m_recorder.Mark();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Play(m_folder / (std::string(WavEncodingName(cases[i].encoding)) + ".wav"));
        Sleep(450);
    }
    ASSERT_TRUE(WaitForRecording(start, 0.45 * static_cast<double>(std::size(cases)) + 0.3));
    const std::vector<double> x = m_recorder.Samples();
    const std::vector<Heard> heard = SoundsHeard(x, start, 0.35);
    ASSERT_EQ(heard.size(), std::size(cases)) << Describe(heard);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(WavEncodingName(cases[i].encoding));
        const Heard& h = heard[i];
        // The test pitches lie 150 Hz apart; a file played at a wrong rate is off by far more
        // than the 2% that gaps in the stream of a heavily loaded machine can move a peak.
        EXPECT_NEAR(h.frequency, pitches[i], pitches[i] * 0.02);
        // Not shorter than the tone; longer only by GSM's padding to whole blocks, or by such
        // gaps.
        EXPECT_GT(h.seconds, 0.23);
        EXPECT_LT(h.seconds, 0.42);
    }
}

// A newer request cuts the older sound off as it starts: the old tone plays until the new one
// begins, fades out there instead of stopping dead (no click), is never heard together with the
// new one, and does not come back after it.
TEST_F(SoundPlayback, NewerRequestCutsOffTheOlderSound) {
    UsePrivateTheme(m_folder, true);
    constexpr double kOld = 600.0, kNew = 1000.0;
    ASSERT_TRUE(WriteBytes(m_folder / "old.wav", RaisedToneWav(kOld, 2.0)));
    ASSERT_TRUE(WriteToneWav(m_folder / "new.wav", WavEncoding::Pcm16, {kNew, 0.3, 44100, 1, 0.5}));
    const std::size_t start = m_recorder.Mark();
    Play(m_folder / "old.wav");
    Sleep(500);
    Play(m_folder / "new.wav");
    // The older sound would run on to 2 s: everything up to there must have been recorded.
    ASSERT_TRUE(WaitForRecording(start, 2.6)) << "the recording stopped";
    const std::vector<double> x = m_recorder.Samples();

    const std::size_t rate = MonitorRecorder::kRate, window = rate / 100; // 10 ms
    auto old = [&](std::size_t at) { return ToneAmplitude(x, at, at + window, kOld, rate); };
    auto young = [&](std::size_t at) { return ToneAmplitude(x, at, at + window, kNew, rate); };
    std::size_t oldOnset = x.size(), newOnset = x.size();
    for (std::size_t at = start; at + window < x.size() && newOnset == x.size(); at += window / 4) {
        if (oldOnset == x.size() && old(at) > 0.1)
            oldOnset = at;
        if (young(at) > 0.25)
            newOnset = at;
    }
    ASSERT_LT(oldOnset, x.size()) << "the older sound was never heard";
    ASSERT_LT(newOnset, x.size()) << "the newer sound was never heard";
    // The older sound played up to the newer one, whenever the request reached the worker.
    EXPECT_LT(oldOnset + 2 * window, newOnset);
    EXPECT_GT(old(newOnset - 2 * window), 0.1);
    // The cut fades over a few milliseconds: no step between two samples there is steeper than
    // the tones' own (a half-scale 1 kHz sine moves by at most 0.065 a sample at 48 kHz), where
    // cutting the raised older tone dead drops by at least 0.2.
    double steepest = 0.0;
    for (std::size_t i = newOnset - 2 * window; i < newOnset + 2 * window && i < x.size(); ++i)
        steepest = std::max(steepest, std::abs(x[i] - x[i - 1]));
    EXPECT_LT(steepest, 0.1) << "the older sound was cut with a click";
    // From just after the newer onset on, the older tone is gone for good: for the 1.5 s the
    // rest of it would have played, all of which the recording holds.
    const std::size_t until = newOnset + rate * 3 / 2;
    ASSERT_GE(x.size(), until) << "the recording ends before the older sound would have";
    for (std::size_t at = newOnset + window; at + window <= until; at += window / 2)
        ASSERT_LT(old(at), 0.02) << "older tone heard " << (at - newOnset) * 1000 / rate
                                 << " ms after the newer one started";
    const Heard h = Listen(x, newOnset, until);
    EXPECT_GT(h.seconds, 0.28);
    EXPECT_LT(h.seconds, 0.42);
    EXPECT_LT(Rms(x, newOnset + rate / 2, until), 0.002);
}

// How far the file at `path` has been read through a descriptor of this process that has it open;
// nothing when none has.
std::optional<long long> ReadPosition(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd", ec)) {
        if (fs::read_symlink(fd.path(), ec) != path)
            continue;
        std::ifstream info("/proc/self/fdinfo/" + fd.path().filename().string());
        std::string key;
        long long pos = 0;
        if (info >> key >> pos && key == "pos:")
            return pos;
    }
    return std::nullopt;
}

// A request made while an older file is still being decoded abandons that decoding: the older
// file is read little further and closed, it is never heard, and the newer sound is. The older
// file is five minutes at 44.1 kHz, the longest sound that plays, which takes the worker long to
// convert; read to its end, it would be heard.
TEST_F(SoundPlayback, ANewerRequestAbandonsADecodeInProgress) {
    UsePrivateTheme(m_folder, true);
    constexpr double kOld = 600.0, kNew = 1000.0;
    const std::filesystem::path old = std::filesystem::path(m_folder / "long.wav");
    ASSERT_TRUE(WriteToneWav(old.string(), WavEncoding::Pcm16, {kOld, 300.0, 44100, 2, 0.5}));
    ASSERT_TRUE(WriteToneWav(m_folder / "new.wav", WavEncoding::Pcm16, {kNew, 0.3, 44100, 1, 0.5}));
    const long long size = static_cast<long long>(std::filesystem::file_size(old));

    const std::size_t start = m_recorder.Mark();
    Play(old.string());
    std::optional<long long> at;
    for (int i = 0; i < 20000 && !(at && *at > 0); ++i) {
        Sleep(1);
        at = ReadPosition(old);
    }
    ASSERT_TRUE(at && *at > 0) << "the older file was never read";
    ASSERT_LT(*at, size / 2) << "the decoding was too far along to show anything";
    Play(m_folder / "new.wav");
    const long long posted = *at;
    long long furthest = posted;
    for (int i = 0; i < 30000 && (at = ReadPosition(old)); ++i) {
        furthest = std::max(furthest, *at);
        Sleep(1);
    }
    EXPECT_FALSE(at.has_value()) << "the older file is still open";
    EXPECT_LT(furthest - posted, size / 10)
        << "the older file was read on to " << furthest << " of " << size << " bytes";

    ASSERT_TRUE(WaitForRecording(start, 1.0));
    const std::size_t end = m_recorder.Mark();
    ASSERT_TRUE(WaitForRecording(end, 1.0));
    const std::vector<Heard> heard = SoundsHeard(m_recorder.Samples(), start, 0.3);
    ASSERT_EQ(heard.size(), 1u) << Describe(heard);
    EXPECT_NEAR(heard[0].frequency, kNew, 20.0);
}

// A missing file, a folder (what a key without a sound asks for) and a file that does not decode
// give the default sound; MessageBeep gives the exclamation; SND_NODEFAULT gives nothing; a name
// that matches only without regard to case finds its file.
TEST_F(SoundPlayback, FilesThatCannotPlayGiveTheDefaultSound) {
    UsePrivateTheme(m_folder, true);
    const std::string sounds = m_folder / "sounds";
    std::filesystem::create_directories(sounds);
    ASSERT_TRUE(WriteBytes(sounds + "/broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3}));
    ASSERT_TRUE(WriteToneWav(sounds + "/a.wav", WavEncoding::Pcm16, {700.0, 0.25, 22050, 1, 0.5}));

    struct Case {
        const char* what;
        std::function<void()> request;
        double pitch; // 0: silence
    } const cases[] = {
        {"missing file", [&] { Play(sounds + "/takeoff.wav"); }, kDefaultPitch},
        {"sound folder", [&] { Play(sounds + "/"); }, kDefaultPitch},
        {"missing folder", [&] { Play(m_folder / "nosounds/A.wav"); }, kDefaultPitch},
        {"undecodable file", [&] { Play(sounds + "/broken.wav"); }, kDefaultPitch},
        {"exclamation beep", [] { MessageBeep(MB_ICONEXCLAMATION); }, kExclamationPitch},
        {"missing, no default",
         [&] { Play(sounds + "/takeoff.wav", SND_FILENAME | SND_ASYNC | SND_NODEFAULT); }, 0.0},
        {"other letter case", [&] { Play(sounds + "/A.wav"); }, 700.0},
    };
    const std::size_t start = m_recorder.Mark();
    std::vector<const Case*> audible;
    for (const Case& c : cases) {
        c.request();
        Sleep(450);
        if (c.pitch != 0.0)
            audible.push_back(&c);
    }
    ASSERT_TRUE(WaitForRecording(start, 0.45 * static_cast<double>(std::size(cases)) + 0.3));
    // The silent case lies between sounds that are heard: the recording was alive over it.
    const std::vector<double> x = m_recorder.Samples();
    const std::vector<Heard> heard = SoundsHeard(x, start, 0.35);
    ASSERT_EQ(heard.size(), audible.size()) << Describe(heard);
    for (std::size_t i = 0; i < audible.size(); ++i) {
        SCOPED_TRACE(audible[i]->what);
        EXPECT_NEAR(heard[i].frequency, audible[i]->pitch, audible[i]->pitch * 0.02);
    }
}

// Without a sound theme the built-in chime plays for a missing file, and the beep's chime for the
// exclamation: both are heard, short.
TEST_F(SoundPlayback, WithoutAThemeTheBuiltInChimesPlay) {
    UsePrivateTheme(m_folder, false);
    const std::size_t start = m_recorder.Mark();
    Play(m_folder / "missing.wav");
    Sleep(600);
    MessageBeep(MB_ICONEXCLAMATION);
    Sleep(600);
    ASSERT_TRUE(WaitForRecording(start, 1.2));
    const std::vector<Heard> heard = SoundsHeard(m_recorder.Samples(), start, 0.5);
    ASSERT_EQ(heard.size(), 2u) << Describe(heard);
    for (const Heard& h : heard) {
        EXPECT_GT(h.seconds, 0.1);
        EXPECT_LT(h.seconds, 0.5);
    }
}

// Once nothing has played for a while the device closes, so that an idle program holds no stream
// on the server; the next sound opens it again and is heard. How soon it closes, and what the
// reopening costs the next sound, are measured in bench/sound_bench.
TEST_F(SoundPlayback, TheIdleDeviceClosesAndTheNextSoundStillPlays) {
    UsePrivateTheme(m_folder, true);
    ASSERT_TRUE(WriteToneWav(m_folder / "a.wav", WavEncoding::Pcm16, {700.0, 0.2, 44100, 1, 0.5}));
    ASSERT_TRUE(WriteToneWav(m_folder / "b.wav", WavEncoding::Pcm16, {900.0, 0.2, 44100, 1, 0.5}));
    const int before = ServerStreams(); // the recorder's own
    ASSERT_GE(before, 0) << "pactl cannot reach the server";
    Play(m_folder / "a.wav");
    auto streamsBecome = [&](int wanted) {
        for (int i = 0; i < 100; ++i) {
            if (ServerStreams() == wanted)
                return true;
            Sleep(50);
        }
        return false;
    };
    ASSERT_TRUE(streamsBecome(before + 1)) << "the sound opened no stream";
    ASSERT_TRUE(streamsBecome(before)) << "the idle device was not closed";
    const std::size_t start = m_recorder.Mark();
    Play(m_folder / "b.wav");
    ASSERT_TRUE(WaitForRecording(start, 0.8));
    const std::vector<Heard> heard = SoundsHeard(m_recorder.Samples(), start, 0.3);
    ASSERT_EQ(heard.size(), 1u) << Describe(heard);
    EXPECT_NEAR(heard[0].frequency, 900.0, 18.0);
}
