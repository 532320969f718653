#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <unistd.h>

#include "media/FamilyLetters.h"
#include "res/catalogs.h"
#include "res/languages.h"
#include "res/module.h"
#include "res/resource.h"
#include "tests/unit/view_fixture.h"

// The program's texts in the session's language: one table per language, text by text English
// where a language has no translation; and the letters of the family's alphabet beyond A to Z.

namespace {

std::string StringOf(const ResourceModule& module, UINT id) {
    for (std::size_t i = 0; i < module.stringCount; ++i) {
        if (module.strings[i].id == id)
            return module.strings[i].text;
    }
    return "(none)";
}

// The menu bar's titles, then each popup's items, as "title|item|item" per popup.
std::vector<std::string> MenuOf(const ResourceModule& module) {
    std::vector<std::string> out;
    const MenuResource& menu = module.menus[0];
    for (std::size_t p = 0; p < menu.popupCount; ++p) {
        std::string line = menu.popups[p].text;
        for (std::size_t i = 0; i < menu.popups[p].itemCount; ++i)
            line += std::string("|") + menu.popups[p].items[i].text;
        out.push_back(line);
    }
    return out;
}

std::string AboutCaption(const ResourceModule& module) {
    return module.dialogs[0].caption;
}

// The letter after a lone '&', lower-cased (ASCII) or as its UTF-8 bytes.
std::string Mnemonic(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&' && text[i + 1] != '&') {
            const auto lead = static_cast<unsigned char>(text[i + 1]);
            const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
            std::string letter = text.substr(i + 1, n);
            if (n == 1)
                letter[0] = static_cast<char>(std::tolower(lead));
            return letter;
        }
    }
    return {};
}

} // namespace

