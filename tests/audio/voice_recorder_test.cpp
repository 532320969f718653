// The voice recorder against a PulseAudio server of the test's own whose default source is a
// virtual microphone: a null sink "mic" whose monitor is remapped into an ordinary source, so
// that what the test plays into "mic" is what the microphone hears. A known tone after a known
// silence goes in; the saved file must hold that tone, start within 20 ms of it, and be as loud
// as the shipped letters.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/voice_processing.h"
#include "platform/sound/voice_recorder.h"
#include "tests/audio/private_pulse_server.h"
#include "tests/audio/signal_analysis.h"
#include "tests/support/file_size_limit.h"
#include "tests/unit/sound_test_folder.h"

namespace {

using pibo::sound::VoiceProblem;
using pibo::sound::VoiceRecorder;

constexpr double kTone = 660.0;

bool RunCommand(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

struct Decoded {
    int rate = 0, channels = 0, format = 0;
    std::vector<double> samples;
};

Decoded Decode(const std::string& path) {
    Decoded d;
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f)
        return d;
    d.rate = info.samplerate;
    d.channels = info.channels;
    d.format = info.format;
    d.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    sf_read_double(f, d.samples.data(), static_cast<sf_count_t>(d.samples.size()));
    sf_close(f);
    return d;
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteSpeech(const std::string& path) {
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    std::vector<double> x(48000 * 13 / 10, 0.0);
    for (std::size_t i = 0; i < 48000 * 7 / 10; ++i) {
        const double t = static_cast<double>(i) / 48000;
        x[48000 * 6 / 10 + i] = 0.05 * std::sin(2 * 3.14159265358979 * kTone * t);
    }
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f)
        return false;
    const bool written = sf_write_double(f, x.data(), static_cast<sf_count_t>(x.size())) ==
                         static_cast<sf_count_t>(x.size());
    return sf_close(f) == 0 && written;
}

void Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

class VoiceRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.Start());
        const std::string pactl = "pactl --server=" + m_server.Address() + " ";
        ASSERT_TRUE(RunCommand(pactl + "load-module module-null-sink sink_name=mic rate=48000 "
                                       "channels=1 format=s16le"));
        ASSERT_TRUE(RunCommand(pactl + "load-module module-remap-source master=mic.monitor "
                                       "source_name=virtual_mic"));
        ASSERT_TRUE(RunCommand(pactl + "set-default-source virtual_mic"));
        ::setenv("PULSE_SERVER", m_server.Address().c_str(), 1);
        ::setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
        // The microphone hears this: 600 ms of silence, then 700 ms of the tone. The silence is
        // in the file, since the virtual microphone hands over nothing while nothing plays.
        ASSERT_TRUE(WriteSpeech(m_folder / "tone.wav"));
    }
    void TearDown() override {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("PULSE_SERVER");
    }

    // Plays the silence and the tone into the microphone after `silenceMs`.
    void SpeakAfter(int silenceMs) {
        Sleep(silenceMs);
        ASSERT_TRUE(RunCommand("paplay --server=" + m_server.Address() + " --device=mic " +
                               (m_folder / "tone.wav")));
    }

    // Waits until the recording has reached its limit. The virtual microphone hands its sound
    // over in blocks, up to about half a second late, so the test waits for the samples rather
    // than for a time.
    static void WaitForTheLimit(VoiceRecorder& recorder, float* loudest = nullptr) {
        for (int i = 0; i < 500 && recorder.IsRecording(); ++i) {
            if (loudest)
                *loudest = std::max(*loudest, recorder.Level());
            Sleep(20);
        }
        ASSERT_FALSE(recorder.IsRecording()) << "still recording after 10 s";
    }

    // A recording of the silence and the tone, to its limit of 1.5 s.
    void RecordTheTone(VoiceRecorder& recorder) {
        std::string error;
        ASSERT_TRUE(recorder.Start(&error, 1.5)) << error;
        SpeakAfter(100);
        WaitForTheLimit(recorder);
        recorder.Stop();
    }

    SoundTestFolder m_folder;
    PrivatePulseServer m_server{m_folder.path()};
};

