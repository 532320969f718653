// A parent's voice for a letter, recorded from the default microphone through SDL. The recording
// is kept in memory (a few seconds of mono samples) and only written when the caller asks, so
// that a recording the parent does not keep never touches the disk.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pibo::sound {

// Why a recording could not be made or saved, so that the caller can say it in its own words.
enum class VoiceProblem {
    None,
    NoMicrophone,    // no capture device, or no sound server
    MicrophoneBusy,  // a device is there but would not open
    Silent,          // nothing stood above the noise
    NothingRecorded, // saved before anything was recorded, or while still recording
    DiskFull,        // no room left (or the file size limit)
    ReadOnly,        // the folder cannot be written to
    CannotWrite,     // any other failure to write
};

// One recording from the default microphone. Start, then Stop (or it stops by itself after the
// limit); the level is for a meter and may be read from any thread.
class VoiceRecorder {
public:
    VoiceRecorder();
    ~VoiceRecorder(); // stops and discards an unfinished recording
    VoiceRecorder(const VoiceRecorder&) = delete;
    VoiceRecorder& operator=(const VoiceRecorder&) = delete;

    // Opens the default capture device and starts; false with one sentence (English; the caller
    // shows it) when no microphone is there or it is busy.
    bool Start(std::string* error, double limitSeconds = 3.0);
    bool IsRecording() const; // false once stopped by Stop() or the limit
    float Level() const;      // peak of the last ~50 ms, 0..1
    void Stop();
    // After it stopped: trims the leading silence to under 20 ms, matches the loudness to the
    // shipped sounds and writes a WAV atomically (a temporary file in the same folder renamed over
    // the target; a cut-short write leaves the old file). False with one sentence on a silent
    // recording, a full or read-only disk; nothing half-written is left.
    bool SaveWav(const std::string& path, std::string* error);

    // The kind of the last failure of Start or SaveWav (None after a success).
    VoiceProblem Problem() const { return m_problem; }
    // The samples recorded so far (mono, kVoiceRate), untrimmed; for tests and a play-back.
    std::vector<float> Recorded() const;

private:
    struct Capture;
    static void CaptureCallback(void* self, std::uint8_t* stream, int len);
    void Fail(VoiceProblem problem, std::string* error);

    std::unique_ptr<Capture> m_capture;
    std::uint32_t m_device = 0;
    bool m_audioStarted = false;
    VoiceProblem m_problem = VoiceProblem::None;
};

// The English sentence for each problem, as Start and SaveWav give it.
const char* VoiceProblemSentence(VoiceProblem problem);

} // namespace pibo::sound
