#include "platform/gdi/gdi_seam.h"

namespace pibo::gdi {

namespace {

GdiSeam* g_seam = nullptr;

} // namespace

GdiSeam* InstallGdiSeam(GdiSeam* seam) {
    GdiSeam* previous = g_seam;
    g_seam = seam;
    return previous;
}

GdiSeam* InstalledGdiSeam() {
    return g_seam;
}

} // namespace pibo::gdi
