#include "platform/sound/sdl_audio_lock.h"

namespace pibo::sound {

std::mutex& SdlAudioLock() {
    static std::mutex lock;
    return lock;
}

} // namespace pibo::sound
