// A seam a test may put into the graphics layer: it is told of what tests observe (objects made
// and freed, palette selections, DrawDib draws), and in the tests' own build of the layer
// (PIBO_GDI_FAULTS) it may make an operation fail as it may on a real system that runs out. The
// program installs none.
#pragma once

#include "platform/gdi/gdi_objects.h"

namespace pibo::gdi {

enum class GdiCall { GetObject, CreatePalette, CreateHalftonePalette, DrawDibOpen, DrawDibDraw };

class GdiSeam {
public:
    virtual ~GdiSeam() = default;
    // True to make this call fail (asked only where PIBO_GDI_FAULTS is defined).
    virtual bool Fails(GdiCall call) = 0;
    virtual void ObjectMade(GdiObject::Kind kind) = 0;
    virtual void ObjectFreed(GdiObject::Kind kind) = 0;
    virtual void PaletteSelected(HDC hdc, HPALETTE palette, BOOL background) = 0;
    virtual void ContextFreed(HDC hdc) = 0;
    virtual void DrawDibDrawn(HDRAWDIB hdd, UINT flags) = 0;
    virtual void DrawDibClosed(HDRAWDIB hdd) = 0;
};

// Installs `seam` (null: none); the one installed before.
GdiSeam* InstallGdiSeam(GdiSeam* seam);
GdiSeam* InstalledGdiSeam();

namespace {

// For the graphics layer: whether an installed seam fails this call. Only the tests build the
// layer's sources with PIBO_GDI_FAULTS; in the program's build no call is failed on purpose.
// Local to each source file, so that the two builds share no definition.
inline bool SeamFails([[maybe_unused]] GdiCall call) {
#ifdef PIBO_GDI_FAULTS
    GdiSeam* seam = InstalledGdiSeam();
    return seam && seam->Fails(call);
#else
    return false;
#endif
}

} // namespace

} // namespace pibo::gdi
