// The sound service without an audio server, with one that hangs, and with one that dies and
// comes back. The caller must never wait, the program must live on, say at most one line about
// it, and play again once a server is there.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/sound/sound.h"
#include "platform/sound/sound_service.h"
#include "tests/audio/audio_test_support.h"
#include "tests/audio/private_pulse_server.h"

using namespace pibo::sound;
using namespace audio_test;

namespace {

// Sends this process's stderr to a file while it lives, to count the lines written there.
class CapturedStderr {
public:
    explicit CapturedStderr(std::string path) : m_path(std::move(path)) {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~CapturedStderr() { Restore(); }
    std::string Restore() {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
        }
        std::ifstream in(m_path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string m_path;
    int m_saved = -1;
};

long Lines(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

// Asks for sounds of every kind. Whether the caller waits is shown by the hanging server below,
// not by timing these calls: what a request costs the caller is measured in bench/sound_bench.
void RequestEverything(const SoundTestFolder& folder) {
    const std::string tone = folder / "tone.wav";
    for (int i = 0; i < 5; ++i) {
        PlaySoundA(tone.c_str(), nullptr, SND_FILENAME | SND_ASYNC);
        PlaySoundA((folder / "missing.wav").c_str(), nullptr, SND_FILENAME | SND_ASYNC);
        MessageBeep(MB_ICONEXCLAMATION);
        Sleep(20);
    }
}

// Makes every kind of request against a server that never answers; true when they all returned
// while the worker's connection, made on the first request, was still waiting for an answer.
bool RequestsReturnWhileTheServerHangs(const SoundTestFolder& folder, int listener) {
    RequestEverything(folder);
    pollfd waiting{listener, POLLIN, 0};
    const bool connected = ::poll(&waiting, 1, 10000) == 1;
    const int first = connected ? ::accept(listener, nullptr, nullptr) : -1;
    // What it sent is read to the end: the end of the stream would mean it gave up.
    char buffer[4096];
    ssize_t got = first >= 0 ? 1 : 0;
    while (got > 0)
        got = ::recv(first, buffer, sizeof buffer, MSG_DONTWAIT);
    const bool stillWaiting = got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    std::fprintf(stderr, "worker connected: %d, still waiting on the server: %d\n", connected,
                 stillWaiting);
    return connected && stillWaiting;
}

class SoundServerLoss : public ::testing::Test {
protected:
    void SetUp() override {
        ShutdownSoundService();
        UsePrivateTheme(m_folder, true);
        ASSERT_TRUE(
            WriteToneWav(m_folder / "tone.wav", WavEncoding::Pcm16, {800.0, 0.3, 44100, 1, 0.5}));
    }
    void TearDown() override { ShutdownSoundService(); }

    SoundTestFolder m_folder;
};

} // namespace

// No server at all: the program goes on, one line at most says that sounds are off, and the
// service shuts down. How long the shutdown takes is measured by bench/sound_bench
// (BM_ShutdownWithoutServer), not timed here.
TEST_F(SoundServerLoss, WithoutAServerRequestsReturnAtOnceAndQuietly) {
    ::setenv("PULSE_SERVER", ("unix:" + (m_folder / "no-server")).c_str(), 1);
    CapturedStderr captured(m_folder / "stderr.txt");
    RequestEverything(m_folder);
    Sleep(300);
    RequestEverything(m_folder);
    ShutdownSoundService();
    const std::string text = captured.Restore();
    EXPECT_LE(Lines(text), 1) << text;
}

// A server that never answers holds the worker, never the caller: every request returns while the
// worker's first connection is still open and unanswered (a caller that waited for the worker
// could only return once the worker gave that connection up, or never). The service gives up
// waiting for the worker at shutdown and the process still ends normally. Run in a child process:
// the worker stays stuck in the audio library until the connection times out.
TEST_F(SoundServerLoss, AHangingServerNeverHoldsTheCaller) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string socketPath = m_folder / "hung.sock";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 64), 0);
    ::setenv("PULSE_SERVER", ("unix:" + socketPath).c_str(), 1);

