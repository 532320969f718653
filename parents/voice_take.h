// One recording for the parents' window: the microphone recorder behind a small interface, so
// that the window can be driven with a stand-in where there is no microphone.
#pragma once

#include <memory>
#include <string>

namespace pibo::parents {

class VoiceTake {
public:
    virtual ~VoiceTake() = default;
    virtual bool Start(std::string* error, double limitSeconds) = 0;
    virtual bool IsRecording() const = 0;
    virtual float Level() const = 0; // 0..1
    virtual void Stop() = 0;
    virtual bool SaveWav(const std::string& path, std::string* error) = 0;
    // After a SaveWav that failed: whether the microphone heard no voice, rather than the disk
    // refusing the file.
    virtual bool HeardNothing() const = 0;
};

// A take from the default microphone.
std::unique_ptr<VoiceTake> MicrophoneTake();

} // namespace pibo::parents
