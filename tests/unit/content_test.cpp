#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "media/FamilyLetters.h"
#include "platform/win/windows.h"
#include "res/module.h"

// What comes with the program besides its code: the sounds and example own pictures made into
// the run folder at build time, and the icon renditions embedded in the executable.

namespace {

const QString kRunDir = QStringLiteral(PIBO_RUN_DIR);

// Every sound file name the program asks for.
std::vector<std::string> soundNames() {
    std::vector<std::string> names = {"takeoff", "back", "tab",  "enter",
                                      "shift",   "ctrl", "caps", "space"};
    for (char c = 'A'; c <= 'Z'; ++c) {
        names.emplace_back(1, c);
    }
    for (char c = '0'; c <= '9'; ++c) {
        names.emplace_back(1, c);
    }
    for (int i = 1; i <= 12; ++i) {
        // Appended rather than "f" + ...: g++ 12 at -O3 warns falsely about the literal's copy.
        std::string name = "f";
        name += std::to_string(i);
        names.push_back(name);
    }
    return names;
}

struct Sound {
    SF_INFO info{};
    std::vector<float> samples; // interleaved
};

bool readSound(const std::string& path, Sound& sound) {
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &sound.info);
    if (file == nullptr) {
        return false;
    }
    sound.samples.resize(static_cast<std::size_t>(sound.info.frames * sound.info.channels));
    const sf_count_t read = sf_readf_float(file, sound.samples.data(), sound.info.frames);
    sf_close(file);
    return read == sound.info.frames;
}

double decibels(double power) {
    return 10.0 * std::log10(std::max(power, 1e-12));
}

// Mean power of the loudest 200 ms, in dB below full scale: how loud a short sound seems.
double loudestWindow(const Sound& s) {
    const std::size_t channels = static_cast<std::size_t>(s.info.channels);
    const std::size_t frames = s.samples.size() / channels;
    const std::size_t window = std::min<std::size_t>(frames, 9600);
    std::vector<double> cumulative(frames + 1, 0.0);
    for (std::size_t i = 0; i < frames; ++i) {
        double power = 0;
        for (std::size_t c = 0; c < channels; ++c) {
            power += double(s.samples[i * channels + c]) * s.samples[i * channels + c];
        }
        cumulative[i + 1] = cumulative[i] + power / double(channels);
    }
    double best = 0;
    for (std::size_t i = 0; i + window <= frames; i += 240) {
        best = std::max(best, (cumulative[i + window] - cumulative[i]) / double(window));
    }
    return decibels(best);
}

// The letters and digits, which are spoken, in every language.
std::vector<std::string> spokenNames() {
    std::vector<std::string> names;
    for (char c = 'A'; c <= 'Z'; ++c) {
        names.emplace_back(1, c);
    }
    for (char c = '0'; c <= '9'; ++c) {
        names.emplace_back(1, c);
    }
    return names;
}

// One file of a set: the English one is the sound folder itself, with every sound the program
// asks for; every other language has its letters and digits in languages/<code>/.
struct ShippedFile {
    std::string set;
    std::string name;
    std::string path;
};

std::vector<std::string> languageCodes() {
    std::vector<std::string> codes;
    for (const QString& code :
         QDir(kRunDir + "/languages").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        codes.push_back(code.toStdString());
    }
    return codes;
}

std::string setFolder(const std::string& code) {
    return code == "en" ? (kRunDir + "/sounds/").toStdString()
                        : (kRunDir + "/languages/").toStdString() + code + "/";
}

// The letters of a language beyond A to Z (UTF-8 file names without ".wav"): the keys that type
// them in a family's folder of that language ask for these.
std::vector<std::string> familyLetterNames(const std::string& code) {
    std::vector<std::string> names;
    for (const FamilyLetterText& letter : kFamilyLetters) {
        if (FindFamilyLetter(code, letter.small) == &letter) {
            names.push_back(letter.fileName);
        }
    }
    return names;
}

