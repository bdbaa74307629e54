// Latency from the last byte of a scale line written into a pseudo-terminal to the last key
// event of that line in an X window: Vantrel's receiving port and XTest sink against the
// do-it-yourself loop of a shell reading the line and handing it to xdotool.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BenchFigures.h"
#include "ChildProcess.h"
#include "KeyCaptureWindow.h"
#include "PtyPort.h"
#include "X11KeySink.h"
#include "XvfbServer.h"
#include "keys/KeystrokeOwner.h"
#include "keys/TypeReceivedData.h"
#include "serial/CComPort.h"

namespace {

using namespace std::chrono_literals;
using vantrel::test::KeyCaptureWindow;

constexpr int kPort = 7;
const std::string kLine = "ST,+0001234.56 kg\r\n";  // 19 bytes, as a scale sends it
constexpr std::size_t kTypedPerLine = 17;           // the characters before the line end

// Writes `lines` lines one by one, each after the previous one has been typed in full, and
// returns the latency of each in milliseconds. A line is typed in full when no key event has
// come for a while; its last event is the one that counts.
std::vector<double> Measure(vantrel::test::PtyPort& pty, KeyCaptureWindow& window, int lines) {
    std::vector<double> latencies;
    for (int i = 0; i < lines; ++i) {
        const std::size_t before = window.Text().size();
        pty.Write(kLine);
        const auto written = KeyCaptureWindow::Clock::now();
        if (window.WaitForText(before + kTypedPerLine, 5s).size() < before + kTypedPerLine) {
            std::fprintf(stderr, "line %d was not typed within 5 s\n", i + 1);
            break;
        }
        window.WaitForQuiet(300ms, 5s);
        const std::chrono::duration<double, std::milli> latency = window.LastEventTime() - written;
        latencies.push_back(latency.count());
    }
    return latencies;
}

// What the window received for the first line, with Enter shown as \r.
std::string FirstLine(const std::string& text) {
    std::string shown;
    for (char c : text.substr(0, kTypedPerLine + 2)) shown += c == '\r' ? "\\r" : std::string(1, c);
    return shown;
}

void Print(const char* who, const std::vector<double>& ms) {
    std::printf("  %-38s median %7.1f ms   90th percentile %7.1f ms   (%zu lines)\n", who,
                vantrel::bench::Quantile(ms, 0.5), vantrel::bench::Quantile(ms, 0.9), ms.size());
}

}  // namespace

int main(int argc, char** argv) {
    const int lines = vantrel::bench::CountOption(argc, argv, "--lines", 50);
    if (lines == 0) return 2;
    vantrel::test::XvfbServer xvfb;
    KeyCaptureWindow window;
    vantrel::test::PtyPort pty(kPort);

    // The program's port as it runs, with the 100 ms silence rule and with the line-end rule.
    auto measureVantrel = [&](bool atLineEnd, std::vector<double>& ms) {
        vantrel::X11KeySink sink;
        vantrel::InstallKeySink(sink);
        vantrel::KeystrokeOwner owner;
        owner.window = ~vantrel::WindowId{0};
        vantrel::CComPort port;
        port.SetChunkAtLineEnd(atLineEnd);
        if (port.Open(kPort, 9600) != 1) {
            std::fprintf(stderr, "%s\n", port.openFailure.c_str());
            return false;
        }
        port.owner = &owner;
        port.onData = vantrel::TypeReceivedData;
        owner.portOpen = 1;
        ms = Measure(pty, window, lines);
        port.Close();
        return true;
    };
    std::vector<double> vantrelMs, lineEndMs;
    if (!measureVantrel(false, vantrelMs)) return 1;
    const std::string vantrelText = window.Text();
    if (!measureVantrel(true, lineEndMs)) return 1;
    const std::string lineEndText = window.Text().substr(vantrelText.size());
    const std::size_t beforeLoop = window.Text().size();

    // The loop as a user would write it; stty raw so the line reaches `read` as it was sent.
    vantrel::test::ChildProcess loop(
        {"bash", "-c",
         "exec <\"$0\"; stty raw -echo; "
         "while read line; do xdotool type \"$line\"; xdotool key Return; done",
         pty.slavePath()});
    std::this_thread::sleep_for(500ms);  // until the shell has set the line up and waits
    std::vector<double> xdotoolMs = Measure(pty, window, lines);
    const std::string xdotoolText = window.Text().substr(beforeLoop);

    std::printf(
        "Typing latency, last byte of a %zu-byte line into the pty -> last key event of "
        "the line in an X window (Xvfb)\n",
        kLine.size());
    Print("vantrel (CComPort + XTest sink)", vantrelMs);
    Print("vantrel, chunk at the line end", lineEndMs);
    Print("while read; xdotool type; key Return", xdotoolMs);
    const double vantrelMedian = vantrel::bench::Quantile(vantrelMs, 0.5);
    if (vantrelMedian > 0) {
        std::printf("  ratio xdotool / vantrel (median)   %.2f\n",
                    vantrel::bench::Quantile(xdotoolMs, 0.5) / vantrelMedian);
    }
    std::printf(
        "  received (first line, from its start): vantrel \"%s\", at the line end \"%s\", "
        "xdotool loop \"%s\"\n",
        FirstLine(vantrelText).c_str(), FirstLine(lineEndText).c_str(),
        FirstLine(xdotoolText).c_str());
    return 0;
}
