#include "platform/gdi/toolkit.h"

namespace pibo::gdi {

namespace {

const SystemText* g_text = nullptr;
const BuiltInFiles* g_files = nullptr;

} // namespace

void InstallSystemText(const SystemText* text) {
    g_text = text;
}

const SystemText* InstalledSystemText() {
    return g_text;
}

void InstallBuiltInFiles(const BuiltInFiles* files) {
    g_files = files;
}

const BuiltInFiles* InstalledBuiltInFiles() {
    return g_files;
}

} // namespace pibo::gdi
