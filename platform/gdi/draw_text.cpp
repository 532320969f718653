// DrawTextA in the context's default font and colours: the system's font and window-text colour,
// which the toolkit draws.
#include <cstring>
#include <string_view>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/retained_surface.h"
#include "platform/gdi/toolkit.h"

int DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format) {
    using namespace pibo::gdi;
    const SystemText* system = InstalledSystemText();
    if (!IsSurface(hdc) || !lpchText || !lprc || !system || !system->Ready())
        return 0;
    const std::size_t length =
        cchText < 0 ? std::strlen(lpchText) : static_cast<std::size_t>(cchText);
    const std::string_view text(lpchText, length);
    const Rect rect{lprc->left, lprc->top, lprc->right - lprc->left, lprc->bottom - lprc->top};
    // A window's kept client area keeps the text as such; it is drawn when the area is shown.
    if (hdc->retained && hdc->retained->RecordText(rect, format, text))
        return system->Measure(rect, format, text);
    Canvas* canvas = SurfaceCanvas(hdc);
    if (!canvas)
        return 0;
    return canvas->DrawText(rect, format, text);
}
