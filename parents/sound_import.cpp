#include "parents/sound_import.h"

#include <QFile>
#include <QString>

#include "platform/sound/sound_decode.h"

namespace pibo::parents {

bool ReadPlayableSound(const std::string& source, QByteArray* bytes) {
    QFile in(QString::fromStdString(source));
    if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxSoundFileBytes)
        return false;
    // The decoder tells the format by the first bytes, so the copy plays under the key's name.
    if (!pibo::sound::DecodeSoundFile(source))
        return false;
    *bytes = in.readAll();
    return !bytes->isEmpty();
}

} // namespace pibo::parents
