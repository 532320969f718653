#include "platform/gdi/toolkit.h"

namespace pibo::gdi {

namespace {

const SystemText* g_text = nullptr;

} // namespace

void InstallSystemText(const SystemText* text) {
    g_text = text;
}

const SystemText* InstalledSystemText() {
    return g_text;
}

} // namespace pibo::gdi