TEST_F(VoiceRecorderTest, SavesTheToneTrimmedAndLevelled) {
    VoiceRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Start(&error, 2.0)) << error;
    EXPECT_TRUE(recorder.IsRecording());
    float loudest = 0.0f;
    std::thread speaker([&] { SpeakAfter(100); });
    WaitForTheLimit(recorder, &loudest);
    speaker.join();
    recorder.Stop();
    EXPECT_FALSE(recorder.IsRecording());
    // The meter moved with the tone (amplitude 0.05: a voice further away, made louder below).
    EXPECT_GT(loudest, 0.03f);
    EXPECT_LT(loudest, 0.07f);

    // The recording holds the silence before the tone: what is trimmed below was there.
    {
        const std::vector<float> raw = recorder.Recorded();
        const std::vector<double> x(raw.begin(), raw.end());
        EXPECT_GT(signal_analysis::Onset(x, 0, 0.05), 48000u * 300 / 1000);
    }
    const std::string path = m_folder / "A.wav";
    ASSERT_TRUE(recorder.SaveWav(path, &error)) << error;
    EXPECT_EQ(recorder.Problem(), VoiceProblem::None);
    const Decoded d = Decode(path);
    ASSERT_EQ(d.rate, 48000);
    ASSERT_EQ(d.channels, 1);
    EXPECT_EQ(d.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    ASSERT_GT(d.samples.size(), 48000u / 2);

    using namespace signal_analysis;
    const std::size_t onset = Onset(d.samples, 0, 0.05);
    ASSERT_LT(onset, d.samples.size()) << "no tone in the saved file";
    EXPECT_LT(onset, 48000u * 20 / 1000)
        << "lead silence of " << static_cast<double>(onset) / 48.0 << " ms";
    EXPECT_NEAR(PeakFrequency(d.samples, onset, onset + 48000 / 4, 48000), kTone, 5.0);
    // As loud as the shipped letters: the steady middle of the tone at the target RMS.
    const double rmsDb = 20 * std::log10(Rms(d.samples, onset + 4800, onset + 4800 * 5));
    EXPECT_NEAR(rmsDb, 20 * std::log10(pibo::sound::kVoiceTargetRms), 1.5);
    double peak = 0;
    for (double v : d.samples)
        peak = std::max(peak, std::abs(v));
    EXPECT_LE(peak, pibo::sound::kVoicePeakCeiling + 0.01);
    // Nothing else in the folder: no temporary file left.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(m_folder.path()))
        ++entries;
    EXPECT_EQ(entries, 5u); // tone.wav, A.wav, the server's runtime/, home/ and pulse.log
}

TEST_F(VoiceRecorderTest, StopsByItselfAtTheLimit) {
    VoiceRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Start(&error, 0.5)) << error;
    WaitForTheLimit(recorder);
    // Saved without a Stop(): the limit stopped it. (Nothing was played: it is silent.)
    EXPECT_FALSE(recorder.SaveWav(m_folder / "A.wav", &error));
    EXPECT_EQ(recorder.Problem(), VoiceProblem::Silent);
    EXPECT_EQ(recorder.Recorded().size(), 48000u / 2);
    EXPECT_EQ(recorder.Level(), 0.0f);
}

TEST_F(VoiceRecorderTest, BadInputGetsOneSentenceAndTouchesNothing) {
    const std::string path = m_folder / "A.wav";
    std::ofstream(path) << "the old recording";
    std::string error;
    {
        SCOPED_TRACE("silence");
        VoiceRecorder recorder;
        ASSERT_TRUE(recorder.Start(&error, 0.6)) << error;
        WaitForTheLimit(recorder);
        recorder.Stop();
        EXPECT_FALSE(recorder.SaveWav(path, &error));
        EXPECT_EQ(recorder.Problem(), VoiceProblem::Silent);
        EXPECT_EQ(error, pibo::sound::VoiceProblemSentence(VoiceProblem::Silent));
    }
    {
        SCOPED_TRACE("saved while still recording, or before");
        VoiceRecorder recorder;
        EXPECT_FALSE(recorder.SaveWav(path, &error));
        EXPECT_EQ(recorder.Problem(), VoiceProblem::NothingRecorded);
        ASSERT_TRUE(recorder.Start(&error, 3.0)) << error;
        EXPECT_FALSE(recorder.SaveWav(path, &error));
        EXPECT_EQ(recorder.Problem(), VoiceProblem::NothingRecorded);
    }
    {
        SCOPED_TRACE("a full disk");
        VoiceRecorder recorder;
        RecordTheTone(recorder);
        {
            const FileSizeLimit limit(4096);
            EXPECT_FALSE(recorder.SaveWav(path, &error));
        }
        EXPECT_EQ(recorder.Problem(), VoiceProblem::DiskFull);
        EXPECT_EQ(error, "The disk is full; the recording was not saved.");
        // The same recording saves once there is room.
        EXPECT_TRUE(recorder.SaveWav(m_folder / "B.wav", &error)) << error;
    }
    EXPECT_EQ(Read(path), "the old recording");
    {
        SCOPED_TRACE("a folder that is not there");
        VoiceRecorder recorder;
        RecordTheTone(recorder);
        EXPECT_FALSE(recorder.SaveWav(m_folder / "gone/A.wav", &error));
        EXPECT_EQ(recorder.Problem(), VoiceProblem::CannotWrite);
        EXPECT_FALSE(std::filesystem::exists(m_folder / "gone"));
    }
    {
        SCOPED_TRACE("no sound server, so no microphone");
        ::setenv("PULSE_SERVER", ("unix:" + (m_folder / "no-server")).c_str(), 1);
        VoiceRecorder recorder;
        EXPECT_FALSE(recorder.Start(&error, 3.0));
        EXPECT_EQ(recorder.Problem(), VoiceProblem::NoMicrophone);
        EXPECT_EQ(error, "No microphone was found.");
        EXPECT_FALSE(recorder.IsRecording());
        EXPECT_EQ(recorder.Level(), 0.0f);
    }
}

} // namespace
