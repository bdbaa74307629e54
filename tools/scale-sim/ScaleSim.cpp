// vantrel-scale-sim: prints scale readings on a pseudo-terminal that the program opens as a port,
// as a real line would deliver them at the program's settings; beside it silent and noisy ports.
#include <poll.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "PortDevicePath.h"
#include "ScaleFormats.h"
#include "SimulatedPort.h"
#include "ZeroAndTare.h"

namespace {

using vantrel::scalesim::Command;
using vantrel::scalesim::FormatNames;
using vantrel::scalesim::FormatReading;
using vantrel::scalesim::LineEnd;
using vantrel::scalesim::LineSeconds;
using vantrel::scalesim::Reading;
using vantrel::scalesim::RequestReader;
using vantrel::scalesim::SimulatedPort;
using vantrel::scalesim::ZeroAndTare;

// Set by the signal handler, and by main once the scale has finished. The loops that wait on a
// port test it, and it is how the threads of the extra ports are told to return.
std::atomic<bool> stopping{false};

constexpr int kSetUpMs = 100;

void OnStopSignal(int) {
    stopping = true;
}

struct Options {
    int port = 0;  // 0: no comN link
    std::string format = "and";
    int intervalMs = 1000;
    bool continuous = false;
    long count = -1;  // -1: until stopped
    // A negative value selects the built-in cycle, so 0 is a real fixed weight.
    double weight = -1;
    bool unstable = false;
    bool onRequest = false;  // print only when asked, as a scale in its request mode
    bool parityMeansSevenBits = false;
    LineEnd line;  // the scale's own rate and framing
    std::vector<int> silentPorts;
    std::vector<int> noisePorts;
    LineEnd noiseLine;
};

void Usage(FILE* out) {
    std::fprintf(
        out,
        "usage: vantrel-scale-sim [--port N] [--format NAME] [--interval MS | --continuous]\n"
        "                         [--count K] [--weight W] [--unstable] [--on-request]\n"
        "                         [--line BAUD,FRAMING] [--silent-port N]... [--noise-port N]...\n"
        "                         [--noise-line BAUD,FRAMING] [--parity-means-7-bits]\n"
        "formats:");
    for (const auto& name : FormatNames()) std::fprintf(out, " %s", name.c_str());
    std::fprintf(out,
                 "\n--port N links comN in the per-user port folder to the pseudo-terminal;"
                 "\nwithout --weight the readings settle towards a weight in a repeating cycle;"
                 "\n--on-request prints a reading only when the format's request command"
                 "\n(A&D Q, MT-SICS SI, Sartorius ESC P, Ohaus IP) arrives, and says so on"
                 "\nstandard output (\"request 1\", ...);"
                 "\nzero and tare commands of the format (A&D, Ohaus Z and T, MT-SICS Z, ZI,"
                 "\nT, TI, Toledo single Z and T) act in every mode: zero shows the load as 0,"
                 "\ntare shows the net 0 (A&D's gross form then says NT, the Toledo frame"
                 "\ncarries the tare); each is said on standard output (\"zero 1\", \"tare 1\");"
                 "\n--line is the scale's own rate and framing (default 9600,8N1): the program"
                 "\nreceives what its own settings make of the scale's frames (see the manual);"
                 "\n--silent-port and --noise-port add ports that send nothing, or random bytes"
                 "\nat --noise-line (default 9600,8N1);"
                 "\n--parity-means-7-bits takes a program line with parity as 7 data bits, for"
                 "\nprograms under Wine (a pseudo-terminal forgets CS7).\n");
}

bool ParsePort(const char* value, int& port) {
    port = std::atoi(value);
    if (port >= 1 && port <= vantrel::kMaxPortNumber) return true;
    std::fprintf(stderr, "vantrel-scale-sim: port must be 1 to 99\n");
    return false;
}

bool ParseLine(const char* value, LineEnd& line) {
    if (vantrel::scalesim::ParseLineEnd(value, line)) return true;
    std::fprintf(stderr, "vantrel-scale-sim: %s is no line (BAUD,FRAMING as 2400,7E1)\n", value);
    return false;
}

bool ParseValue(const std::string& arg, const char* value, Options& o) {
    int port = 0;
    if (arg == "--port") return ParsePort(value, o.port);
    if (arg == "--silent-port" || arg == "--noise-port") {
        if (!ParsePort(value, port)) return false;
        (arg == "--silent-port" ? o.silentPorts : o.noisePorts).push_back(port);
        return true;
    }
    if (arg == "--line") return ParseLine(value, o.line);
    if (arg == "--noise-line") return ParseLine(value, o.noiseLine);
    if (arg == "--format") {
        o.format = value;
        // FormatReading returns nothing for an unknown name, so a trial with a default Reading
        // serves as the check and needs no second list of names.
        if (!FormatReading(o.format, {}).empty()) return true;
        std::fprintf(stderr, "vantrel-scale-sim: unknown format %s\n", value);
        return false;
    }
    if (arg == "--interval") {
        o.intervalMs = std::atoi(value);
    } else if (arg == "--count") {
        o.count = std::atol(value);
    } else if (arg == "--weight") {
        o.weight = std::atof(value);
    } else {
        std::fprintf(stderr, "vantrel-scale-sim: unknown option %s\n", arg.c_str());
        return false;
    }
    return true;
}

// Plain switches are matched first; whatever is left must take a value. The test for a following
// argument stands before argv[++i], which would otherwise hand ParseValue a null pointer.
bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--continuous") {
            o.continuous = true;
        } else if (arg == "--unstable") {
            o.unstable = true;
        } else if (arg == "--on-request") {
            o.onRequest = true;
        } else if (arg == "--parity-means-7-bits") {
            o.parityMeansSevenBits = true;
        } else if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            std::exit(0);
        } else if (i + 1 >= argc) {
            std::fprintf(stderr, "vantrel-scale-sim: %s needs a value\n", arg.c_str());
            return false;
        } else if (!ParseValue(arg, argv[++i], o)) {
            return false;
        }
    }
    return true;
}

