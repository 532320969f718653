#include "platform/sound/audio_driver_choice.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/win/environment.h"

namespace pibo::sound {

using pibo::win::EnvironmentValue;

bool PipeWireServerAnswers() {
    std::string name = EnvironmentValue("PIPEWIRE_REMOTE");
    if (name.empty())
        name = "pipewire-0";
    std::string path = name;
    if (name.front() != '/') {
        std::string dir = EnvironmentValue("PIPEWIRE_RUNTIME_DIR");
        if (dir.empty())
            dir = EnvironmentValue("XDG_RUNTIME_DIR");
        if (dir.empty())
            return false;
        path = dir + "/" + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A socket file left behind by a server that has gone refuses the connection.
    const bool answers =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answers;
}

std::string AudioDriverOrder(bool pipeWireServer) {
    return pipeWireServer ? "pipewire,pulseaudio,alsa" : "pulseaudio,alsa";
}

} // namespace pibo::sound
