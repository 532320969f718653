// Stand-in until the recorder lands: no microphone.
#pragma once
#include <string>
namespace pibo::sound {
class VoiceRecorder {
public:
    VoiceRecorder();
    ~VoiceRecorder();
    bool Start(std::string* error, double limitSeconds = 3.0);
    bool IsRecording() const;
    float Level() const;
    void Stop();
    bool SaveWav(const std::string& path, std::string* error);
};
} // namespace pibo::sound