// The n-th reading of the built-in cycle: a load goes on, swings twice and settles.
Reading CycleReading(long n, const Options& o) {
    static const double loads[] = {123.45, 12.5, 100.0, 302.4, 0.0};
    // Four readings per load, five loads, then over again: n = 5 gives 5 / 4 = 1, so 12.5; n = 20
    // gives 5 % 5 = 0, so 123.45 again.
    const double load = o.weight >= 0 ? o.weight : loads[(n / 4) % 5];
    Reading r;
    r.weight = load;
    r.stable = !o.unstable;
    // A fixed weight does not swing. For the load 12.5, n = 4 gives 13.8 and n = 5 gives 12.1,
    // both unstable; n = 6 and 7 give 12.5, stable unless --unstable is set.
    if (o.weight < 0 && n % 4 < 2) {
        r.weight = load + (n % 4 == 0 ? 1.3 : -0.4);
        r.stable = false;
    }
    return r;
}

void Pause(int ms) {
    // poll without descriptors is a plain sleep. The test for ms > 0 matters because poll takes a
    // negative time as no limit at all.
    if (ms > 0 && !stopping) poll(nullptr, 0, ms);  // a signal ends the wait early
}

// The time the frames take on the line, so a continuous scale sends no faster than its rate.
void PauseForLine(const std::string& bytes, const LineEnd& line) {
    // Example: 16 bytes of 10 bits each at 9600 baud take 16.67 ms, which the cast cuts to 16.
    Pause(static_cast<int>(LineSeconds(bytes.size(), line) * 1000));
}

// Reads errno, so it has to follow the failed Send directly.
void ReportWriteFailure(const SimulatedPort& port) {
    if (stopping) return;
    std::fprintf(stderr, "vantrel-scale-sim: writing to %s: %s\n", port.device().c_str(),
                 std::strerror(errno));
}