    EXPECT_EXIT(
        {
            // A caller blocked for good is ended here, and fails the case.
            ::alarm(60);
            const bool returned = RequestsReturnWhileTheServerHangs(m_folder, listener);
            ShutdownSoundService();
            // exit() skips the fixture's destructor: remove the child's folder here.
            std::error_code ignored;
            std::filesystem::remove_all(m_folder.path(), ignored);
            std::exit(returned ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    ::close(listener);
}

// The server is killed while a long sound plays, then started again; the first request after it
// is back is heard, with no request before it to reopen the device. Either the device is still
// open on the dead server (no request came in between), or requests came while the server was
// away: they return, play nothing then and nothing later, and say so in one line at most.
TEST_F(SoundServerLoss, TheFirstRequestAfterTheServerIsBackIsHeard) {
    ASSERT_TRUE(
        WriteToneWav(m_folder / "before.wav", WavEncoding::Pcm16, {600.0, 8.0, 44100, 1, 0.5}));
    ASSERT_TRUE(
        WriteToneWav(m_folder / "after.wav", WavEncoding::Pcm16, {1000.0, 0.3, 44100, 1, 0.5}));
    for (const bool requestsWhileAway : {false, true}) {
        SCOPED_TRACE(requestsWhileAway ? "requests while the server was away"
                                       : "no request while the server was away");
        ShutdownSoundService();
        PrivatePulseServer server(m_folder.path());
        ASSERT_TRUE(server.Start());
        ::setenv("PULSE_SERVER", server.Address().c_str(), 1);
        CapturedStderr captured(m_folder / "stderr.txt");
        {
            MonitorRecorder recorder("pibo.monitor", server.Address());
            ASSERT_TRUE(recorder.Start());
            ASSERT_TRUE(recorder.WaitForSeconds(2.0));
            const std::size_t mark = recorder.Mark();
            // Eight seconds: the device stays open well past the server's return.
            PlaySoundA((m_folder / "before.wav").c_str(), nullptr, SND_FILENAME | SND_ASYNC);
            ASSERT_TRUE(recorder.WaitForSeconds(2.6));
            const Heard h = Listen(recorder.Samples(), mark, recorder.Mark());
            ASSERT_TRUE(h.heard);
            EXPECT_NEAR(h.frequency, 600.0, 12.0);
        }
        server.Kill(SIGKILL);
        if (requestsWhileAway) {
            RequestEverything(m_folder); // the 800 Hz tone: must not turn up later
            // Time for the worker to try the dead server for those requests; on a busy machine
            // a try that lands after the server is back would rightly play them.
            Sleep(1500);
        }
        ASSERT_TRUE(server.Start());
        MonitorRecorder recorder("pibo.monitor", server.Address());
        ASSERT_TRUE(recorder.Start());
        ASSERT_TRUE(recorder.WaitForSeconds(2.0)) << "the recording is dead";
        const std::size_t mark = recorder.Mark();
        PlaySoundA((m_folder / "after.wav").c_str(), nullptr, SND_FILENAME | SND_ASYNC);
        ASSERT_TRUE(
            recorder.WaitForSeconds(static_cast<double>(mark) / MonitorRecorder::kRate + 0.8));
        const std::vector<double> x = recorder.Samples();
        // Two seconds recorded before the request, and a tone heard after it: the recording is
        // alive, so the silence before counts.
        EXPECT_FALSE(Listen(x, 0, mark).heard) << "a sound from before the server came back";
        const Heard h = Listen(x, mark, x.size());
        ASSERT_TRUE(h.heard) << "the first request after the server came back was lost";
        EXPECT_NEAR(h.frequency, 1000.0, 20.0);

        ShutdownSoundService();
        const std::string text = captured.Restore();
        EXPECT_LE(Lines(text), 1) << text;
    }
}
