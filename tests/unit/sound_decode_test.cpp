#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/sound/sound_decode.h"
#include "tests/audio/signal_analysis.h"
#include "tests/support/hostile_files.h"
#include "tests/support/wav_fixtures.h"
#include "tests/unit/sound_test_folder.h"

using namespace pibo::sound;
using namespace signal_analysis;

namespace {

// The middle of a decoded sound, away from its ramps and the resampler's edges.
struct Middle {
    std::vector<double> left, right;
    std::size_t begin, end;
};

Middle MiddleOf(const SoundPcm& pcm) {
    Middle m{Channel(pcm.samples, 2, 0), Channel(pcm.samples, 2, 1), 0, 0};
    m.begin = m.left.size() / 4;
    m.end = m.left.size() * 3 / 4;
    return m;
}

} // namespace

// Every WAV encoding arrives in the output format at its pitch, length and level, in both
// channels. Lossy encodings keep the pitch but not every sample.
TEST(SoundDecode, EveryWavEncodingKeepsPitchLengthAndLevel) {
    SoundTestFolder folder;
    for (WavEncoding encoding : AllWavEncodings()) {
        SCOPED_TRACE(WavEncodingName(encoding));
        WavTone tone{1000.0, 0.5, 22050, 1, 0.5};
        if (encoding == WavEncoding::Gsm610)
            tone.sampleRate = 8000; // what GSM 6.10 is made for
        const std::string path = folder / (std::string(WavEncodingName(encoding)) + ".wav");
        ASSERT_TRUE(WriteToneWav(path, encoding, tone));

        const std::optional<SoundPcm> pcm = DecodeSoundFile(path);
        ASSERT_TRUE(pcm.has_value());
        // GSM 6.10 stores whole blocks of 320 samples, padded with silence.
        const bool gsm = encoding == WavEncoding::Gsm610;
        EXPECT_GE(pcm->Seconds(), 0.49);
        EXPECT_LE(pcm->Seconds(), gsm ? 0.58 : 0.51);
        const Middle m = MiddleOf(*pcm);
        EXPECT_NEAR(ZeroCrossingFrequency(m.left, m.begin, m.end, kSoundRate), 1000.0, 5.0);
        const double tolerance = gsm ? 0.2 : 0.03;
        EXPECT_NEAR(ToneAmplitude(m.left, m.begin, m.end, 1000.0, kSoundRate), 0.5, tolerance);
        EXPECT_EQ(m.left, m.right);
    }
}

// Any rate is converted to 48 kHz and any channel count to stereo, without changing the pitch or
// the length. Files wider than 7.1 keep their first two channels.
TEST(SoundDecode, AnyRateAndChannelCountBecomes48kHzStereo) {
    struct Case {
        int rate;
        int channels;
        double frequency;
    };
    const Case cases[] = {{8000, 1, 440.0},    {11025, 2, 700.0},  {22050, 3, 1200.0},
                          {44100, 2, 2000.0},  {48000, 1, 3000.0}, {96000, 6, 5000.0},
                          {192000, 2, 9000.0}, {16000, 10, 600.0}};
    SoundTestFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rate << " Hz, " << c.channels << " channels");
        const std::string path = folder / "tone.wav";
        ASSERT_TRUE(
            WriteToneWav(path, WavEncoding::Pcm16, {c.frequency, 0.4, c.rate, c.channels, 0.4}));
        const std::optional<SoundPcm> pcm = DecodeSoundFile(path);
        ASSERT_TRUE(pcm.has_value());
        EXPECT_NEAR(pcm->Seconds(), 0.4, 0.01);
        const Middle m = MiddleOf(*pcm);
        EXPECT_NEAR(ZeroCrossingFrequency(m.left, m.begin, m.end, kSoundRate), c.frequency,
                    c.frequency * 0.005);
        EXPECT_NEAR(ZeroCrossingFrequency(m.right, m.begin, m.end, kSoundRate), c.frequency,
                    c.frequency * 0.005);
        EXPECT_GT(ToneAmplitude(m.left, m.begin, m.end, c.frequency, kSoundRate), 0.2);
    }
}

