/*
 * Adapts the platform VoiceRecorder to the VoiceTake interface. Each call forwards to the single
 * recorder that a Microphone owns.
 */
#include "parents/voice_take.h"

#include "platform/sound/voice_recorder.h"

namespace pibo::parents {

namespace {

class Microphone : public VoiceTake {
public:
    bool Start(std::string* error, double limitSeconds) override {
        return m_recorder.Start(error, limitSeconds);
    }
    bool IsRecording() const override { return m_recorder.IsRecording(); }
    float Level() const override { return m_recorder.Level(); }
    void Stop() override { m_recorder.Stop(); }
    bool SaveWav(const std::string& path, std::string* error) override {
        return m_recorder.SaveWav(path, error);
    }
    // Both Silent and NothingRecorded count as hearing nothing. Every other Problem() value
    // answers false.
    bool HeardNothing() const override {
        return m_recorder.Problem() == pibo::sound::VoiceProblem::Silent ||
               m_recorder.Problem() == pibo::sound::VoiceProblem::NothingRecorded;
    }

private:
    pibo::sound::VoiceRecorder m_recorder;
};

} // namespace

// Each call makes a new Microphone with its own recorder, so two takes never share recorder state.
std::unique_ptr<VoiceTake> MicrophoneTake() {
    return std::make_unique<Microphone>();
}

} // namespace pibo::parents
