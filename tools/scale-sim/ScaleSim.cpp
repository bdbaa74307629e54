// vantrel-scale-sim: prints scale readings on a pseudo-terminal that the program opens as a port.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "PortDevicePath.h"
#include "ScaleFormats.h"

namespace {

using vantrel::scalesim::FormatNames;
using vantrel::scalesim::FormatReading;
using vantrel::scalesim::Reading;
using vantrel::scalesim::RequestReader;

volatile sig_atomic_t stopSignal = 0;

void OnStopSignal(int) {
    stopSignal = 1;
}

struct Options {
    int port = 0;  // 0: no comN link
    std::string format = "and";
    int intervalMs = 1000;
    bool continuous = false;
    long count = -1;  // -1: until stopped
    double weight = -1;
    bool unstable = false;
    bool onRequest = false;  // print only when asked, as a scale in its request mode
};

void Usage(FILE* out) {
    std::fprintf(
        out,
        "usage: vantrel-scale-sim [--port N] [--format NAME] [--interval MS | --continuous]\n"
        "                         [--count K] [--weight W] [--unstable] [--on-request]\n"
        "formats:");
    for (const auto& name : FormatNames()) std::fprintf(out, " %s", name.c_str());
    std::fprintf(out,
                 "\n--port N links comN in the per-user port folder to the pseudo-terminal;"
                 "\nwithout --weight the readings settle towards a weight in a repeating cycle;"
                 "\n--on-request prints a reading only when the format's request command"
                 "\n(A&D Q, MT-SICS SI, Sartorius ESC P, Ohaus IP) arrives, and says so on"
                 "\nstandard output (\"request 1\", ...).\n");
}

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* value = nullptr;
        if (arg == "--continuous") {
            o.continuous = true;
        } else if (arg == "--unstable") {
            o.unstable = true;
        } else if (arg == "--on-request") {
            o.onRequest = true;
        } else if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            std::exit(0);
        } else if ((value = next()) == nullptr) {
            std::fprintf(stderr, "vantrel-scale-sim: %s needs a value\n", arg.c_str());
            return false;
        } else if (arg == "--port") {
            o.port = std::atoi(value);
            if (o.port < 1 || o.port > vantrel::kMaxPortNumber) {
                std::fprintf(stderr, "vantrel-scale-sim: port must be 1 to 99\n");
                return false;
            }
        } else if (arg == "--format") {
            o.format = value;
            if (FormatReading(o.format, {}).empty()) {
                std::fprintf(stderr, "vantrel-scale-sim: unknown format %s\n", value);
                return false;
            }
        } else if (arg == "--interval") {
            o.intervalMs = std::atoi(value);
        } else if (arg == "--count") {
            o.count = std::atol(value);
        } else if (arg == "--weight") {
            o.weight = std::atof(value);
        } else {
            std::fprintf(stderr, "vantrel-scale-sim: unknown option %s\n", arg.c_str());
            return false;
        }
    }
    return true;
}

// The n-th reading of the built-in cycle: a load goes on, swings twice and settles.
Reading CycleReading(long n, const Options& o) {
    static const double loads[] = {123.45, 12.5, 100.0, 302.4, 0.0};
    const double load = o.weight >= 0 ? o.weight : loads[(n / 4) % 5];
    Reading r;
    r.weight = load;
    r.stable = !o.unstable;
    if (o.weight < 0 && n % 4 < 2) {
        r.weight = load + (n % 4 == 0 ? 1.3 : -0.4);
        r.stable = false;
    }
    return r;
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR && !stopSignal) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Waits for requests and answers each with the next reading; false on a failed write.
bool AnswerRequests(int master, const std::string& device, const Options& o) {
    RequestReader requests(o.format);
    long n = 0;
    while (!stopSignal && (o.count < 0 || n < o.count)) {
        struct pollfd fd = {master, POLLIN, 0};
        if (poll(&fd, 1, -1) < 0) continue;  // a signal: the loop condition decides
        char bytes[256];
        const ssize_t got = read(master, bytes, sizeof bytes);
        // Nothing to read while no program holds the line open (EIO on a pty): wait a little.
        if (got <= 0) {
            poll(nullptr, 0, 50);
            continue;
        }
        for (int asked = requests.Feed(std::string(bytes, static_cast<std::size_t>(got)));
             asked > 0 && (o.count < 0 || n < o.count); --asked, ++n) {
            std::printf("request %ld\n", n + 1);
            std::fflush(stdout);
            if (!WriteAll(master, FormatReading(o.format, CycleReading(n, o)))) {
                std::fprintf(stderr, "vantrel-scale-sim: writing to %s: %s\n", device.c_str(),
                             std::strerror(errno));
                return false;
            }
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        Usage(stderr);
        return 2;
    }
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::fprintf(stderr, "vantrel-scale-sim: no pseudo-terminal: %s\n", std::strerror(errno));
        return 1;
    }
    const std::string device = ptsname(master);
    // Held open so the line keeps its raw settings between the program's openings.
    const int slave = open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    if (slave < 0 || tcgetattr(slave, &raw) != 0) {
        std::fprintf(stderr, "vantrel-scale-sim: %s: %s\n", device.c_str(), std::strerror(errno));
        return 1;
    }
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);

    std::filesystem::path link;
    if (o.port != 0) {
        link = vantrel::PortLinkFolder() / ("com" + std::to_string(o.port));
        std::error_code ec;
        std::filesystem::create_directories(link.parent_path(), ec);
        std::filesystem::remove(link, ec);
        std::filesystem::create_symlink(device, link, ec);
        if (ec) {
            std::fprintf(stderr, "vantrel-scale-sim: cannot link %s: %s\n", link.c_str(),
                         ec.message().c_str());
            return 1;
        }
    }
    std::printf("%s%s%s\n", device.c_str(), link.empty() ? "" : " COM",
                link.empty() ? "" : std::to_string(o.port).c_str());
    std::fflush(stdout);

    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGHUP, &stop, nullptr);
    signal(SIGPIPE, SIG_IGN);

    int status = 0;
    if (o.onRequest) {
        status = AnswerRequests(master, device, o) ? 0 : 1;
        o.count = 0;  // no printing of its own
    }
    for (long n = 0; !stopSignal && (o.count < 0 || n < o.count); ++n) {
        if (!WriteAll(master, FormatReading(o.format, CycleReading(n, o)))) {
            if (stopSignal) break;
            std::fprintf(stderr, "vantrel-scale-sim: writing to %s: %s\n", device.c_str(),
                         std::strerror(errno));
            status = 1;
            break;
        }
        if (o.continuous) {
            tcdrain(master);
        } else if (o.count < 0 || n + 1 < o.count) {
            poll(nullptr, 0, o.intervalMs);  // a signal ends the wait early
        }
    }
    // Let the last line reach the reader before the line goes away.
    if (status == 0) poll(nullptr, 0, 300);
    if (!link.empty()) {
        std::error_code ec;
        std::filesystem::remove(link, ec);
    }
    close(slave);
    close(master);
    return status;
}
