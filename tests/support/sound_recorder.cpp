#include "tests/support/sound_recorder.h"

SoundRecorder::SoundRecorder() : m_previous(pibo::sound::SetSoundSink(this)) {}

SoundRecorder::~SoundRecorder() {
    pibo::sound::SetSoundSink(m_previous);
}

void SoundRecorder::clear() {
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

void SoundRecorder::Play(LPCSTR pszSound, DWORD fdwSound) {
    std::lock_guard lock(m_mutex);
    m_requests.push_back({SoundRequest::Play, pszSound ? pszSound : "", fdwSound, 0});
}

void SoundRecorder::Beep(UINT uType) {
    std::lock_guard lock(m_mutex);
    m_requests.push_back({SoundRequest::Beep, {}, 0, uType});
}