// A reading waits for a program that holds the line, so every one counted is delivered. A
// program that has just opened the port is given the time to set its line up first.
bool WaitForProgram(const SimulatedPort& port) {
    // A program that is already there costs no delay; only a fresh opening goes through the
    // polling and the set-up pause. The false result on a stop is what ends the loop in
    // PrintReadings.
    if (port.ProgramHolds()) return !stopping;
    while (!stopping && !port.ProgramHolds()) Pause(50);
    Pause(kSetUpMs);
    return !stopping;
}

void Announce(const char* what, long n) {
    std::printf("%s %ld\n", what, n);
    std::fflush(stdout);
}

// Zero and tare act on `load`, what is on the pan now; the count of each goes to standard output.
void ApplyCommand(Command command, double load, ZeroAndTare& indicator) {
    static long zeros = 0;
    static long tares = 0;
    indicator.Apply(command, load);
    if (command == Command::Zero) Announce("zero", ++zeros);
    if (command == Command::Tare) Announce("tare", ++tares);
}

// Waits for requests and answers each with the next reading; false on a failed write.
bool AnswerRequests(const SimulatedPort& port, const Options& o) {
    RequestReader requests(o.format);
    ZeroAndTare indicator;
    long n = 0;
    while (!stopping && (o.count < 0 || n < o.count)) {
        std::string accepted;
        if (!port.Receive(200, accepted)) return stopping;
        for (const Command command : requests.Take(accepted)) {
            if (command != Command::Print) {
                ApplyCommand(command, CycleReading(n, o).weight, indicator);
                continue;
            }
            if (o.count >= 0 && n >= o.count) break;
            Announce("request", n + 1);
            const std::string reading =
                FormatReading(o.format, indicator.Shown(CycleReading(n, o)));
            ++n;
            if (!port.Send(reading)) {
                ReportWriteFailure(port);
                return false;
            }
            PauseForLine(reading, port.own());
        }
    }
    return true;
}

// Until the next reading is due: the zero and tare commands that come meanwhile, on the load of
// the reading just sent.
void ListenBetweenReadings(const SimulatedPort& port, int ms, RequestReader& requests, double load,
                           ZeroAndTare& indicator) {
    const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            due - std::chrono::steady_clock::now());
        const int wait = static_cast<int>(std::max<long long>(0, left.count()));
        std::string accepted;
        if (!port.Receive(wait, accepted)) {
            Pause(wait);  // the program let go of the line: the reading's pace stays
            return;
        }
        for (const Command c : requests.Take(accepted)) ApplyCommand(c, load, indicator);
        if (stopping || wait == 0) return;
    }
}

bool PrintReadings(const SimulatedPort& port, const Options& o) {
    RequestReader requests(o.format);
    ZeroAndTare indicator;
    for (long n = 0; (o.count < 0 || n < o.count) && WaitForProgram(port); ++n) {
        const Reading load = CycleReading(n, o);
        const std::string reading = FormatReading(o.format, indicator.Shown(load));
        if (!port.Send(reading)) {
            ReportWriteFailure(port);
            return stopping;
        }
        PauseForLine(reading, port.own());
        const bool more = o.count < 0 || n + 1 < o.count;
        if (more) {
            ListenBetweenReadings(port, o.continuous ? 0 : o.intervalMs, requests, load.weight,
                                  indicator);
        }
    }
    return true;
}

// A port that answers nothing; what the program writes is read and dropped.
void RunSilent(const SimulatedPort& port) {
    // The bytes have no use but must be read: left alone they would fill the terminal's buffer
    // until the program's writes block.
    std::string ignored;
    while (!stopping && port.Receive(200, ignored)) {
    }
}

