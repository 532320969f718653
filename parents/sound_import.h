// A chosen sound file checked before it comes into the family's folder: it must decode as the
// program plays it (the sound service's own decoder). The window then writes its bytes whole or not
// at all (atomic_write.h).
#pragma once

#include <string>

#include <QByteArray>

namespace pibo::parents {

// Larger files are no sound for a key (five minutes of CD audio is 50 MB).
inline constexpr long long kMaxSoundFileBytes = 64LL << 20;

// The file's bytes when it is a sound the program plays; false otherwise.
bool ReadPlayableSound(const std::string& source, QByteArray* bytes);

} // namespace pibo::parents