TEST(StringTables, EachLanguageServesItsOwnTable) {
    struct Case {
        const char* language;
        const char* prompt;
        const char* untitled;
        std::vector<std::string> menu;
        const char* about;
    };
    const Case cases[] = {
        {"en",
         "Press any key to begin!",
         "Untitled",
         {"&File|E&xit", "&View|Use your own pictures.|For parents...", "&Help|&About Pibo..."},
         "About Pibo"},
        {"de",
         "Drück eine Taste, um loszulegen!",
         "Unbenannt",
         {"&Datei|&Beenden", "&Ansicht|Eigene Bilder verwenden.|Für Eltern...",
          "&Hilfe|&Über Pibo..."},
         "Über Pibo"},
        {"sv",
         "Tryck på en tangent för att börja!",
         "Namnlös",
         {"&Arkiv|&Avsluta", "&Visa|Använd egna bilder.|För föräldrar...", "&Hjälp|&Om Pibo..."},
         "Om Pibo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const ResourceModule& module = *PiboModuleForLanguage(c.language);
        EXPECT_STREQ(module.language, c.language);
        EXPECT_EQ(StringOf(module, IDS_PROMPT), c.prompt);
        EXPECT_EQ(StringOf(module, AFX_IDS_UNTITLED), c.untitled);
        EXPECT_EQ(MenuOf(module), c.menu);
        EXPECT_EQ(AboutCaption(module), c.about);
        // Names stay: the window's own title, the application's name (which also names the
        // settings file), the folders; the accelerators and pictures are shared.
        EXPECT_EQ(StringOf(module, IDR_MAINFRAME), StringOf(g_piboModule, IDR_MAINFRAME));
        EXPECT_EQ(StringOf(module, AFX_IDS_APP_TITLE), "Pibo's Multi-Media Application 1.0");
        EXPECT_EQ(StringOf(module, IDS_SOUND_FOLDER), "sounds/");
        EXPECT_EQ(StringOf(module, IDS_PICTURE_FOLDER), "mypics/");
        EXPECT_EQ(module.accelerators, g_piboModule.accelerators);
        EXPECT_EQ(module.bitmaps, g_piboModule.bitmaps);
    }
    // The English table is the program's own module itself, byte for byte.
    EXPECT_EQ(PiboModuleForLanguage("en"), &g_piboModule);
    EXPECT_EQ(PiboModuleForLanguage("xx"), &g_piboModule);
}

// Every text a person reads in the English module has a translation in every language (the build
// compares the translations with po/pibo.pot; this compares pibo.pot's texts with the program's),
// and no menu of any language has two items or titles on one Alt letter.
TEST(StringTables, EveryLanguageTranslatesEveryTextAndKeepsItsMenuLettersApart) {
    const std::set<UINT> names = {IDR_MAINFRAME, AFX_IDS_APP_TITLE, IDS_SOUND_FOLDER,
                                  IDS_PICTURE_FOLDER};
    std::vector<std::pair<std::string, std::string>> texts; // context, English
    for (std::size_t i = 0; i < g_piboModule.stringCount; ++i) {
        if (!names.count(g_piboModule.strings[i].id))
            texts.emplace_back("string " + std::to_string(g_piboModule.strings[i].id),
                               g_piboModule.strings[i].text);
    }
    const MenuResource& menu = g_piboModule.menus[0];
    for (std::size_t p = 0; p < menu.popupCount; ++p) {
        texts.emplace_back("menu 128", menu.popups[p].text);
        for (std::size_t i = 0; i < menu.popups[p].itemCount; ++i)
            texts.emplace_back("menu 128." + std::to_string(p), menu.popups[p].items[i].text);
    }
    const DialogResource& about = g_piboModule.dialogs[0];
    texts.emplace_back("dialog 100", about.caption);
    for (std::size_t i = 1; i < about.itemCount; ++i) {
        if (about.items[i].text[0] != '\0')
            texts.emplace_back("dialog 100." + std::to_string(i), about.items[i].text);
    }

    ASSERT_EQ(PiboLanguages().size(), 11u);
    for (std::size_t c = 0; c < g_catalogCount; ++c) {
        const Catalog& catalog = g_catalogs[c];
        SCOPED_TRACE(catalog.language);
        for (const auto& [context, english] : texts) {
            bool found = false;
            for (std::size_t i = 0; i < catalog.entryCount && !found; ++i)
                found = context == catalog.entries[i].context &&
                        english == catalog.entries[i].source && catalog.entries[i].text[0] != '\0';
            EXPECT_TRUE(found) << "[" << context << "] " << english;
        }
        const ResourceModule& module = *PiboModuleForLanguage(catalog.language);
        std::set<std::string> titleLetters;
        for (std::size_t p = 0; p < module.menus[0].popupCount; ++p) {
            const MenuPopupResource& popup = module.menus[0].popups[p];
            EXPECT_TRUE(titleLetters.insert(Mnemonic(popup.text)).second) << popup.text;
            std::set<std::string> itemLetters;
            for (std::size_t i = 0; i < popup.itemCount; ++i) {
                const std::string letter = Mnemonic(popup.items[i].text);
                EXPECT_TRUE(letter.empty() || itemLetters.insert(letter).second)
                    << popup.items[i].text;
            }
        }
    }
}

TEST(StringTables, TheLanguageIsChosenAsGettextChoosesIt) {
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* chosen;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", "de"},
        {nullptr, nullptr, nullptr, "de_AT.UTF-8@euro", "de"},
        {nullptr, nullptr, nullptr, "pt_BR.UTF-8", "pt_BR"},
        {nullptr, nullptr, nullptr, "pt_PT.UTF-8", "pt"},
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", "en"},
        // LC_ALL before LC_MESSAGES before LANG; an empty one counts as unset.
        {nullptr, "sv_SE.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", "sv"},
        {nullptr, "", "fr_FR.UTF-8", "de_DE.UTF-8", "fr"},
        // LANGUAGE comes first, in its order, skipping what has no table, and "en" is English.
        {"ja:pl:de", nullptr, nullptr, "de_DE.UTF-8", "pl"},
        {"en:de", nullptr, nullptr, "de_DE.UTF-8", "en"},
        {"ja", nullptr, nullptr, "tr_TR.UTF-8", "tr"},
        // ... but not in the C locale.
        {"de", nullptr, nullptr, "C", "en"},
        {"de", "C.UTF-8", nullptr, "de_DE.UTF-8", "en"},
        {"de", nullptr, nullptr, nullptr, "en"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseLanguage(c.language, c.lcAll, c.lcMessages, c.lang), c.chosen)
            << (c.language ? c.language : "-") << " " << (c.lcAll ? c.lcAll : "-") << " "
            << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
    }
}

