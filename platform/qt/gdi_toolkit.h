// What the graphics layer takes from Qt: text in the application's font and the decoding of
// compressed pictures.
#pragma once

#include "platform/gdi/toolkit.h"
#include "platform/qt/gdi_picture_decoder.h"

namespace pibo::qt {

class QtSystemText : public pibo::gdi::SystemText {
public:
    bool Ready() const override;
    int Measure(pibo::gdi::Rect r, UINT format, std::string_view text) const override;
    int Draw(const pibo::gdi::PixelBuffer& buffer, const pibo::gdi::Rects& clip, pibo::gdi::Rect r,
             UINT format, std::string_view text) const override;
};

// Installs both into the graphics layer while it lives, and puts back what was installed before
// when it goes (the platform object holds one for the program; tests of the graphics layer make
// their own).
class GdiToolkit {
public:
    GdiToolkit();
    ~GdiToolkit();
    GdiToolkit(const GdiToolkit&) = delete;
    GdiToolkit& operator=(const GdiToolkit&) = delete;

private:
    QtSystemText m_text;
    GdiPictureDecoder m_decoder;
    const pibo::gdi::SystemText* m_previousText;
    const pibo::gdi::PictureDecoder* m_previousDecoder;
};

} // namespace pibo::qt
