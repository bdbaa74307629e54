// EndOnSignals: the handler only writes a byte into a pipe (write is safe in a signal handler);
// the event loop reads it and does the work, on the UI thread.
#include "EndOnSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include "SystemErrorText.h"

namespace vantrel {
namespace {

// Left open to the end of the process: a handler may still write after the object has gone.
int g_pipe[2] = {-1, -1};

void NoteSignal(int) {
    const int saved = errno;
    const char byte = 1;
    (void)!write(g_pipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

EndOnSignals::EndOnSignals() {
    if (g_pipe[0] < 0 && pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::fprintf(stderr, "vantrel: cannot catch the end signals: %s\n",
                     SystemErrorText(errno).c_str());
        return;
    }
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
    notifier_ = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Take(); });
}

EndOnSignals::~EndOnSignals() = default;

void EndOnSignals::SetEnd(std::function<void()> end) {
    end_ = std::move(end);
    if (pending_ && notifier_ != nullptr)
        QTimer::singleShot(0, notifier_.get(), [this] { Take(); });
}

void EndOnSignals::Take() {
    char bytes[16];
    while (read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
    pending_ = true;
    if (end_) end_();
}

}  // namespace vantrel
