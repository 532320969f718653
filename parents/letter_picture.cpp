#include "parents/letter_picture.h"

#include <cstring>

#include <QByteArray>
#include <QImageReader>

#include "media/PictureNumbers.h"
#include "parents/family_files.h"
#include "parents/photo_import.h"
#include "res/pictures.h"

namespace pibo::parents {

namespace {

std::uint32_t Le32(const BYTE* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
}

QImage PackedDib(const BitmapResource& picture) {
    // A bitmap file is the packed DIB behind a 14-byte file header that says where the pixels
    // start: after the info header, the colour masks of BI_BITFIELDS and the colour table.
    if (picture.size < 40)
        return {};
    const std::uint32_t headerSize = Le32(picture.bytes);
    const unsigned bitCount = picture.bytes[14] | (picture.bytes[15] << 8);
    const std::uint32_t compression = Le32(picture.bytes + 16);
    std::uint32_t colors = Le32(picture.bytes + 32);
    if (colors == 0 && bitCount <= 8)
        colors = 1u << bitCount;
    const std::uint32_t offset =
        14 + headerSize + (compression == 3 && headerSize == 40 ? 12 : 0) + colors * 4;
    const std::uint32_t fileSize = static_cast<std::uint32_t>(14 + picture.size);
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    std::memcpy(file.data() + 2, &fileSize, 4); // little-endian machines only, as the program
    std::memcpy(file.data() + 10, &offset, 4);
    file.append(reinterpret_cast<const char*>(picture.bytes), static_cast<qsizetype>(picture.size));
    QImage image;
    image.loadFromData(file, "BMP");
    return image;
}

QImage ReadBounded(const std::string& path, QSize size) {
    QImageReader reader(QString::fromStdString(path));
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (!full.isValid() || full.width() > kMaxPhotoSide || full.height() > kMaxPhotoSide ||
        qint64{full.width()} * full.height() > kMaxPhotoPixels)
        return {};
    // Decoded straight to the small size where the format can (JPEG): a phone's photo of 50
    // million pixels need not be held whole for a thumbnail.
    reader.setScaledSize(size);
    QImage image;
    if (!reader.read(&image))
        return {};
    return image.size() == size
               ? image
               : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QImage BuiltInPicture(char key) {
    UINT number = 0;
    if (IsLetterKey(static_cast<UINT>(key)))
        number = LetterPictureNumber(static_cast<UINT>(key));
    else if (IsDigitKey(static_cast<UINT>(key)))
        number = DigitPictureNumber(static_cast<UINT>(key));
    for (const BitmapResource& picture : g_builtInPictures)
        if (number && picture.id == number)
            return PackedDib(picture);
    return {};
}

QImage CurrentPicture(const std::string& folder, char key, QSize size) {
    for (const std::string& path : OwnPicturesOf(folder, key)) {
        const QImage own = ReadBounded(path, size);
        if (!own.isNull())
            return own;
    }
    const QImage builtIn = BuiltInPicture(key);
    return builtIn.isNull() ? builtIn
                            : builtIn.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace pibo::parents
