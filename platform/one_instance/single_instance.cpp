#include "platform/one_instance/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>
#include <utility>

#include <QCoreApplication>
#include <QSocketNotifier>

#include "platform/win/environment.h"

namespace pibo::one_instance {

namespace {

// A plain Unix socket and Qt's socket notifier, not Qt Network: the local server is all the
// program needed of it, and loading Qt Network and the libraries it pulls in cost every start
// several milliseconds before the first paint.

bool SocketAddress(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path))
        return false; // too long for a socket's name: every start then runs on its own
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Tells the running instance to come to the front; it may still be starting, so the socket is
// given a moment to appear.
void AskTheFirstToRaise(const std::string& socketPath) {
    sockaddr_un address;
    if (!SocketAddress(socketPath, address))
        return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
            static const char kAsk[] = "raise\n";
            [[maybe_unused]] const ssize_t sent = ::send(fd, kAsk, sizeof(kAsk) - 1, MSG_NOSIGNAL);
            ::close(fd);
            return;
        }
        ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// One connection of a later start: it sends "raise" and closes. Read when it is readable, so a
// client that connects and never writes holds nothing but its own descriptor.
void Serve(int client, const std::function<void()>& onRaise) {
    auto* notifier =
        new QSocketNotifier(client, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, client, onRaise] {
        char buffer[64];
        const ssize_t got = ::recv(client, buffer, sizeof(buffer), MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (got > 0 &&
            std::string_view(buffer, static_cast<std::size_t>(got)).find("raise") !=
                std::string_view::npos &&
            onRaise)
            onRaise();
        // One ask per connection: done once it has been read, closed or broken.
        notifier->setEnabled(false);
        ::close(client);
        notifier->deleteLater();
    });
}

// Listens on the socket; false when it cannot.
bool Listen(const std::string& socketPath, std::function<void()> onRaise) {
    sockaddr_un address;
    if (!SocketAddress(socketPath, address))
        return false;
    // The lock is ours: a socket left by a copy that crashed is stale.
    ::unlink(socketPath.c_str());
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (server < 0)
        return false;
    if (::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::chmod(socketPath.c_str(), 0600) != 0 || ::listen(server, 4) != 0) {
        ::close(server);
        return false;
    }
    auto* notifier =
        new QSocketNotifier(server, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [server, onRaise] {
        int client;
        while ((client = ::accept4(server, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0)
            Serve(client, onRaise);
    });
    // The socket goes with the program, as the lock does.
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed,
                     [socketPath] { ::unlink(socketPath.c_str()); });
    return true;
}

} // namespace

std::string RuntimeDirectory() {
    const std::string dir = pibo::win::EnvironmentValue("XDG_RUNTIME_DIR");
    struct stat st {};
    if (dir.empty() || ::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return {};
    return dir;
}

bool ClaimOnlyInstance(const std::string& runtimeDir, std::function<void()> onRaise) {
    if (runtimeDir.empty())
        return true;
    const std::string lockPath = runtimeDir + "/pibo.lock";
    const std::string socketPath = runtimeDir + "/pibo.socket";
    // Kept open (and so locked) for the life of the process.
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return true; // an unusable runtime folder never keeps the program from starting
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err != EWOULDBLOCK)
            return true;
        AskTheFirstToRaise(socketPath);
        return false;
    }
    Listen(socketPath, std::move(onRaise));
    return true;
}

} // namespace pibo::one_instance
