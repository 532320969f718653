// The translations, one catalog per language, compiled from po/<language>.po at build time by
// the host tool make_string_tables (tools/). Each entry is the English text in the place its
// context names and its translation.
#pragma once

#include <cstddef>
#include <iterator>

struct CatalogEntry {
    const char* context; // where the text is shown: "string 61443", "menu 128.0", "dialog 100.1"
    const char* source;  // the English text
    const char* text;    // the translation
};

struct Catalog {
    const char* language; // a locale's language, as "de" or "pt_BR"
    const CatalogEntry* entries;
    std::size_t entryCount;
};

extern const Catalog g_catalogs[];
extern const std::size_t g_catalogCount;
