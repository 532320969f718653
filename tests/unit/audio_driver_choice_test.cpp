#include "platform/sound/audio_driver_choice.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "tests/unit/sound_test_folder.h"

using namespace pibo::sound;

namespace {

// Sets an environment variable (or removes it, for nothing) for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// A Unix socket at `path`: listening while `listening`, else closed again, leaving its file.
int Socket(const std::string& path, bool listening) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        (listening && ::listen(fd, 4) != 0)) {
        ::close(fd);
        return -1;
    }
    if (!listening) {
        ::close(fd);
        return 0;
    }
    return fd;
}

} // namespace

// PipeWire is tried only where its server answers on the socket its clients would use; a socket
// file left by a server that has gone, or none at all, means PulseAudio and then ALSA.
TEST(AudioDriverChoice, PipeWireOnlyWhereItsServerAnswers) {
    SoundTestFolder runtime;
    SoundTestFolder other;
    ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.path());
    ScopedEnv dir("PIPEWIRE_RUNTIME_DIR", std::nullopt);
    ScopedEnv remote("PIPEWIRE_REMOTE", std::nullopt);

    EXPECT_FALSE(PipeWireServerAnswers()); // nothing there
    ASSERT_EQ(Socket(runtime / "pipewire-0", false), 0);
    EXPECT_FALSE(PipeWireServerAnswers()); // a stale socket file
    ::unlink((runtime / "pipewire-0").c_str());
    const int server = Socket(runtime / "pipewire-0", true);
    ASSERT_GE(server, 0);
    EXPECT_TRUE(PipeWireServerAnswers());

    {
        ScopedEnv elsewhere("PIPEWIRE_RUNTIME_DIR", other.path());
        EXPECT_FALSE(PipeWireServerAnswers());
    }
    {
        ScopedEnv named("PIPEWIRE_REMOTE", "other-0");
        EXPECT_FALSE(PipeWireServerAnswers());
    }
    {
        ScopedEnv absolute("PIPEWIRE_REMOTE", runtime / "pipewire-0");
        ScopedEnv noRuntime("XDG_RUNTIME_DIR", std::nullopt);
        EXPECT_TRUE(PipeWireServerAnswers());
    }
    ::close(server);

    EXPECT_EQ(AudioDriverOrder(true), "pipewire,pulseaudio,alsa");
    EXPECT_EQ(AudioDriverOrder(false), "pulseaudio,alsa");
}
