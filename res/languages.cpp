#include "res/languages.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "res/catalogs.h"
#include "res/module.h"

namespace {

// One language's copy of the module's tables, its texts looked up in the catalog.
class TranslatedModule {
public:
    TranslatedModule(const ResourceModule& english, const Catalog& catalog);
    const ResourceModule& module() const { return m_module; }

private:
    LPCSTR translate(const std::string& context, LPCSTR source) const;

    const Catalog& m_catalog;
    std::vector<StringResource> m_strings;
    std::vector<std::vector<MenuItemResource>> m_items; // per popup, all menus in a row
    std::vector<std::vector<MenuPopupResource>> m_popups;
    std::vector<MenuResource> m_menus;
    std::vector<std::vector<DialogItemResource>> m_dialogItems;
    std::vector<DialogResource> m_dialogs;
    ResourceModule m_module;
};

LPCSTR TranslatedModule::translate(const std::string& context, LPCSTR source) const {
    if (source == nullptr)
        return source;
    for (std::size_t i = 0; i < m_catalog.entryCount; ++i) {
        const CatalogEntry& entry = m_catalog.entries[i];
        if (context == entry.context && std::strcmp(source, entry.source) == 0)
            return entry.text;
    }
    return source;
}

TranslatedModule::TranslatedModule(const ResourceModule& english, const Catalog& catalog)
    : m_catalog(catalog), m_module(english) {
    for (std::size_t i = 0; i < english.stringCount; ++i) {
        StringResource s = english.strings[i];
        s.text = translate("string " + std::to_string(s.id), s.text);
        m_strings.push_back(s);
    }
    for (std::size_t m = 0; m < english.menuCount; ++m) {
        const MenuResource& menu = english.menus[m];
        const std::string context = "menu " + std::to_string(menu.id);
        std::vector<MenuPopupResource> popups;
        for (std::size_t p = 0; p < menu.popupCount; ++p) {
            MenuPopupResource popup = menu.popups[p];
            popup.text = translate(context, popup.text);
            std::vector<MenuItemResource> items(popup.items, popup.items + popup.itemCount);
            for (MenuItemResource& item : items)
                item.text = translate(context + "." + std::to_string(p), item.text);
            m_items.push_back(std::move(items));
            popups.push_back(popup);
        }
        m_popups.push_back(std::move(popups));
    }
    for (std::size_t d = 0; d < english.dialogCount; ++d) {
        DialogResource dialog = english.dialogs[d];
        const std::string context = "dialog " + std::to_string(dialog.id);
        dialog.caption = translate(context, dialog.caption);
        std::vector<DialogItemResource> items(dialog.items, dialog.items + dialog.itemCount);
        for (std::size_t i = 0; i < items.size(); ++i) {
            // An icon control's text is the icon's number, not a text.
            if ((items[i].style & SS_TYPEMASK) == SS_ICON &&
                std::strcmp(items[i].className, "Static") == 0)
                continue;
            items[i].text = translate(context + "." + std::to_string(i), items[i].text);
        }
        m_dialogItems.push_back(std::move(items));
        m_dialogs.push_back(dialog);
    }

    // The pointers, once every table has its final place.
    std::size_t nextItems = 0;
    for (std::size_t m = 0; m < english.menuCount; ++m) {
        for (MenuPopupResource& popup : m_popups[m])
            popup.items = m_items[nextItems++].data();
        MenuResource menu = english.menus[m];
        menu.popups = m_popups[m].data();
        m_menus.push_back(menu);
    }
    for (std::size_t d = 0; d < m_dialogs.size(); ++d)
        m_dialogs[d].items = m_dialogItems[d].data();
    m_module.strings = m_strings.data();
    m_module.menus = m_menus.data();
    m_module.dialogs = m_dialogs.data();
    m_module.language = catalog.language;
}

const std::vector<std::unique_ptr<TranslatedModule>>& TranslatedModules() {
    static const auto modules = [] {
        std::vector<std::unique_ptr<TranslatedModule>> all;
        for (std::size_t i = 0; i < g_catalogCount; ++i)
            all.push_back(std::make_unique<TranslatedModule>(g_piboModule, g_catalogs[i]));
        return all;
    }();
    return modules;
}

bool IsSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

// "de_DE.UTF-8@euro" is "de_DE".
std::string WithoutCodesetAndModifier(std::string name) {
    return name.substr(0, name.find_first_of(".@"));
}

} // namespace

std::vector<std::string> PiboLanguages() {
    std::vector<std::string> languages{"en"};
    for (std::size_t i = 0; i < g_catalogCount; ++i)
        languages.emplace_back(g_catalogs[i].language);
    return languages;
}

const ResourceModule* PiboModuleForLanguage(const std::string& language) {
    // English is the program's own module: nothing to make.
    if (language == "en")
        return &g_piboModule;
    for (const auto& translated : TranslatedModules()) {
        if (language == translated->module().language)
            return &translated->module();
    }
    return &g_piboModule;
}

std::string ChooseLanguage(const char* language, const char* lcAll, const char* lcMessages,
                           const char* lang) {
    const char* locale = IsSet(lcAll) ? lcAll : IsSet(lcMessages) ? lcMessages : lang;
    std::vector<std::string> candidates;
    const std::string localeName = IsSet(locale) ? locale : "";
    const std::string bare = WithoutCodesetAndModifier(localeName);
    // The C locale speaks English, whatever LANGUAGE says.
    if (bare.empty() || bare == "C" || bare == "POSIX")
        return "en";
    if (IsSet(language)) {
        std::string list = language;
        for (std::size_t start = 0; start <= list.size();) {
            const std::size_t end = std::min(list.find(':', start), list.size());
            if (end > start)
                candidates.push_back(list.substr(start, end - start));
            start = end + 1;
        }
    }
    candidates.push_back(localeName);
    const std::vector<std::string> known = PiboLanguages();
    auto has = [&known](const std::string& name) {
        return std::find(known.begin(), known.end(), name) != known.end();
    };
    for (const std::string& candidate : candidates) {
        const std::string name = WithoutCodesetAndModifier(candidate);
        if (has(name))
            return name;
        const std::string languageOnly = name.substr(0, name.find('_'));
        if (has(languageOnly))
            return languageOnly;
    }
    return "en";
}

const ResourceModule* PiboModuleForSession() {
    return PiboModuleForLanguage(ChooseLanguage(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                                                std::getenv("LC_MESSAGES"), std::getenv("LANG")));
}
