#include "parents/atomic_write.h"

#include <QSaveFile>

namespace pibo::parents {

bool WriteAtomically(const QString& path, const std::function<bool(QIODevice&)>& write) {
    QSaveFile file(path);
    // Never the direct write Qt falls back to where it cannot rename: that is the cut-short file.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!write(file)) {
        file.cancelWriting();
        file.commit(); // removes the temporary file
        return false;
    }
    return file.commit();
}

bool WriteAtomically(const QString& path, const QByteArray& bytes) {
    return WriteAtomically(
        path, [&bytes](QIODevice& device) { return device.write(bytes) == bytes.size(); });
}

} // namespace pibo::parents
