// Latency from the last byte of a scale line written into a pseudo-terminal to the last change
// it makes in a native Wayland window: on a headless sway through the virtual keyboard, or
// through the RemoteDesktop portal on a headless KWin (--kde) or mutter (--gnome; the bench
// answers GNOME's question itself, as the tests do).
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "BenchFigures.h"
#include "ChildProcess.h"
#include "GnomeSession.h"
#include "KdeSession.h"
#include "LinuxSerialPlatform.h"
#include "PortalToolSink.h"
#include "PtyPort.h"
#include "SwaySession.h"
#include "WaylandTestKit.h"
#include "WlrootsKeySink.h"
#include "keys/KeystrokeOwner.h"
#include "keys/TypeReceivedData.h"
#include "serial/CComPort.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kPort = 7;
const std::string kLine = "ST,+0001234.56 kg\r\n";  // 19 bytes, as a scale sends it
constexpr int kTypedPerLine = 18;                   // 17 characters and the new line of Enter

}  // namespace

int main(int argc, char** argv) {
    const std::string desktop = argc > 1 ? argv[1] : "";
    const bool kde = desktop == "--kde";
    const bool gnome = desktop == "--gnome";
    if (kde || gnome) --argc, ++argv;
    const int lines = vantrel::bench::CountOption(argc, argv, "--lines", 50);
    if (lines == 0) return 2;
    vantrel::test::PtyPort pty(kPort);
    // Only one of the three is filled. They are declared ahead of the window, the sink and the
    // port, so the session is destroyed after them.
    std::unique_ptr<vantrel::test::SwaySession> sway;
    std::unique_ptr<vantrel::test::KdeSession> kwin;
    std::unique_ptr<vantrel::test::GnomeSession> mutter;
    std::string runtimeDir;
    if (kde) {
        kwin = std::make_unique<vantrel::test::KdeSession>();
        runtimeDir = kwin->runtimeDir();
    } else if (gnome) {
        mutter = std::make_unique<vantrel::test::GnomeSession>();
        runtimeDir = mutter->runtimeDir();
    } else {
        sway = std::make_unique<vantrel::test::SwaySession>("us");
        vantrel::test::EnterWaylandSession(sway->display(), sway->clientRuntimeDir());
        runtimeDir = sway->clientRuntimeDir();
    }
    vantrel::test::ChildProcess window({"env", "QT_QPA_PLATFORM=wayland", TEXT_WINDOW_BINARY,
                                        runtimeDir + "/typed.txt", "--times"});
    // Keys go to whatever has the focus, so nothing may be typed before the window reports it.
    if (window.ReadLine(20s) != "focused") {
        std::fprintf(stderr, "the text window got no focus\n");
        return 1;
    }
    // GNOME asks first: the question takes the focus, the answer gives it back.
    std::thread user;
    if (gnome) {
        // The main thread is inside StartPortalToolSink while the question is open, so a second
        // thread has to answer it.
        user = std::thread([&] {
            // Losing the focus is the sign that the question is up; keys pressed earlier would
            // land in the text window.
            if (window.ReadLine(30s) != "unfocused") return;
            const std::string why = mutter->UserPresses({"Tab", "space", "Alt+s"});
            if (!why.empty()) std::fprintf(stderr, "%s\n", why.c_str());
            // Takes the line about the returned focus out of the window's output. Left there, it
            // would be the first line the measuring loop reads, and stoll throws on text that is
            // not a number.
            window.ReadLine(10s);
        });
    }
    vantrel::ChosenKeySink chosen =
        kde || gnome ? vantrel::StartPortalToolSink()
                     : vantrel::ChosenKeySink{std::make_unique<vantrel::WlrootsKeySink>(),
                                              "virtual keyboard"};
    // From here on the main thread is the window's only reader, so no line of its output can go to
    // the wrong one.
    if (user.joinable()) user.join();
    // chosen keeps ownership of the sink, so it has to outlive the use of it, which ends with
    // UninstallKeySink below.
    vantrel::InstallKeySink(*chosen.sink);
    vantrel::KeystrokeOwner owner;
    owner.window = ~vantrel::WindowId{0};
    vantrel::LinuxSerialPlatform serial;
    vantrel::CComPort port(serial);
    vantrel::ConnectPortToTranslator(port, owner);
    if (port.Open(kPort, 9600) != 1) {
        std::fprintf(stderr, "%s\n", port.openFailure.c_str());
        return 1;
    }
    owner.portOpen = 1;

    std::vector<double> latencies;
    // Kept across lines, since the window reports the length of its whole text and not of the
    // newest line.
    int length = 0;
    for (int i = 0; i < lines; ++i) {
        pty.Write(kLine);
        // Taken once Write has returned, so the time spent writing is not part of the latency.
        const auto written = Clock::now();
        long long last = 0;
        // The goal is cumulative: the third line (i = 2) is complete at 3 * 18 = 54 characters.
        while (length < (i + 1) * kTypedPerLine) {
            const std::string change = window.ReadLine(5s);
            // The 5 s apply to each change, not to the whole line. An empty answer leaves length
            // short, which the test after the loop reports.
            if (change.empty()) break;
            // Each change reads as a time in nanoseconds, a space and the text's length. A later
            // change overwrites last, so the one that completes the line counts.
            last = std::stoll(change.substr(0, change.find(' ')));
            length = std::stoi(change.substr(change.find(' ') + 1));
        }
        if (length < (i + 1) * kTypedPerLine) {
            std::fprintf(stderr, "line %d was not typed within 5 s\n", i + 1);
            break;
        }
        // The two times come from different processes; they can be subtracted only because
        // steady_clock on Linux is the system-wide monotonic clock, which the window's times must
        // use too. The difference is taken in whole nanoseconds and then divided: 4,200,000 ns
        // give 4.2 ms.
        const double ms =
            (last - std::chrono::duration_cast<std::chrono::nanoseconds>(written.time_since_epoch())
                        .count()) /
            1e6;
        latencies.push_back(ms);
    }
    owner.portOpen = 0;
    port.Close();
    // If even the first line failed, latencies is empty and Quantile gives 0, so the line count
    // shows whether the figures mean anything.
    std::printf(
        "Typing latency, last byte of a %zu-byte line into the pty -> last change of the line in "
        "a native Wayland window (%s)\n"
        "  vantrel (CComPort + %s)  median %7.1f ms   90th percentile %7.1f ms   (%zu lines)\n",
        kLine.size(),
        kde     ? "headless KWin"
        : gnome ? "headless mutter"
                : "headless sway",
        chosen.description.c_str(), vantrel::bench::Quantile(latencies, 0.5),
        vantrel::bench::Quantile(latencies, 0.9), latencies.size());
    // The port is already closed and the sink still exists at this point, so no new data arrives
    // while the sink is being taken out.
    vantrel::UninstallKeySink(2000ms);
    // The window is ended before main returns, while its desktop session is still running.
    window.Signal(SIGTERM);
    window.Wait(5s);
    return 0;
}