// The desktop's theme sounds are Ogg Vorbis.
TEST(SoundDecode, OggVorbisDecodes) {
    SoundTestFolder folder;
    const std::string path = folder / "bell.oga";
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    std::vector<float> samples(44100 / 5 * 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.4f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * 880.0 *
                                                        static_cast<double>(i / 2) / 44100.0));
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size() / 2));
    sf_close(file);

    const std::optional<SoundPcm> pcm = DecodeSoundFile(path);
    ASSERT_TRUE(pcm.has_value());
    EXPECT_NEAR(pcm->Seconds(), 0.2, 0.01);
    const Middle m = MiddleOf(*pcm);
    EXPECT_NEAR(ZeroCrossingFrequency(m.left, m.begin, m.end, kSoundRate), 880.0, 5.0);
}

// Only regular files are opened: a folder (what a key without a sound asks for), a FIFO (whose
// open would wait for a writer for ever) and a device all fail at once.
TEST(SoundDecode, RefusesAnythingButARegularFile) {
    SoundTestFolder folder;
    const std::string fifo = folder / "pipe.wav";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {folder / "missing.wav", folder.path(), folder.path() + "/",
                                    fifo, std::string("/dev/zero"), std::string("")}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(DecodeSoundFile(path).has_value());
    }
}

// Broken and lying files fail or decode to what they really hold; none crashes, hangs or makes
// the decoder allocate what a header claims.
TEST(SoundDecode, HostileFilesFailOrDecodeWhatTheyHold) {
    SoundTestFolder folder;
    for (const NamedBytes& file : HostileWavFiles()) {
        SCOPED_TRACE(file.name);
        const std::string path = folder / (file.name + ".wav");
        ASSERT_TRUE(WriteBytes(path, file.bytes));
        const std::optional<SoundPcm> pcm = DecodeSoundFile(path);
        if (!pcm)
            continue;
        // Nothing here holds more than a second of sound at any rate the decoder accepts.
        EXPECT_LE(pcm->Frames(), static_cast<std::size_t>(kSoundRate) * 5);
        EXPECT_LE(pcm->samples.capacity(), pcm->samples.size() * 2 + 4096);
    }
    // A header claiming 4 GB of data plays the 0.1 s the file has.
    const std::optional<SoundPcm> lying = DecodeSoundFile(folder / "sizes_claim_4_GB.wav");
    ASSERT_TRUE(lying.has_value());
    EXPECT_NEAR(lying->Seconds(), 0.1, 0.005);
}

// A sound longer than the limit is cut off there, and a cancelled decode yields nothing.
TEST(SoundDecode, StopsAtTheFrameLimitAndWhenCancelled) {
    SoundTestFolder folder;
    const std::string path = folder / "long.wav";
    ASSERT_TRUE(WriteToneWav(path, WavEncoding::Pcm16, {500.0, 2.0, 44100, 2, 0.3}));

    SoundDecodeOptions limited;
    limited.maxFrames = 4800;
    const std::optional<SoundPcm> cut = DecodeSoundFile(path, limited);
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->Frames(), 4800u);

    int asked = 0;
    SoundDecodeOptions cancelled;
    cancelled.cancelled = [&asked] { return ++asked > 2; };
    EXPECT_FALSE(DecodeSoundFile(path, cancelled).has_value());
    EXPECT_EQ(asked, 3);
}

// The work is bounded by the samples read, not only by the frames kept: 64 KiB of constant FLAC
// frames at 768 kHz with 8 channels hold 160 s, a billion samples, and play only as long as the
// input budget lasts. The program's budget is the samples of five minutes of 48 kHz stereo,
// 28,800,000, which at 768 kHz with 8 channels (6,144,000 samples a second) are 4.6875 s. A
// smaller budget cuts any file.
TEST(SoundDecode, StopsAtTheInputBudget) {
    EXPECT_EQ(SoundDecodeOptions{}.maxInputSamples, 28'800'000u);
    SoundTestFolder folder;
    const std::string bomb = folder / "bomb.flac";
    ASSERT_TRUE(WriteBytes(bomb, hostile_files::ConstantFlacBomb()));
    const std::optional<SoundPcm> pcm = DecodeSoundFile(bomb);
    ASSERT_TRUE(pcm.has_value());
    EXPECT_NEAR(pcm->Seconds(), 4.6875, 0.05);

    const std::string tone = folder / "tone.wav";
    ASSERT_TRUE(WriteToneWav(tone, WavEncoding::Pcm16, {500.0, 2.0, 44100, 2, 0.3}));
    SoundDecodeOptions budget;
    budget.maxInputSamples = 44100 * 2; // one second of this file
    const std::optional<SoundPcm> cut = DecodeSoundFile(tone, budget);
    ASSERT_TRUE(cut.has_value());
    EXPECT_NEAR(cut->Seconds(), 1.0, 0.05);
}

