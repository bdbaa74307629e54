// HID mode: the reader thread decodes each report and applies the typing rule; the main thread
// only waits for a signal or for the reader's end.
#include "HidMonitor.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "ChunkText.h"
#include "HidTarget.h"
#include "HidrawScale.h"
#include "KeyRecorder.h"
#include "LineReadings.h"
#include "hid/HidScaleReport.h"
#include "hid/SettledWeightGate.h"
#include "keys/Translator.h"

namespace vantrel::monitor {
namespace {

// Shows the reports of one HID scale as tab-separated lines, with the text the translator would
// type, until a signal or a device failure ends it. RunHidMonitor opens the scale, starts
// Reader::Run on a second thread and sleeps in poll; the reader takes each report through decoder,
// gate and translator and prints the line. The reader announces a failure through the eventfd
// `ended`, and the main thread ends a waiting read with Wake.
std::string HexBytes(const std::uint8_t* bytes, std::size_t count) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i != 0) text += ' ';
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return text;
}

// The order of the members matters: translator is built from recorder, so recorder must be
// constructed first. RunHidMonitor fills owner and ended before the thread starts.
struct Reader {
    HidrawScale scale;
    SettledWeightGate gate;
    KeyRecorder recorder;
    Translator translator{recorder};
    KeystrokeOwner owner;
    int ended = -1;  // an eventfd the reader signals when the device fails

    // What the translator types of an admitted reading: its value and the line end.
    std::string Typed(const ScaleReading& reading) {
        // Without this, the keys of earlier readings would show up again in front of this one.
        recorder.events.clear();
        const std::string text = reading.Text() + '\r';
        translator.TypeChunk(owner, reinterpret_cast<const std::uint8_t*>(text.data()),
                             static_cast<std::uint32_t>(text.size()));
        return TypedText(recorder.events);
    }

    void ShowReport(const std::uint8_t* report, std::size_t size) {
        const auto reading = DecodeHidScaleReport(report, size);
        std::string line = std::to_string(size) + '\t' + HexBytes(report, size) + '\t';
        if (reading) {
            line += DescribeReading(*reading) + '\t';
            // The gate is asked about each decoded reading, also those it refuses; the last column
            // is then empty.
            if (gate.Admit(*reading)) line += Typed(*reading);
        } else {
            line += "ignored\t";
        }
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
    }

    void Run() {
        std::uint8_t report[64];
        for (;;) {
            const HidReadResult result = scale.Read(report, sizeof report);
            // The wake comes from the main thread, which is already ending, so nothing is
            // signalled back.
            if (result.kind == HidReadResult::Woken) return;
            if (result.kind == HidReadResult::Failed) {
                std::fprintf(stderr, "vantrel-monitor: %s\n",
                             scale.ReadFailure(result.errorCode).c_str());
                // Makes `ended` readable, which gets the main thread out of poll and the exit
                // status to 1.
                const std::uint64_t one = 1;
                (void)!write(ended, &one, sizeof one);
                return;
            }
            ShowReport(report, result.size);
        }
    }
};

}  // namespace

int RunHidMonitor(const MonitorOptions& options) {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Blocked before the reader thread exists, as a new thread inherits the mask. With the signals
    // unblocked, SIGINT would take its default action and end the process instead of arriving at
    // signalFd.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    HidTarget target;
    std::string message;
    if (!ResolveHidTarget(options.hidDevice, target, message)) {
        std::fprintf(stderr, "vantrel-monitor: %s\n", message.c_str());
        return 1;
    }
    Reader reader;
    reader.owner.window = kNoWindow;
    reader.owner.portOpen = 1;
    reader.owner.RDataMode = options.mode;
    if (!reader.scale.Open(target.path, target.name)) {
        std::fprintf(stderr, "vantrel-monitor: %s\n", reader.scale.OpenFailure().c_str());
        return 1;
    }
    reader.gate.Opened();
    const int signalFd = signalfd(-1, &signals, SFD_CLOEXEC);
    reader.ended = eventfd(0, EFD_CLOEXEC);
    if (signalFd < 0 || reader.ended < 0) {
        std::perror("vantrel-monitor: cannot wait for signals");
        return 1;
    }
    std::fprintf(stderr, "vantrel-monitor: reading the %s; Ctrl+C ends\n",
                 reader.scale.Name().c_str());
    std::thread thread([&reader] { reader.Run(); });
    pollfd waits[2] = {{signalFd, POLLIN, 0}, {reader.ended, POLLIN, 0}};
    while (poll(waits, 2, -1) < 0 && errno == EINTR) {
    }
    // A failure decides the exit status even when a signal came at the same time.
    const bool failed = (waits[1].revents & POLLIN) != 0;
    // The order counts: the reader uses the scale and `ended` until it is joined, so both are
    // closed only after that.
    reader.scale.Wake();
    thread.join();
    reader.scale.Close();
    close(signalFd);
    close(reader.ended);
    return failed ? 1 : 0;
}

}  // namespace vantrel::monitor
