#include "platform/sound/voice_recorder.h"

#include <SDL.h>
#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/sound/atomic_write.h"
#include "platform/sound/audio_driver_choice.h"
#include "platform/sound/sdl_audio_lock.h"
#include "platform/sound/voice_processing.h"

namespace pibo::sound {

namespace {

// 1024 frames are about 21 ms: the meter moves smoothly and the callback wakes seldom.
constexpr Uint16 kBufferFrames = 1024;
constexpr std::size_t kLevelFrames = kVoiceRate / 20; // 50 ms

// libsndfile writes the WAV into memory, so that the disk sees one plain write of the whole file.
struct MemoryFile {
    std::vector<unsigned char> bytes;
    sf_count_t position = 0;
};

sf_count_t MemoryLength(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}
sf_count_t MemorySeek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR)
        base = file->position;
    else if (whence == SEEK_END)
        base = static_cast<sf_count_t>(file->bytes.size());
    file->position = std::max<sf_count_t>(0, base + offset);
    return file->position;
}
sf_count_t MemoryRead(void* ptr, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(file->bytes.size());
    const sf_count_t n = std::clamp<sf_count_t>(size - file->position, 0, count);
    std::memcpy(ptr, file->bytes.data() + file->position, static_cast<std::size_t>(n));
    file->position += n;
    return n;
}
sf_count_t MemoryWrite(const void* ptr, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const auto end = static_cast<std::size_t>(file->position + count);
    if (end > file->bytes.size())
        file->bytes.resize(end);
    std::memcpy(file->bytes.data() + file->position, ptr, static_cast<std::size_t>(count));
    file->position += count;
    return count;
}
sf_count_t MemoryTell(void* user) {
    return static_cast<MemoryFile*>(user)->position;
}

bool EncodeWav(const std::vector<short>& samples, std::vector<unsigned char>* out) {
    SF_VIRTUAL_IO io{&MemoryLength, &MemorySeek, &MemoryRead, &MemoryWrite, &MemoryTell};
    MemoryFile file;
    SF_INFO info{};
    info.samplerate = kVoiceRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (!sf)
        return false;
    const auto count = static_cast<sf_count_t>(samples.size());
    const bool written = sf_write_short(sf, samples.data(), count) == count;
    sf_close(sf);
    if (!written)
        return false;
    *out = std::move(file.bytes);
    return true;
}

VoiceProblem ProblemOfErrno(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return VoiceProblem::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
        return VoiceProblem::ReadOnly;
    default:
        return VoiceProblem::CannotWrite;
    }
}

} // namespace

// Shared with SDL's audio thread. The buffer is sized for the whole limit before the device
// starts, so the callback never allocates; `frames` tells the other threads how much is there.
struct VoiceRecorder::Capture {
    std::vector<float> samples;
    std::atomic<std::size_t> frames{0};
    std::atomic<bool> recording{false};
    std::atomic<float> level{0.0f};
};

const char* VoiceProblemSentence(VoiceProblem problem) {
    switch (problem) {
    case VoiceProblem::None:
        return "";
    case VoiceProblem::NoMicrophone:
        return "No microphone was found.";
    case VoiceProblem::MicrophoneBusy:
        return "The microphone could not be opened; another program may be using it.";
    case VoiceProblem::Silent:
        return "Nothing was heard; speak closer to the microphone and record again.";
    case VoiceProblem::NothingRecorded:
        return "There is no finished recording to save.";
    case VoiceProblem::DiskFull:
        return "The disk is full; the recording was not saved.";
    case VoiceProblem::ReadOnly:
        return "The folder cannot be written to; the recording was not saved.";
    case VoiceProblem::CannotWrite:
        return "The recording could not be saved.";
    }
    return "";
}

VoiceRecorder::VoiceRecorder() : m_capture(std::make_unique<Capture>()) {}

VoiceRecorder::~VoiceRecorder() {
    Stop();
}

void VoiceRecorder::Fail(VoiceProblem problem, std::string* error) {
    m_problem = problem;
    if (error)
        *error = VoiceProblemSentence(problem);
}