TEST(FamilyLetters, EachLanguageHasItsOwnLetters) {
    struct Case {
        const char* language;
        char32_t small;
        const char* fileName; // nullptr: not a letter of that language
        UINT picture;
    };
    const Case cases[] = {
        {"de", U'ü', "Ü", 173},   {"de", U'ä', "Ä", 171},   {"de", U'ß', "ß", 174},
        {"sv", U'å', "Å", 175},   {"sv", U'ä', "Ä", 171},   {"sv", U'ü', nullptr, 0},
        {"es", U'ñ', "Ñ", 176},   {"pt", U'ç', "Ç", 177},   {"pt_BR", U'ç', "Ç", 177},
        {"tr", U'ğ', "Ğ", 178},   {"tr", U'i', "İ", 179},   {"tr", U'ş', "Ş", 180},
        {"tr", U'ı', nullptr, 0}, {"pl", U'ż', "Ż", 189},   {"pl", U'ł', "Ł", 184},
        {"fr", U'ç', nullptr, 0}, {"en", U'ü', nullptr, 0}, {"", U'ü', nullptr, 0},
        {"de", U'a', nullptr, 0}, {"de", 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.small));
        const FamilyLetterText* letter = FindFamilyLetter(c.language, c.small);
        if (!c.fileName) {
            EXPECT_EQ(letter, nullptr);
            continue;
        }
        ASSERT_NE(letter, nullptr);
        EXPECT_EQ(FamilyLetterFileName(*letter, ".wav"), std::string(c.fileName) + ".wav");
        EXPECT_EQ(FamilyLetterPictureNumber(*letter), c.picture);
    }
    EXPECT_EQ(IDB_FIRST_FAMILY_LETTER + kFamilyLetterCount - 1, UINT{IDB_LAST_FAMILY_LETTER});
}

TEST(FamilyLetters, TheFolderRecordsItsLanguage) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pibo-family-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    struct Case {
        const char* record; // nullptr: no record
        const char* language;
    };
    for (const Case c :
         {Case{nullptr, ""}, Case{"de\n", "de"}, Case{"pt_BR\n", "pt_BR"}, Case{"de", "de"},
          Case{"../x\n", ""}, Case{"deutsch-and-more\n", ""}, Case{"\n", ""}, Case{"DE\n", ""}}) {
        std::filesystem::remove(folder / ".language");
        if (c.record)
            std::ofstream(folder / ".language") << c.record;
        EXPECT_EQ(FamilyLanguageOf(folder.c_str()), c.language) << (c.record ? c.record : "-");
    }
    std::filesystem::remove_all(folder);
}

// The key that types Ü on a German keyboard: in a German family's folder the letter's picture
// and its spoken name; anywhere else, and for a key-down the keyboard did not make, the other
// key it always was (the next shape and a beep).
TEST(FamilyLetters, TheKeyShowsAndSaysTheLetterOnlyInAFamilysFolderOfItsLanguage) {
    constexpr UINT kUdiaeresisKey = 0xDB; // the key right of P, by its place
    struct Case {
        const char* language;
        char32_t letter;
        bool fromKeyboard;
        int picture;
        std::vector<std::string> played;
        int beeps;
    };
    const Case cases[] = {
        {"de", U'ü', true, 173, {"/snd/Ü.wav"}, 0}, {"tr", U'ü', true, 173, {"/snd/Ü.wav"}, 0},
        {"sv", U'ü', true, 165, {"/snd/"}, 1},      {"", U'ü', true, 165, {"/snd/"}, 1},
        {"de", U'ü', false, 165, {"/snd/"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + (c.fromKeyboard ? "" : " not from the keyboard"));
        view_test::ViewFixture f;
        f.view->m_strFamilyLanguage = c.language;
        const LPARAM lParam = MAKELPARAM(1, 0x1A);
        view_test::Outcome out;
        if (c.fromKeyboard) {
            f.sounds.clear();
            CWnd::DispatchFromPlatform(f.view.get(), WM_KEYDOWN, kUdiaeresisKey, lParam, 0, nullptr,
                                       c.letter);
            for (const auto& r : f.sounds.requests()) {
                if (r.kind == SoundRequest::Play)
                    out.played.push_back(r.path);
                else
                    ++out.beeps;
            }
        } else {
            out = f.SendRaw(WM_KEYDOWN, kUdiaeresisKey, lParam);
        }
        EXPECT_EQ(f.view->m_nPictureId, c.picture);
        EXPECT_EQ(out.played, c.played);
        EXPECT_EQ(out.beeps, c.beeps);
    }
}
