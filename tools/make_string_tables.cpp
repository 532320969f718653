// Compiles the translations (gettext PO files, one per language) into the program's string
// tables, and checks them on the way: the build stops on a translation that is missing, empty or
// marked fuzzy, on one that drops or adds a placeholder (%1, %2, %s) or the menu's '&', and on two
// accelerator letters that collide in one menu.
//
//   make_string_tables TEMPLATE OUTPUT.cpp LAUNCHER_DIR LANG=FILE.po [LANG=FILE.po ...]
//
// TEMPLATE (pibo.pot) lists every English text a person reads, each with a context that tells
// where it is shown. OUTPUT.cpp gets one catalog per language for the resource layer (entries of
// the "launcher" context are left out); LAUNCHER_DIR gets one file per language with the
// launcher's texts, lines of "English<TAB>translation" with newlines written as \n.
//
// A context "menu N" holds the titles of menu bar N, "menu N.I" the items of its popup I: within
// one context no two '&' letters may be the same, as Alt and that letter would then open either.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Entry {
    std::string context;
    std::string source; // msgid
    std::string text;   // msgstr
    bool fuzzy = false;
    int line = 0;
};

struct Catalog {
    std::string path;
    std::vector<Entry> entries;
};

// The text of one quoted PO string, its escapes resolved.
bool Unquote(const std::string& quoted, std::string& out) {
    const auto first = quoted.find('"');
    const auto last = quoted.rfind('"');
    if (first == std::string::npos || last == first)
        return false;
    for (std::size_t i = first + 1; i < last; ++i) {
        char c = quoted[i];
        if (c == '\\' && i + 1 < last) {
            const char e = quoted[++i];
            switch (e) {
            case 'n':
                c = '\n';
                break;
            case 't':
                c = '\t';
                break;
            case '"':
            case '\\':
                c = e;
                break;
            default:
                return false;
            }
        }
        out += c;
    }
    return true;
}

// Reads the subset of the PO format that translators' tools write: comments, flags, msgctxt,
// msgid and msgstr with continuation lines. Plural forms are not used here.
bool ReadCatalog(const std::string& path, Catalog& catalog, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot read";
        return false;
    }
    catalog.path = path;
    Entry entry;
    std::string* target = nullptr;
    bool started = false;
    bool fuzzy = false;
    bool sawSource = false;
    int number = 0;
    auto finish = [&] {
        if (started)
            catalog.entries.push_back(entry);
        entry = Entry{};
        started = false;
        target = nullptr;
    };
    std::string line;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty()) {
            continue;
        }
        if (line.rfind("#,", 0) == 0) {
            if (line.find("fuzzy") != std::string::npos)
                fuzzy = true;
            continue;
        }
        if (line[0] == '#')
            continue;
        const std::string keyword = line.substr(0, line.find(' '));
        // A msgctxt starts an entry, and so does a msgid that does not follow its msgctxt.
        if (keyword == "msgctxt" || (keyword == "msgid" && (!started || sawSource))) {
            finish();
            started = true;
            sawSource = false;
            entry.line = number;
            entry.fuzzy = fuzzy;
            fuzzy = false;
        }
        if (keyword == "msgctxt") {
            target = &entry.context;
        } else if (keyword == "msgid") {
            target = &entry.source;
            sawSource = true;
        } else if (keyword == "msgstr") {
            target = &entry.text;
        } else if (keyword.empty() || keyword[0] != '"') {
            error = path + ":" + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
        // A line of only a string continues the one before.
        if (target == nullptr || !Unquote(line, *target)) {
            error = path + ":" + std::to_string(number) + ": bad string";
            return false;
        }
    }
    finish();
    // The header (empty msgid) is not a text.
    std::erase_if(catalog.entries, [](const Entry& e) { return e.source.empty(); });
    return true;
}

// Placeholders a text carries, sorted: %1, %2 and %s.
std::multiset<std::string> Placeholders(const std::string& text) {
    std::multiset<std::string> found;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '%' &&
            (std::isdigit(static_cast<unsigned char>(text[i + 1])) || text[i + 1] == 's'))
            found.insert(text.substr(i, 2));
    }
    return found;
}

// The accelerator letter of a menu text (the character after a lone '&'), lower-cased for
// ASCII and as UTF-8 bytes otherwise; empty when there is none.
std::string Mnemonic(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        const auto lead = static_cast<unsigned char>(text[i + 1]);
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        std::string letter = text.substr(i + 1, length);
        if (length == 1)
            letter[0] = static_cast<char>(std::tolower(lead));
        return letter;
    }
    return {};
}

std::string Key(const Entry& e) {
    return e.context + '\x04' + e.source;
}

