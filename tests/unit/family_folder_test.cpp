// The family's folder as the parents' window and the menu start see it: the languages there are,
// the folder's language, choosing one (a parent's recordings kept and counted), the shipped file
// behind a name, a record written by earlier versions, and the checksums that record holds.
#include "platform/family/family_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/family/folder_care.h"
#include "platform/family/sha256.h"
#include "platform/family/shipped_files.h"
#include "tests/unit/sound_test_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace pibo::family;

void Write(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A small installation: English in sounds/, German and Brazilian Portuguese sets, an example
// picture, and a folder that is no language. Each file's content names where it came from.
class FamilyFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string shipped = m_root / "shipped";
        for (const char* letters : {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "0123456789"})
            for (const char* c = letters; *c; ++c) {
                const std::string name = std::string(1, *c) + ".wav";
                Write(shipped + "/sounds/" + name, "en " + name);
                Write(shipped + "/languages/de/" + name, "de " + name);
                Write(shipped + "/languages/pt_BR/" + name, "pt_BR " + name);
            }
        for (const char* name : {"takeoff.wav", "enter.wav", "f1.wav"})
            Write(shipped + "/sounds/" + name, std::string("common ") + name);
        Write(shipped + "/languages/de/Ü.wav", "de Ü.wav");
        Write(shipped + "/languages/..x/A.wav", "not a language");
        Write(shipped + "/mypics/A.bmp", "example A");
        UseShippedFolder(shipped);
        m_folder = m_root / "family";
    }
    void TearDown() override { UseShippedFolder(""); }

    std::string Sound(const std::string& name) { return Read(m_folder + "/sounds/" + name); }

    SoundTestFolder m_root;
    std::string m_folder;
};

TEST_F(FamilyFolderTest, LanguagesAreEnglishFirstThenTheShippedSets) {
    EXPECT_EQ(Languages(), (std::vector<std::string>{"en", "de", "pt_BR"}));
}

TEST_F(FamilyFolderTest, ChoosingALanguageKeepsAndCountsTheFamilysOwnLetters) {
    int kept = -1;
    std::string error;
    ASSERT_TRUE(ChooseLanguage(m_folder, "de", &kept, &error)) << error;
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(CurrentLanguage(m_folder), "de");
    EXPECT_EQ(Sound("A.wav"), "de A.wav");
    EXPECT_EQ(Sound("Ü.wav"), "de Ü.wav");
    EXPECT_EQ(Sound("enter.wav"), "common enter.wav");
    EXPECT_EQ(Read(m_folder + "/mypics/A.bmp"), "example A");

    Write(m_folder + "/sounds/M.wav", "Mama");
    Write(m_folder + "/sounds/Ü.wav", "the family's Ü");
    fs::remove(m_folder + "/sounds/B.wav");
    ASSERT_TRUE(ChooseLanguage(m_folder, "pt_BR", &kept, &error)) << error;
    EXPECT_EQ(kept, 1); // M; Ü is no letter of the new language's set
    EXPECT_EQ(CurrentLanguage(m_folder), "pt_BR");
    EXPECT_EQ(Sound("M.wav"), "Mama");
    EXPECT_EQ(Sound("A.wav"), "pt_BR A.wav");
    EXPECT_EQ(Sound("B.wav"), "pt_BR B.wav"); // a missing sound comes back
    EXPECT_EQ(Sound("Ü.wav"), "the family's Ü");

    // Back to English, and the shipped files behind the names follow.
    ASSERT_TRUE(ChooseLanguage(m_folder, "en", &kept, &error)) << error;
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(Sound("A.wav"), "en A.wav");
    EXPECT_EQ(Read(ShippedSound(m_folder, "M.wav")), "en M.wav");
}

