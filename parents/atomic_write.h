// A file written whole or not at all: the bytes go into a temporary file beside the target, which
// is renamed over it only once everything is written and flushed. A write cut short (a full disk,
// a failing writer) leaves the old file as it was and no temporary file behind.
#pragma once

#include <functional>

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace pibo::parents {

// `write` fills the device and returns whether it wrote everything.
bool WriteAtomically(const QString& path, const std::function<bool(QIODevice&)>& write);
bool WriteAtomically(const QString& path, const QByteArray& bytes);

} // namespace pibo::parents
