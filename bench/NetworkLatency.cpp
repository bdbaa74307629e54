// A scale on the network over loopback: from the last byte of a line written to the socket to
// its chunk in the program's callback (with the line-end rule and with the 100 ms silence), and
// from a server back after an outage to the connection resumed.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BenchFigures.h"
#include "LinuxSerialPlatform.h"
#include "net/ConnectionPlatform.h"
#include "serial/CComPort.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Arrivals {
    std::mutex mutex;
    std::condition_variable changed;
    int chunks = 0;
    Clock::time_point last;

    static void OnData(void* owner, const std::uint8_t*, std::uint32_t) {
        auto* a = static_cast<Arrivals*>(owner);
        std::lock_guard lock(a->mutex);
        ++a->chunks;
        a->last = Clock::now();
        a->changed.notify_all();
    }
    bool WaitForChunks(int count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 5s, [&] { return chunks >= count; });
    }
};

// A listener on 127.0.0.1:`port` (0: any free one) that may be closed and opened again.
int Listen(std::uint16_t& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
    listen(fd, 4);
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
    return fd;
}

void PrintFigures(const char* what, const std::vector<double>& ms) {
    std::printf("  %-46s median %7.2f ms   90th percentile %7.2f ms   (%zu)\n", what,
                vantrel::bench::Quantile(ms, 0.5), vantrel::bench::Quantile(ms, 0.9), ms.size());
}

// Last byte to callback, for `lines` readings written one at a time.
std::vector<double> LineLatency(Arrivals& arrivals, int peer, int lines) {
    std::vector<double> ms;
    const std::string line = "ST,+00012.34  g\r\n";
    for (int i = 0; i < lines; ++i) {
        const int before = arrivals.chunks;
        const auto sent = Clock::now();
        if (write(peer, line.data(), line.size()) != static_cast<ssize_t>(line.size())) break;
        if (!arrivals.WaitForChunks(before + 1)) break;
        std::lock_guard lock(arrivals.mutex);
        ms.push_back(std::chrono::duration<double, std::milli>(arrivals.last - sent).count());
        std::this_thread::sleep_for(5ms);
    }
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    const int lines = vantrel::bench::CountOption(argc, argv, "--lines", 50);
    if (lines == 0) return 2;
    std::uint16_t portNumber = 0;
    int listener = Listen(portNumber);
    vantrel::LinuxSerialPlatform system;
    vantrel::ConnectionPlatform platform(system);
    Arrivals arrivals;
    vantrel::NetworkLink link;
    link.address = {vantrel::NetKind::RawTcp, "127.0.0.1", portNumber};
    platform.UseNetwork(link);
    vantrel::CComPort port(platform);
    port.owner = &arrivals;
    port.onData = &Arrivals::OnData;
    if (port.Open(1, 9600) == 0) {
        std::fprintf(stderr, "%s\n", port.openFailure.c_str());
        return 1;
    }
    int peer = accept(listener, nullptr, nullptr);
    std::printf("vantrel on a raw TCP connection over loopback:\n");
    PrintFigures("last byte to chunk, 100 ms silence", LineLatency(arrivals, peer, lines));
    port.SetChunkAtLineEnd(true);
    PrintFigures("last byte to chunk, line-end rule", LineLatency(arrivals, peer, lines));

    // Outages of 0.5 s to 3 s: the server is gone, then listens again on the same port. The
    // tries come 1 s, then 2 s more, after the loss.
    for (const double outage : {500.0, 1500.0, 3000.0}) {
        close(peer);
        close(listener);
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(outage));
        listener = Listen(portNumber);
        const auto back = Clock::now();
        peer = accept(listener, nullptr, nullptr);
        const auto accepted = Clock::now();
        std::printf("  outage %4.0f ms: connected again %7.1f ms after the server came back\n",
                    outage, std::chrono::duration<double, std::milli>(accepted - back).count());
    }
    port.Close();
    close(peer);
    close(listener);
    return 0;
}