std::vector<ShippedFile> everyShippedSound() {
    std::vector<ShippedFile> files;
    for (const std::string& name : soundNames()) {
        files.push_back({"en", name, setFolder("en") + name + ".wav"});
    }
    for (const std::string& code : languageCodes()) {
        for (const std::string& name : spokenNames()) {
            files.push_back({code, name, setFolder(code) + name + ".wav"});
        }
        for (const std::string& name : familyLetterNames(code)) {
            files.push_back({code, name, setFolder(code) + name + ".wav"});
        }
    }
    return files;
}

std::vector<double> monoOf(const Sound& s) {
    const std::size_t channels = static_cast<std::size_t>(s.info.channels);
    std::vector<double> mono(s.samples.size() / channels, 0.0);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        for (std::size_t c = 0; c < channels; ++c) {
            mono[i] += s.samples[i * channels + c] / double(channels);
        }
    }
    return mono;
}

// How much of two sounds is the same waveform, 0 to 1, at the best of small shifts: a sound and a
// copy of it at another level give 1, two different spoken names well under that. Taken at
// 8 kHz, which keeps the voice and is quick.
double sameness(const std::vector<double>& a48, const std::vector<double>& b48) {
    // The test executables are built without optimisation (and once with the sanitizers): the
    // inner loop works on plain pointers, which costs a fraction of indexing the vectors there.
    auto decimate = [](const std::vector<double>& x) {
        std::vector<double> out;
        out.reserve(x.size() / 6 + 1);
        for (std::size_t i = 0; i < x.size(); i += 6) {
            out.push_back(x[i]);
        }
        return out;
    };
    const std::vector<double> a = decimate(a48);
    const std::vector<double> b = decimate(b48);
    auto energy = [](const std::vector<double>& x) {
        double e = 0;
        for (const double* p = x.data(); p != x.data() + x.size(); ++p) {
            e += *p * *p;
        }
        return e;
    };
    const double ea = energy(a);
    const double eb = energy(b);
    if (ea <= 0 || eb <= 0) {
        return ea == eb ? 1.0 : 0.0;
    }
    const long maxShift = 40; // 5 ms
    const long na = long(a.size());
    const long nb = long(b.size());
    double best = 0;
    for (long shift = -maxShift; shift <= maxShift; ++shift) {
        const long from = std::max(0L, -shift);
        const long to = std::min(na, nb - shift);
        const double* pa = a.data();
        const double* pb = b.data();
        double dot = 0;
        for (long i = from; i < to; ++i) {
            dot += pa[i] * pb[i + shift];
        }
        best = std::max(best, std::fabs(dot) / std::sqrt(ea * eb));
    }
    return best;
}

} // namespace

// Besides English, the letters and digits in at least these languages, each set complete.
TEST(ShippedSounds, EveryLanguageHasItsLettersAndDigits) {
    const std::vector<std::string> codes = languageCodes();
    for (const char* code : {"de", "fr", "es", "it", "nl", "pt", "pt_BR", "pl", "sv", "tr"}) {
        EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
    }
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        EXPECT_EQ(QDir(QString::fromStdString(setFolder(code))).entryList(QDir::Files).size(),
                  qsizetype(spokenNames().size() + familyLetterNames(code).size()));
        for (const std::string& name : familyLetterNames(code)) {
            EXPECT_TRUE(QFile::exists(QString::fromStdString(setFolder(code) + name + ".wav")))
                << name;
        }
    }
    // German, Swedish and Polish at least speak their letters beyond A to Z.
    EXPECT_EQ(familyLetterNames("de"), (std::vector<std::string>{"Ä", "Ö", "Ü", "ß"}));
    EXPECT_EQ(familyLetterNames("sv").size(), 3u);
    EXPECT_EQ(familyLetterNames("pl").size(), 9u);
}

