#include "platform/sound/sound.h"

#include <atomic>

#include "platform/sound/sound_service_queue.h"
#include "platform/sound/sound_sink.h"

namespace pibo::sound {
namespace {

// The sound service: the file is looked for, decoded and played on its worker.
class ServiceSink final : public SoundSink {
public:
    void Play(LPCSTR pszSound, DWORD fdwSound) override {
        // A null sound stops the one playing. Every other request names a file: the program asks
        // for nothing else (no aliases, no resources), and is always treated as asynchronous.
        if (!pszSound)
            PostSoundJob({SoundJob::Kind::Stop, {}, 0, 0});
        else
            PostSoundJob({SoundJob::Kind::File, pszSound, fdwSound, 0});
    }
    void Beep(UINT uType) override { PostSoundJob({SoundJob::Kind::Beep, {}, 0, uType}); }
};

ServiceSink g_service;
std::atomic<SoundSink*> g_sink{&g_service};

} // namespace

SoundSink* SetSoundSink(SoundSink* sink) {
    SoundSink* previous = g_sink.exchange(sink ? sink : &g_service);
    return previous == &g_service ? nullptr : previous;
}

} // namespace pibo::sound

// Both return at once. As no caller can learn whether a file plays, both report success.

BOOL PlaySoundA(LPCSTR pszSound, HMODULE, DWORD fdwSound) {
    pibo::sound::g_sink.load()->Play(pszSound, fdwSound);
    return TRUE;
}

BOOL MessageBeep(UINT uType) {
    pibo::sound::g_sink.load()->Beep(uType);
    return TRUE;
}