// The checks; every problem is printed and counted.
int Check(const Catalog& tmpl, const std::string& language, const Catalog& catalog) {
    int problems = 0;
    auto report = [&](const Entry& e, const std::string& what) {
        std::cerr << catalog.path << ":" << e.line << ": " << language << ": " << what << ": ["
                  << e.context << "] \"" << e.source << "\"\n";
        ++problems;
    };
    std::map<std::string, const Entry*> byKey;
    for (const Entry& e : catalog.entries) {
        if (!byKey.emplace(Key(e), &e).second)
            report(e, "given twice");
    }
    std::map<std::string, std::map<std::string, const Entry*>> menus; // context -> letter -> entry
    for (const Entry& wanted : tmpl.entries) {
        const auto found = byKey.find(Key(wanted));
        if (found == byKey.end()) {
            std::cerr << catalog.path << ": " << language << ": missing: [" << wanted.context
                      << "] \"" << wanted.source << "\"\n";
            ++problems;
            continue;
        }
        const Entry& e = *found->second;
        if (e.text.empty()) {
            report(e, "not translated");
            continue;
        }
        if (e.fuzzy)
            report(e, "marked fuzzy");
        if (Placeholders(e.text) != Placeholders(e.source))
            report(e, "placeholders differ from the English");
        if (e.context.rfind("menu ", 0) == 0) {
            const std::string letter = Mnemonic(e.text);
            if (Mnemonic(e.source).empty() != letter.empty())
                report(e, "the '&' accelerator is missing or added");
            if (!letter.empty()) {
                auto [at, added] = menus[e.context].emplace(letter, &e);
                if (!added)
                    report(e, "accelerator '" + letter + "' collides with \"" + at->second->text +
                                  "\" in the same menu");
            }
        }
    }
    for (const Entry& e : catalog.entries) {
        const bool known = std::any_of(tmpl.entries.begin(), tmpl.entries.end(),
                                       [&](const Entry& t) { return Key(t) == Key(e); });
        if (!known)
            report(e, "not in the template (obsolete or misspelt)");
    }
    return problems;
}

void WriteCString(std::ostream& out, const std::string& text) {
    out << '"';
    for (const char c : text) {
        switch (c) {
        case '\n':
            out << "\\n";
            break;
        case '"':
            out << "\\\"";
            break;
        case '\\':
            out << "\\\\";
            break;
        default:
            out << c;
        }
    }
    out << '"';
}

std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += ' ';
        else
            out += c;
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: make_string_tables TEMPLATE OUTPUT.cpp LAUNCHER_DIR LANG=FILE.po...\n";
        return 2;
    }
    std::string error;
    Catalog tmpl;
    if (!ReadCatalog(argv[1], tmpl, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    // The English itself must not collide either.
    int problems = 0;
    {
        Catalog english = tmpl;
        for (Entry& e : english.entries)
            e.text = e.source;
        problems += Check(tmpl, "en", english);
    }
    std::vector<std::pair<std::string, Catalog>> catalogs;
    for (int i = 4; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto eq = arg.find('=');
        if (eq == std::string::npos) {
            std::cerr << "not LANG=FILE.po: " << arg << "\n";
            return 2;
        }
        Catalog catalog;
        if (!ReadCatalog(arg.substr(eq + 1), catalog, error)) {
            std::cerr << error << "\n";
            return 1;
        }
        problems += Check(tmpl, arg.substr(0, eq), catalog);
        catalogs.emplace_back(arg.substr(0, eq), std::move(catalog));
    }
    if (problems > 0) {
        std::cerr << "make_string_tables: " << problems << " problem(s) in the translations\n";
        return 1;
    }

    std::ostringstream out;
    out << "// Made by make_string_tables from po/ at build time: do not edit.\n"
        << "#include \"res/catalogs.h\"\n\nnamespace {\n\n";
    for (const auto& [language, catalog] : catalogs) {
        out << "const CatalogEntry k_" << language << "[] = {\n";
        for (const Entry& e : catalog.entries) {
            if (e.context == "launcher")
                continue;
            out << "    {";
            WriteCString(out, e.context);
            out << ", ";
            WriteCString(out, e.source);
            out << ", ";
            WriteCString(out, e.text);
            out << "},\n";
        }
        out << "};\n\n";
    }
    out << "} // namespace\n\nconst Catalog g_catalogs[] = {\n";
    for (const auto& [language, catalog] : catalogs)
        out << "    {\"" << language << "\", k_" << language << ", std::size(k_" << language
            << ")},\n";
    out << "};\nconst std::size_t g_catalogCount = std::size(g_catalogs);\n";

    const std::string text = out.str();
    std::ifstream old(argv[2]);
    std::stringstream oldText;
    oldText << old.rdbuf();
    if (oldText.str() != text) {
        std::ofstream file(argv[2]);
        file << text;
        if (!file) {
            std::cerr << argv[2] << ": cannot write\n";
            return 1;
        }
    }

    std::filesystem::create_directories(argv[3]);
    for (const auto& [language, catalog] : catalogs) {
        std::ofstream file(std::filesystem::path(argv[3]) / language);
        for (const Entry& e : catalog.entries)
            if (e.context == "launcher")
                file << Escaped(e.source) << '\t' << Escaped(e.text) << '\n';
        if (!file) {
            std::cerr << argv[3] << "/" << language << ": cannot write\n";
            return 1;
        }
    }
    return 0;
}