// Ogg Vorbis under the ".wav" names, which the program reads by content: the spoken sets of every
// language fit a small package.
TEST(ShippedSounds, EveryFileIsAShortReadable48kHzOggVorbisThatStartsAtOnce) {
    for (const ShippedFile& f : everyShippedSound()) {
        SCOPED_TRACE(f.set + " " + f.name);
        Sound sound;
        ASSERT_TRUE(readSound(f.path, sound)) << sf_strerror(nullptr);
        EXPECT_EQ(sound.info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_OGG);
        EXPECT_EQ(sound.info.format & SF_FORMAT_SUBMASK, SF_FORMAT_VORBIS);
        EXPECT_EQ(sound.info.samplerate, 48000);
        EXPECT_GE(sound.info.channels, 1);
        EXPECT_LE(sound.info.channels, 2);
        EXPECT_GT(sound.info.frames, 48000 / 10) << "shorter than a tenth of a second";
        EXPECT_LE(sound.info.frames, 48000) << "longer than a second";

        float peak = 0;
        for (float v : sound.samples) {
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_GT(peak, 0.1f) << "nearly silent";
        EXPECT_LT(peak, 0.999f) << "clipped";

        // Silence before the sound delays what the child hears after the key: at most 20 ms
        // before it first reaches 1 % of full scale (-40 dB). The start-up whoosh answers no key
        // and swells in on purpose.
        if (f.name == "takeoff") {
            continue;
        }
        const auto start = std::find_if(sound.samples.begin(), sound.samples.end(),
                                        [](float v) { return std::fabs(v) >= 0.01f; });
        const double leadMs = double(start - sound.samples.begin()) / sound.info.channels /
                              sound.info.samplerate * 1000.0;
        EXPECT_LE(leadMs, 20.0) << "ms of silence first";
    }
}

// A child hears them one after the other, in whatever language: no sound may stand out as much
// louder or softer than the others.
TEST(ShippedSounds, LoudnessIsMatchedAcrossEverySet) {
    std::vector<std::pair<double, std::string>> level;
    for (const ShippedFile& f : everyShippedSound()) {
        Sound sound;
        ASSERT_TRUE(readSound(f.path, sound)) << f.path;
        level.emplace_back(loudestWindow(sound), f.set + " " + f.name);
    }
    std::sort(level.begin(), level.end());
    const double median = level[level.size() / 2].first;
    for (const auto& [db, name] : level) {
        EXPECT_NEAR(db, median, 3.0) << name;
    }
    RecordProperty("loudness_spread_db", std::to_string(level.back().first - level.front().first));
}

namespace {

// A file of one set that may be the same recording as the file of that name in another set, and
// why. Any other file alike in two sets fails: a language whose recordings are the English ones,
// or Brazilian Portuguese that is the European set again, is a set nobody spoke.
struct AllowedAlike {
    const char* set;
    const char* other;
    const char* name;
    const char* why;
};
const std::vector<AllowedAlike> kAllowedAlike = {
    // None: every set is its own recording.
};

bool allowedAlike(const std::string& set, const std::string& other, const std::string& name) {
    return std::any_of(kAllowedAlike.begin(), kAllowedAlike.end(), [&](const AllowedAlike& a) {
        return set == a.set && other == a.other && name == a.name;
    });
}

std::map<std::string, std::vector<double>> spokenSet(const std::string& code) {
    std::map<std::string, std::vector<double>> set;
    for (const std::string& name : spokenNames()) {
        Sound sound;
        EXPECT_TRUE(readSound(setFolder(code) + name + ".wav", sound)) << code << " " << name;
        set[name] = monoOf(sound);
    }
    return set;
}

// Every file of `set` that is the same recording as its namesake in `other` must be allowed.
void expectSpokenApart(const std::string& set, const std::string& other,
                       std::map<std::string, std::vector<double>>& ours,
                       std::map<std::string, std::vector<double>>& theirs) {
    for (const std::string& name : spokenNames()) {
        const double alike = sameness(ours[name], theirs[name]);
        if (alike > 0.95 && !allowedAlike(set, other, name)) {
            ADD_FAILURE() << set << " " << name << " is the " << other << " recording (sameness "
                          << alike << ")";
        }
    }
}

} // namespace

// What can be checked of the spoken names without an ear: neighbouring letters and digits are
// not the same recording, no other language has the English recordings, and Brazilian
// Portuguese is not the European set again.
TEST(ShippedSounds, SpokenNamesDifferFromTheirNeighboursAndFromEnglish) {
    const std::vector<std::string> names = spokenNames();
    std::map<std::string, std::vector<double>> english = spokenSet("en");
    std::vector<std::string> codes = languageCodes();
    codes.insert(codes.begin(), "en");
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        std::map<std::string, std::vector<double>> set = spokenSet(code);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string& name = names[i];
            const bool lastOfRun = name == "Z" || name == "9";
            if (!lastOfRun) {
                EXPECT_LT(sameness(set[name], set[names[i + 1]]), 0.98)
                    << name << " and " << names[i + 1] << " sound the same";
            }
        }
        if (code != "en")
            expectSpokenApart(code, "en", set, english);
    }
    std::map<std::string, std::vector<double>> european = spokenSet("pt");
    std::map<std::string, std::vector<double>> brazilian = spokenSet("pt_BR");
    expectSpokenApart("pt_BR", "pt", brazilian, european);
}

