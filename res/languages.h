// The program's resources in each language it speaks: the English module with every text that
// the language's catalog translates put in, text by text, so that a text without a translation
// stays English. Pictures, icon and accelerators are the same in every language.
#pragma once

#include <string>
#include <vector>

#include "platform/win/resource_module.h"

// The languages with a catalog, "en" first.
std::vector<std::string> PiboLanguages();

// The module for a language of PiboLanguages(); the English module for any other.
const ResourceModule* PiboModuleForLanguage(const std::string& language);

// The language of the session as gettext chooses its catalog: the colon-separated list in
// LANGUAGE first, unless the locale is "C" or "POSIX", then the locale of LC_ALL, LC_MESSAGES or
// LANG, the first that is set. Each name loses its codeset and modifier ("de_DE.UTF-8@euro" is
// de_DE) and is tried whole and then as its language alone ("pt_BR", else "pt"); "en" when none
// has a catalog. Null pointers stand for unset variables.
std::string ChooseLanguage(const char* language, const char* lcAll, const char* lcMessages,
                           const char* lang);

// The module for the session's language, from the process's environment.
const ResourceModule* PiboModuleForSession();
