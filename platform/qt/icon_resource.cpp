#include "platform/qt/icon_resource.h"

#include <QFile>

namespace pibo::qt {

namespace {

// The program's one icon; its renditions are built into the executable as Qt resources.
constexpr UINT kProgramIcon = 128;

} // namespace

QIcon LoadIconResource(HINSTANCE hInstance, int largest) {
    QIcon icon;
    if (!hInstance || hInstance->icon != kProgramIcon)
        return icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        if (size > largest)
            break;
        const QString file = QStringLiteral(":/icons/%1.png").arg(size);
        if (QFile::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    return icon;
}

} // namespace pibo::qt
