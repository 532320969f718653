// SDL's audio subsystem is used from two threads: the sound service's worker plays and the
// parents' window records. SDL counts the subsystem's users but does not guard starting or ending
// it, or opening or closing a device, against two threads at once, so each such call holds this
// lock.
#pragma once

#include <mutex>

namespace pibo::sound {

std::mutex& SdlAudioLock();

} // namespace pibo::sound
