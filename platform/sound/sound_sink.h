// Where PlaySoundA and MessageBeep send their requests: to the sound service, unless a test has
// installed a sink of its own to see which sounds the program asks for, without an audio server.
#pragma once

#include "platform/win/types.h"

namespace pibo::sound {

class SoundSink {
public:
    virtual ~SoundSink() = default;
    // PlaySoundA's path (null to stop the sound playing) and flags.
    virtual void Play(LPCSTR pszSound, DWORD fdwSound) = 0;
    // MessageBeep's type.
    virtual void Beep(UINT uType) = 0;
};

// Installs `sink` (null: the sound service again) and returns the sink installed before it, so
// that a caller can put that one back.
SoundSink* SetSoundSink(SoundSink* sink);

} // namespace pibo::sound