bool VoiceRecorder::Start(std::string* error, double limitSeconds) {
    Stop();
    const std::lock_guard sdl(SdlAudioLock());
    if (!m_audioStarted) {
        // The same driver choice as the sound service's. SDL counts the subsystem's users, so the
        // service and the recorder each start and end their own use of it; the recorder holds it
        // only while it records, since the service starts it afresh to find a server that was
        // restarted, which it cannot while another user holds it.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER,
                                AudioDriverOrder(PipeWireServerAnswers()).c_str(),
                                SDL_HINT_DEFAULT);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Fail(VoiceProblem::NoMicrophone, error);
            return false;
        }
        m_audioStarted = true;
    }
    const double seconds = std::clamp(limitSeconds, 0.1, 60.0);
    m_capture->samples.assign(static_cast<std::size_t>(seconds * kVoiceRate), 0.0f);
    m_capture->frames = 0;
    m_capture->level = 0.0f;
    m_capture->recording = true;

    SDL_AudioSpec want{};
    want.freq = kVoiceRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = kBufferFrames;
    want.callback = &VoiceRecorder::CaptureCallback;
    want.userdata = m_capture.get();
    SDL_AudioSpec have{};
    m_device = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (m_device == 0) {
        m_capture->recording = false;
        Fail(SDL_GetNumAudioDevices(1) > 0 ? VoiceProblem::MicrophoneBusy
                                           : VoiceProblem::NoMicrophone,
             error);
        // The next attempt looks for a server and a device afresh.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_audioStarted = false;
        return false;
    }
    m_problem = VoiceProblem::None;
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void VoiceRecorder::CaptureCallback(void* self, std::uint8_t* stream, int len) {
    auto* capture = static_cast<Capture*>(self);
    if (!capture->recording)
        return;
    const auto* in = reinterpret_cast<const float*>(stream);
    const std::size_t count = static_cast<std::size_t>(len) / sizeof(float);
    const std::size_t at = capture->frames.load(std::memory_order_relaxed);
    const std::size_t n = std::min(count, capture->samples.size() - at);
    std::copy(in, in + n, capture->samples.begin() + static_cast<std::ptrdiff_t>(at));
    const std::size_t end = at + n;
    const std::size_t from = end > kLevelFrames ? end - kLevelFrames : 0;
    capture->level = PeakLevel(capture->samples.data() + from, end - from);
    capture->frames.store(end, std::memory_order_release);
    if (end >= capture->samples.size())
        capture->recording = false;
}

bool VoiceRecorder::IsRecording() const {
    return m_device != 0 && m_capture->recording;
}

float VoiceRecorder::Level() const {
    return m_capture->recording ? m_capture->level.load() : 0.0f;
}

void VoiceRecorder::Stop() {
    const std::lock_guard sdl(SdlAudioLock());
    if (m_device != 0) {
        // Closing waits for a running callback, so the samples are complete once it returns.
        SDL_CloseAudioDevice(m_device);
        m_device = 0;
    }
    m_capture->recording = false;
    m_capture->level = 0.0f;
    if (m_audioStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_audioStarted = false;
    }
}

std::vector<float> VoiceRecorder::Recorded() const {
    const std::size_t frames = m_capture->frames.load(std::memory_order_acquire);
    return {m_capture->samples.begin(),
            m_capture->samples.begin() + static_cast<std::ptrdiff_t>(frames)};
}

bool VoiceRecorder::SaveWav(const std::string& path, std::string* error) {
    if (m_device != 0 && !m_capture->recording)
        Stop(); // it stopped by itself at the limit: the device is no longer needed
    if (m_device != 0 || m_capture->frames == 0) {
        Fail(VoiceProblem::NothingRecorded, error);
        return false;
    }
    const std::vector<short> voice = PrepareVoice(Recorded());
    if (voice.empty()) {
        Fail(VoiceProblem::Silent, error);
        return false;
    }
    std::vector<unsigned char> wav;
    if (!EncodeWav(voice, &wav)) {
        Fail(VoiceProblem::CannotWrite, error);
        return false;
    }
    if (const int failure = WriteFileAtomically(path, wav.data(), wav.size()); failure != 0) {
        Fail(ProblemOfErrno(failure), error);
        return false;
    }
    m_problem = VoiceProblem::None;
    return true;
}

} // namespace pibo::sound