TEST_F(FamilyFolderTest, AnUnknownLanguageChangesNothing) {
    std::string error;
    int kept = 0;
    ASSERT_TRUE(ChooseLanguage(m_folder, "de", &kept, &error)) << error;
    for (const char* code : {"xx", "..x", "../sounds", "", "de/../pt_BR", "en "}) {
        SCOPED_TRACE(code);
        error.clear();
        EXPECT_FALSE(ChooseLanguage(m_folder, code, &kept, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(CurrentLanguage(m_folder), "de");
        EXPECT_EQ(Sound("A.wav"), "de A.wav");
    }
}

TEST_F(FamilyFolderTest, TheShippedFileBehindEachName) {
    int kept = 0;
    std::string error;
    ASSERT_TRUE(ChooseLanguage(m_folder, "de", &kept, &error)) << error;
    const struct {
        const char* name;
        const char* content; // of the shipped file; nullptr: none
    } cases[] = {
        {"A.wav", "de A.wav"},
        {"7.wav", "de 7.wav"},
        {"Ü.wav", "de Ü.wav"},
        {"enter.wav", "common enter.wav"},
        {"takeoff.wav", "common takeoff.wav"},
        {"tab.wav", nullptr},
        {"Å.wav", nullptr},
        {"../sounds/A.wav", nullptr},
        {".shipped", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = ShippedSound(m_folder, c.name);
        if (!c.content)
            EXPECT_EQ(path, "");
        else
            EXPECT_EQ(Read(path), c.content);
    }
    // A folder with no language yet, or one not shipped, speaks English.
    Write(m_folder + "/.language", "xx\n");
    EXPECT_EQ(CurrentLanguage(m_folder), "en");
    EXPECT_EQ(Read(ShippedSound(m_folder, "A.wav")), "en A.wav");
    EXPECT_EQ(CurrentLanguage(m_root / "nowhere"), "en");
}

// A folder made by earlier versions: their record, "<sha256> <path>" lines, tells a copy the
// family left alone (brought up to date) from a file they changed (kept).
TEST_F(FamilyFolderTest, ARecordOfEarlierVersionsKeepsWorking) {
    Write(m_folder + "/sounds/A.wav", "an older shipped A");
    Write(m_folder + "/sounds/B.wav", "the family's B");
    Write(m_folder + "/.language", "en\n");
    Write(m_folder + "/.shipped", Sha256Hex("an older shipped A") + " sounds/A.wav\n" +
                                      Sha256Hex("an older shipped B") + " sounds/B.wav\n");
    const CareResult result = CareForFolder(m_folder, "");
    EXPECT_TRUE(result.problems.empty());
    EXPECT_EQ(result.language, "en");
    EXPECT_EQ(Sound("A.wav"), "en A.wav");
    EXPECT_EQ(Sound("B.wav"), "the family's B");
    EXPECT_EQ(result.kept, 1);
    const std::string record = Read(m_folder + "/.shipped");
    EXPECT_NE(record.find(Sha256Hex("en A.wav") + " sounds/A.wav\n"), std::string::npos);
    // What was copied before stays recorded: the family's B is still not a shipped copy.
    EXPECT_NE(record.find(Sha256Hex("an older shipped B") + " sounds/B.wav\n"), std::string::npos);
    EXPECT_EQ(CareForFolder(m_folder, "").kept, 1);
    EXPECT_EQ(Sound("B.wav"), "the family's B");
}

TEST(Sha256, MatchesTheStandardsVectors) {
    const struct {
        std::string in;
        const char* out;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        // Around the 64-byte block's edges, where the padding takes one block or two.
        {std::string(55, 'x'), "d5e285683cd4efc02d021a5c62014694958901005d6f71e89e0989fac77e4072"},
        {std::string(56, 'x'), "04c26261370ee7541549d16dee320c723e3fd14671e66a099afe0a377c16888e"},
        {std::string(63, 'x'), "75220b47218278e656f2013bb8f0c455a25eaf01e86c64924e9d48d89776d6f2"},
        {std::string(64, 'x'), "7ce100971f64e7001e8fe5a51973ecdfe1ced42befe7ee8d5fd6219506b5393c"},
        {std::string(65, 'x'), "9537c5fdf120482f7d58d25e9ed583f52c02b4e304ea814db1633ad565aed7e9"},
        {std::string(119, 'x'), "000b48d4edf0fa7bee3c6236ecd2785baa5db4eeb8bb54341b029e0d9fa5fb0c"},
        {std::string(120, 'x'), "13f05a0b594787f5ecd315edc96141bd3243203d1b7d4f0836f37308b276ba98"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sha256Hex(c.in), c.out) << c.in.size() << " bytes";
    SoundTestFolder folder;
    Write(folder / "f", "abc");
    EXPECT_EQ(FileSha256(folder / "f"), cases[1].out);
    EXPECT_EQ(FileSha256(folder / "missing"), "");
}

} // namespace