// The WAV family, FLAC, Ogg Vorbis and Opus and MP3 play; the other formats libsndfile reads are
// refused before it sees them, as files that cannot be played. Each file is a tone libsndfile
// wrote; a format it cannot write here is skipped.
TEST(SoundDecode, PlaysOnlyTheCommonFormats) {
    struct Case {
        const char* name;
        int format;
        bool plays;
    };
    const Case cases[] = {
        {"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, true},
        {"rifx", SF_FORMAT_WAV | SF_FORMAT_PCM_16 | SF_ENDIAN_BIG, true},
        {"wavex", SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, true},
        {"rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_24, true},
        {"w64", SF_FORMAT_W64 | SF_FORMAT_PCM_16, true},
        {"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, true},
        {"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, true},
        {"opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, true},
        {"mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, true},
        {"aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, false},
        {"au", SF_FORMAT_AU | SF_FORMAT_ULAW, false},
        {"caf", SF_FORMAT_CAF | SF_FORMAT_ALAC_16, false},
        {"voc", SF_FORMAT_VOC | SF_FORMAT_PCM_U8, false},
        {"ircam", SF_FORMAT_IRCAM | SF_FORMAT_PCM_16, false},
        {"nist", SF_FORMAT_NIST | SF_FORMAT_PCM_16, false},
        {"paf", SF_FORMAT_PAF | SF_FORMAT_PCM_16, false},
        {"svx", SF_FORMAT_SVX | SF_FORMAT_PCM_16, false},
        {"mat5", SF_FORMAT_MAT5 | SF_FORMAT_PCM_16, false},
    };
    SoundTestFolder folder;
    int written = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / (std::string(c.name) + ".snd");
        SF_INFO info{};
        info.samplerate = 48000;
        info.channels = 1;
        info.format = c.format;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        if (!file)
            continue;
        std::vector<float> tone(4800);
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.4f * static_cast<float>(std::sin(0.06 * static_cast<double>(i)));
        sf_writef_float(file, tone.data(), static_cast<sf_count_t>(tone.size()));
        sf_close(file);
        ++written;
        EXPECT_EQ(DecodeSoundFile(path).has_value(), c.plays);
    }
    EXPECT_GE(written, 15);

    // ID3 tags before an MP3 (or any accepted format) are skipped; after them must come a sound.
    const std::string mp3 = folder / "mp3.snd";
    std::ifstream in(mp3, std::ios::binary);
    std::vector<std::uint8_t> audio((std::istreambuf_iterator<char>(in)), {});
    if (audio.empty())
        GTEST_SKIP() << "libsndfile cannot write MP3 here";
    const std::vector<std::uint8_t> tag = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 20};
    std::vector<std::uint8_t> tagged = tag;
    tagged.resize(tagged.size() + 20, 0);
    tagged.insert(tagged.end(), audio.begin(), audio.end());
    ASSERT_TRUE(WriteBytes(folder / "tagged.snd", tagged));
    EXPECT_TRUE(DecodeSoundFile(folder / "tagged.snd").has_value());
    std::vector<std::uint8_t> aiff = tag;
    aiff.resize(aiff.size() + 20, 0);
    std::ifstream aiffIn(folder / "aiff.snd", std::ios::binary);
    aiff.insert(aiff.end(), std::istreambuf_iterator<char>(aiffIn), {});
    ASSERT_TRUE(WriteBytes(folder / "tagged_aiff.snd", aiff));
    EXPECT_FALSE(DecodeSoundFile(folder / "tagged_aiff.snd").has_value());
}
