#include "platform/sound/voice_recorder.h"
namespace pibo::sound {
VoiceRecorder::VoiceRecorder() = default;
VoiceRecorder::~VoiceRecorder() = default;
bool VoiceRecorder::Start(std::string* error, double) {
    if (error)
        *error = "No microphone.";
    return false;
}
bool VoiceRecorder::IsRecording() const {
    return false;
}
float VoiceRecorder::Level() const {
    return 0;
}
void VoiceRecorder::Stop() {}
bool VoiceRecorder::SaveWav(const std::string&, std::string* error) {
    if (error)
        *error = "Nothing recorded.";
    return false;
}
} // namespace pibo::sound
