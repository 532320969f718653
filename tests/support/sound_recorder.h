// A recording seam for tests: while a SoundRecorder lives it is the sound sink, so PlaySoundA and
// MessageBeep are recorded instead of played, and tests of the program can check which sounds it
// asks for without an audio server. Recorders nest; the newest one records, and the one before
// it records again once it is gone.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/sound/sound_sink.h"

struct SoundRequest {
    enum Kind { Play, Beep } kind;
    std::string path; // PlaySoundA's path; empty for a null path and for beeps
    DWORD flags;      // PlaySoundA's flags
    UINT type;        // MessageBeep's type
};

class SoundRecorder final : public pibo::sound::SoundSink {
public:
    SoundRecorder();
    ~SoundRecorder() override;
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    const std::vector<SoundRequest>& requests() const { return m_requests; }
    void clear();

    void Play(LPCSTR pszSound, DWORD fdwSound) override;
    void Beep(UINT uType) override;

private:
    std::mutex m_mutex;
    std::vector<SoundRequest> m_requests;
    pibo::sound::SoundSink* m_previous;
};