// The example own pictures: named as a key asks for them, each a BMP of a different variant.
TEST(ExampleOwnPictures, ThreeBmpVariantsNamedForTheirKeys) {
    struct Expected {
        const char* name;
        int width;
        int height;
        WORD bitCount;
        DWORD tableEntries;
    };
    const Expected expected[] = {
        {"A.bmp", 640, 480, 24, 0},
        {"B.bmp", 400, 300, 8, 256},
        {"1.bmp", 320, 240, 4, 16},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        QFile file(kRunDir + "/mypics/" + e.name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ASSERT_GE(bytes.size(), 54);
        EXPECT_EQ(bytes.left(2), QByteArray("BM"));
        BITMAPINFOHEADER h;
        std::memcpy(&h, bytes.constData() + 14, sizeof h);
        EXPECT_EQ(h.biSize, 40u);
        EXPECT_EQ(h.biWidth, e.width);
        EXPECT_EQ(h.biHeight, e.height);
        EXPECT_EQ(h.biBitCount, e.bitCount);
        EXPECT_EQ(h.biCompression, static_cast<DWORD>(BI_RGB));
        const DWORD entries =
            (h.biClrUsed == 0 && h.biBitCount <= 8) ? 1u << h.biBitCount : h.biClrUsed;
        EXPECT_EQ(entries, e.tableEntries);

        const QImage image = QImage::fromData(bytes, "BMP");
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(e.width, e.height));
    }
    // Every example is found by a key: a capital letter or a digit, then ".bmp" in lower case.
    // Beside them, a note for parents says so.
    for (const QString& name : QDir(kRunDir + "/mypics").entryList(QDir::Files)) {
        if (name == "README.txt") {
            continue;
        }
        EXPECT_EQ(name.size(), 5) << name.toStdString();
        EXPECT_TRUE(name.endsWith(".bmp")) << name.toStdString();
        EXPECT_TRUE((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))
            << name.toStdString();
    }
    QFile note(kRunDir + "/mypics/README.txt");
    ASSERT_TRUE(note.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(note.readAll());
    for (const char* needle : {"A.bmp", "Z.bmp", "0.bmp", "9.bmp", "BMP"}) {
        EXPECT_TRUE(text.contains(needle)) << needle;
    }
}

// Icon 128 at every size the window, the About box and the desktop entry use: square, with a
// transparent background around an opaque pile; the small ones only in the sixteen colours.
TEST(ApplicationIcon, RenditionsAtEverySize) {
    const QList<QRgb> sixteen = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
    };
    EXPECT_EQ(g_piboModule.icon, 128u);
    for (int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage icon = QImage(":/icons/" + QString::number(size) + ".png")
                                .convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "background not transparent";
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size * 3 / 4)), 255) << "no block in the middle";
        if (size > 32) {
            continue;
        }
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QRgb p = icon.pixel(x, y);
                if (qAlpha(p) == 0) {
                    continue;
                }
                ASSERT_EQ(qAlpha(p), 255) << x << "," << y;
                ASSERT_TRUE(sixteen.contains(qRgb(qRed(p), qGreen(p), qBlue(p)))) << x << "," << y;
            }
        }
    }
}
