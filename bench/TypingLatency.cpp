// Latency from the last byte of a scale line written into a pseudo-terminal to the last key
// event of that line in an X window: Vantrel's receiving port and XTest sink against the
// do-it-yourself loop of a shell reading the line and handing it to xdotool; and what the
// layout lookup (keyboard state and the key choice for every character) costs per line.
// Usage: typing_latency [--lines N] [--layout us|fr|de|...] [--line TEXT]
// (TEXT: the line's characters, sent with CR LF after them; by default ST,+0001234.56 kg, whose
// zeros are one key pressed three times in a row)
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BenchFigures.h"
#include "ChildProcess.h"
#include "KeyCaptureWindow.h"
#include "LinuxSerialPlatform.h"
#include "PtyPort.h"
#include "X11KeySink.h"
#include "X11KeyboardLayout.h"
#include "XvfbServer.h"
#include "keys/CharacterKeys.h"
#include "keys/KeystrokeOwner.h"
#include "keys/TypeReceivedData.h"
#include "serial/CComPort.h"

namespace {

using namespace std::chrono_literals;
using vantrel::test::KeyCaptureWindow;

constexpr int kPort = 7;
const std::string kLineEnd = "\r\n";

// The characters of a line, typed before its end.
std::size_t TypedPerLine(const std::string& line) {
    return line.size() - kLineEnd.size();
}

// Writes `lines` lines one by one, each after the previous one has been typed in full, and
// returns the latency of each in milliseconds. A line is typed in full when no key event has
// come for a while; its last event is the one that counts.
std::vector<double> Measure(vantrel::test::PtyPort& pty, KeyCaptureWindow& window, int lines,
                            const std::string& line) {
    const std::size_t typed = TypedPerLine(line);
    std::vector<double> latencies;
    for (int i = 0; i < lines; ++i) {
        const std::size_t before = window.Text().size();
        pty.Write(line);
        const auto written = KeyCaptureWindow::Clock::now();
        if (window.WaitForText(before + typed, 5s).size() < before + typed) {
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
std::string FirstLine(const std::string& text, const std::string& line) {
    std::string shown;
    for (char c : text.substr(0, line.size())) shown += c == '\r' ? "\\r" : std::string(1, c);
    return shown;
}

void Print(const char* who, const std::vector<double>& ms) {
    std::printf("  %-38s median %7.1f ms   90th percentile %7.1f ms   (%zu lines)\n", who,
                vantrel::bench::Quantile(ms, 0.5), vantrel::bench::Quantile(ms, 0.9), ms.size());
}

// Takes "`name` VALUE" out of the arguments; empty when it is not there.
std::string TakeTextOption(int& argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) != 0) continue;
        const std::string value = argv[i + 1];
        for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
        argc -= 2;
        return value;
    }
    return {};
}

// The sink's work per line beyond the US keys: one reading of the keyboard's state (a round
// trip to the server) and the choice of key and modifiers for each character.
std::vector<double> MeasureLayoutLookup(int lines, const std::string& scaleLine) {
    Display* display = XOpenDisplay(nullptr);
    std::vector<double> ms;
    {
        vantrel::X11KeyboardLayout layout(display);
        const std::string line = scaleLine.substr(0, TypedPerLine(scaleLine));
        for (int i = 0; i < lines * 20; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const vantrel::ModifierState state = layout.ReadState();
            for (const char c : line) {
                vantrel::ChooseCharacterKeys(static_cast<unsigned char>(c), layout, state);
            }
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            ms.push_back(took.count());
        }
    }
    XCloseDisplay(display);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string layout = TakeTextOption(argc, argv, "--layout");
    const std::string chosenLine = TakeTextOption(argc, argv, "--line");
    const std::string line = (chosenLine.empty() ? "ST,+0001234.56 kg" : chosenLine) + kLineEnd;
    const int lines = vantrel::bench::CountOption(argc, argv, "--lines", 50);
    if (lines == 0) return 2;
    vantrel::test::XvfbServer xvfb;
    if (!layout.empty()) {
        vantrel::test::ChildProcess setxkbmap({"setxkbmap", layout});
        if (setxkbmap.Wait(10s) != 0) {
            std::fprintf(stderr, "setxkbmap %s failed: %s\n", layout.c_str(),
                         setxkbmap.ErrorOutput().c_str());
            return 1;
        }
    }
    KeyCaptureWindow window;
    vantrel::test::PtyPort pty(kPort);

    // The program's port as it runs, with the 100 ms silence rule and with the line-end rule.
    auto measureVantrel = [&](bool atLineEnd, std::vector<double>& ms) {
        vantrel::X11KeySink sink;
        vantrel::InstallKeySink(sink);
        vantrel::KeystrokeOwner owner;
        owner.window = ~vantrel::WindowId{0};
        vantrel::LinuxSerialPlatform serial;
        vantrel::CComPort port(serial);
        port.SetChunkAtLineEnd(atLineEnd);
        vantrel::ConnectPortToTranslator(port, owner);
        if (port.Open(kPort, 9600) != 1) {
            std::fprintf(stderr, "%s\n", port.openFailure.c_str());
            return false;
        }
        owner.portOpen = 1;
        ms = Measure(pty, window, lines, line);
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
    std::vector<double> xdotoolMs = Measure(pty, window, lines, line);
    const std::string xdotoolText = window.Text().substr(beforeLoop);

    std::printf(
        "Typing latency, last byte of a %zu-byte line into the pty -> last key event of "
        "the line in an X window (Xvfb), keyboard layout %s, line \"%s\"\n",
        line.size(), layout.empty() ? "as the server started" : layout.c_str(),
        line.substr(0, TypedPerLine(line)).c_str());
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
        FirstLine(vantrelText, line).c_str(), FirstLine(lineEndText, line).c_str(),
        FirstLine(xdotoolText, line).c_str());
    const std::vector<double> lookup = MeasureLayoutLookup(lines, line);
    std::printf(
        "  layout lookup per line (state + keys) median %7.3f ms   90th percentile %7.3f ms"
        "   (%zu lines)\n",
        vantrel::bench::Quantile(lookup, 0.5), vantrel::bench::Quantile(lookup, 0.9),
        lookup.size());
    return 0;
}