// Random bytes in bursts, the same on every run for a port.
void RunNoise(const SimulatedPort& port, int number) {
    // The xorshift below would stay at 0 for ever from a seed of 0. With port numbers up to 99
    // this sum neither wraps nor reaches 0, and each port starts from a different state.
    std::uint32_t state = 2463534242u + static_cast<std::uint32_t>(number);
    std::string ignored;
    while (!stopping) {
        std::string burst;
        for (int i = 0; i < 16; ++i) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            burst.push_back(static_cast<char>(state & 0xFF));
        }
        // Send also succeeds when no program holds the port, so the sequence moves on unheard and
        // the thread keeps running until a program comes.
        if (!port.Send(burst)) return;
        PauseForLine(burst, port.own());
        (void)port.Receive(250, ignored);
    }
}

void AnnounceExtraPort(const SimulatedPort& port, int number, const char* kind) {
    std::printf("%s COM%d %s\n", port.device().c_str(), number, kind);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        Usage(stderr);
        return 2;
    }
    // Only the main thread takes the stop signals; the others see the flag within 250 ms.
    sigset_t stops;
    sigemptyset(&stops);
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, s);
    // Must come before the threads start, since a new thread inherits this mask. A signal that
    // arrives during set-up stays pending until the unblocking below, when the handler is in
    // place.
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);

    std::unique_ptr<SimulatedPort> scale;
    std::vector<std::unique_ptr<SimulatedPort>> silent, noise;
    try {
        scale = std::make_unique<SimulatedPort>(o.port, o.line);
        // The ports are made in option order, so silent[i] belongs to o.silentPorts[i], and
        // likewise for noise; the announcements and RunNoise rely on it.
        for (const int n : o.silentPorts)
            silent.push_back(std::make_unique<SimulatedPort>(n, LineEnd{}));
        for (const int n : o.noisePorts)
            noise.push_back(std::make_unique<SimulatedPort>(n, o.noiseLine));
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "vantrel-scale-sim: %s\n", e.what());
        return 1;
    }
    // Done before any thread starts, because the threads read this plain bool through ProgramLine.
    for (auto* group : {&silent, &noise}) {
        for (auto& port : *group) port->SetParityMeansSevenBits(o.parityMeansSevenBits);
    }
    scale->SetParityMeansSevenBits(o.parityMeansSevenBits);
    std::printf("%s%s%s\n", scale->device().c_str(), o.port == 0 ? "" : " COM",
                o.port == 0 ? "" : std::to_string(o.port).c_str());
    for (std::size_t i = 0; i < silent.size(); ++i)
        AnnounceExtraPort(*silent[i], o.silentPorts[i], "silent");
    for (std::size_t i = 0; i < noise.size(); ++i)
        AnnounceExtraPort(*noise[i], o.noisePorts[i], "noise");
    std::fflush(stdout);

    std::vector<std::thread> others;
    // std::cref is needed because a SimulatedPort cannot be copied. The threads keep references,
    // so the ports must outlive the joins at the end.
    for (const auto& port : silent) others.emplace_back(RunSilent, std::cref(*port));
    for (std::size_t i = 0; i < noise.size(); ++i)
        others.emplace_back(RunNoise, std::cref(*noise[i]), o.noisePorts[i]);

    struct sigaction stop {};
    // SA_RESTART is not set, so a signal makes a blocked read or write return with EINTR, which
    // SimulatedPort handles.
    stop.sa_handler = OnStopSignal;
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &stop, nullptr);
    // By default a vanished reader of standard output would kill the process, and the destructors
    // that remove the comN links would not run.
    signal(SIGPIPE, SIG_IGN);
    pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);

    const bool ok = o.onRequest ? AnswerRequests(*scale, o) : PrintReadings(*scale, o);
    // Let the last line reach the reader before the line goes away.
    if (ok && !stopping) Pause(300);
    // When the count simply ran out no signal has set the flag, and without this the joins would
    // wait for ever.
    stopping = true;
    for (auto& t : others) t.join();
    return ok ? 0 : 1;
}
