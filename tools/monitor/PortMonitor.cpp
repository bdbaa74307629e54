// Port mode: the port opens and feeds the translator as in the program; the main thread only
// waits for a signal or for the reader's error.
#include "PortMonitor.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "ChunkText.h"
#include "KeyRecorder.h"
#include "KeySinkChoice.h"
#include "LineReadings.h"
#include "LinuxSerialPlatform.h"
#include "MonitorConnection.h"
#include "PortalToolSink.h"
#include "keys/KeystrokeOwner.h"
#include "keys/TypeReceivedData.h"
#include "serial/CComPort.h"
#include "serial/CSerialException.h"

namespace vantrel::monitor {
namespace {

struct Session {
    explicit Session(KeySink* sink) : recorder(sink) {}

    KeystrokeOwner keys;
    KeyRecorder recorder;
    const CComPort* port = nullptr;
    std::uint64_t lineErrorsShown = 0;  // the reader's alone
    LineReadings readings;
    int readerFailed = -1;  // an eventfd the reader's error handler signals
};

// A count that grows says the line settings differ from the scale's (or the line is noisy).
void ShowLineErrors(Session& session) {
    const std::uint64_t errors = session.port->LineErrors();
    if (errors == session.lineErrorsShown) return;
    session.lineErrorsShown = errors;
    std::fprintf(stderr, "vantrel-monitor: %llu bytes with a parity or framing error so far\n",
                 static_cast<unsigned long long>(errors));
}

void OnChunk(void* owner, const std::uint8_t* bytes, std::uint32_t count) {
    auto* session = static_cast<Session*>(owner);
    session->recorder.events.clear();
    TypeReceivedData(&session->keys, bytes, count);
    const std::string line = std::to_string(count) + '\t' + VisibleBytes(bytes, count) + '\t' +
                             TypedText(session->recorder.events) + '\t' +
                             session->readings.Feed(bytes, count) + '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
    ShowLineErrors(*session);
}

void OnReaderError(void* owner, const CSerialException& error) {
    std::fprintf(stderr, "vantrel-monitor: %s\n", error.what());
    // An eventfd takes writes of eight bytes, hence the 64-bit value; any count above zero wakes
    // the poll.
    const std::uint64_t one = 1;
    (void)!write(static_cast<Session*>(owner)->readerFailed, &one, sizeof one);
}

}  // namespace

int RunPortMonitor(const MonitorOptions& options) {
    const std::int32_t mode = options.mode;
    const int portNumber = options.port.value_or(0);
    const std::uint32_t baud = options.baud;
    // Threads inherit this mask (the reader's, a key sink's own), so the signals reach the
    // signalfd below only.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::unique_ptr<KeySink> sink;
    if (options.type) {
        try {
            ChosenKeySink chosen =
                ChooseKeySink(*KeySinkRouteFromName(options.sink), StartPortalToolSink);
            sink = std::move(chosen.sink);
            if (options.verbose) {
                std::fprintf(stderr, "vantrel-monitor: typing through %s\n",
                             chosen.description.c_str());
            }
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "vantrel-monitor: %s\n", e.what());
            return 1;
        }
    }
    Session session(sink.get());
    session.keys.window = kNoWindow;
    session.keys.RDataMode = mode;
    InstallKeySink(session.recorder);

    const int signalFd = signalfd(-1, &signals, SFD_CLOEXEC);
    session.readerFailed = eventfd(0, EFD_CLOEXEC);
    if (signalFd < 0 || session.readerFailed < 0) {
        std::perror("vantrel-monitor: cannot wait for signals");
        return 1;
    }

    LinuxSerialPlatform serial;
    ConnectionPlatform connection(serial);
    UseConnection(options, connection);
    CComPort port(connection);
    port.SetLineSettings(options.line);
    session.port = &port;
    ConnectPortToTranslator(port, OnChunk, &session);
    port.onError = OnReaderError;
    try {
        if (port.Open(portNumber, baud) == 0) {
            std::fprintf(stderr, "vantrel-monitor: %s\n", port.openFailure.c_str());
            return 1;
        }
    } catch (const CSerialException& e) {
        std::fprintf(stderr, "vantrel-monitor: %s\n", e.what());
        return 1;
    }
    session.keys.portOpen = 1;
    std::fprintf(stderr, "vantrel-monitor: reading %s; Ctrl+C ends\n",
                 ConnectionDescription(options).c_str());

    pollfd waits[2] = {{signalFd, POLLIN, 0}, {session.readerFailed, POLLIN, 0}};
    while (poll(waits, 2, -1) < 0 && errno == EINTR) {
    }
    const bool failed = (waits[1].revents & POLLIN) != 0;
    session.keys.portOpen = 0;
    port.Close();
    close(signalFd);
    close(session.readerFailed);
    return failed ? 1 : 0;
}

}  // namespace vantrel::monitor
