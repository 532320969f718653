#include "platform/lock/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace pibo::lock {

namespace {

QLocalServer* g_server = nullptr;

// Tells the running instance to come to the front; it may still be starting, so the socket is
// given a moment to appear.
void AskTheFirstToRaise(const QString& socketPath) {
    const QDeadlineTimer deadline(2000);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(500)) {
            socket.write("raise\n");
            socket.waitForBytesWritten(500);
            socket.disconnectFromServer();
            return;
        }
        QThread::msleep(100);
    }
}

} // namespace

std::string RuntimeDirectory() {
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (!dir || !*dir || ::stat(dir, &st) != 0 || !S_ISDIR(st.st_mode))
        return {};
    return dir;
}

bool ClaimOnlyInstance(const std::string& runtimeDir, std::function<void()> onRaise) {
    if (runtimeDir.empty())
        return true;
    const std::string lockPath = runtimeDir + "/pibo.lock";
    const QString socketPath = QString::fromStdString(runtimeDir + "/pibo.socket");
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
    // The lock is ours: a socket left by a copy that crashed is stale.
    QLocalServer::removeServer(socketPath);
    g_server = new QLocalServer(QCoreApplication::instance());
    g_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!g_server->listen(socketPath))
        return true;
    QObject::connect(g_server, &QLocalServer::newConnection, g_server, [onRaise] {
        while (QLocalSocket* socket = g_server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, onRaise] {
                if (socket->readAll().contains("raise") && onRaise)
                    onRaise();
            });
        }
    });
    return true;
}

} // namespace pibo::lock
