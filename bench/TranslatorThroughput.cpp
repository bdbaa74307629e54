// Translator throughput: scale output through the program's callback into a key platform that
// does nothing, in every receive mode, with a count of the heap allocations made meanwhile.
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "keys/KeystrokeOwner.h"
#include "keys/TypeReceivedData.h"

namespace {

std::atomic<long> g_allocations{0};

class NullKeys : public vantrel::KeySink {
  public:
    vantrel::WindowId ForegroundWindow() override { return 0; }
    std::uint8_t ScanCode(std::uint8_t virtualKey) override { return virtualKey; }
    void SendKey(const vantrel::KeyEvent& event) override { sent += event.scanCode != 0; }
    // One dispatch per batch of keys, as a platform may do; the scan code is still set per event.
    void SendKeySequence(vantrel::KeyEvent* events, std::size_t count) override {
        for (std::size_t i = 0; i < count; ++i) {
            events[i].scanCode = events[i].virtualKey;
            sent += events[i].scanCode != 0;
        }
    }
    std::uint64_t sent = 0;
};

// CPU time of this thread: on a machine shared with other work the wall clock also counts the
// time the thread waited for a core.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

constexpr std::size_t kChunk = 2048;  // the reader's largest chunk
constexpr std::size_t kBytes = 64u << 20;
constexpr int kRuns = 5;

// Scale lines with an escape command now and then, cut into the reader's chunks.
std::vector<std::uint8_t> ScaleOutput() {
    const std::string lines[] = {"ST,GS,+0001234.56 kg\r\n", "US,NT,-0000012.5 g\r\n",
                                 "\x1b"
                                 "E.",
                                 "N.W. 12.345 lb\r\n"};
    std::vector<std::uint8_t> data;
    data.reserve(kBytes);
    for (std::size_t i = 0; data.size() < kBytes; ++i) {
        const std::string& line = lines[i % 4];
        data.insert(data.end(), line.begin(), line.end());
    }
    data.resize(kBytes);
    return data;
}

}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

int main() {
    const std::vector<std::uint8_t> data = ScaleOutput();
    NullKeys keys;
    vantrel::InstallKeySink(keys);
    vantrel::KeystrokeOwner owner;
    owner.window = 1;
    owner.portOpen = 1;
    std::printf("Translator throughput: %zu MiB in chunks of %zu bytes, best of %d runs\n",
                kBytes >> 20, kChunk, kRuns);
    for (const std::int32_t mode : {0, 1, 2}) {
        owner.RDataMode = mode;
        double best = 0;
        double bestCpu = 0;
        std::uint64_t eventsPerRun = 0;
        const long allocationsBefore = g_allocations.load();
        for (int run = 0; run < kRuns; ++run) {
            const std::uint64_t sentBefore = keys.sent;
            const auto start = std::chrono::steady_clock::now();
            const double startCpu = ThreadSeconds();
            for (std::size_t at = 0; at < data.size(); at += kChunk) {
                vantrel::TypeReceivedData(&owner, data.data() + at,
                                          static_cast<std::uint32_t>(kChunk));
            }
            const double cpu = ThreadSeconds() - startCpu;
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            best = std::max(best, static_cast<double>(data.size()) / took.count() / 1e6);
            bestCpu = std::max(bestCpu, static_cast<double>(data.size()) / cpu / 1e6);
            eventsPerRun = keys.sent - sentBefore;
        }
        const long allocations = g_allocations.load() - allocationsBefore;
        std::printf(
            "  mode %d: %7.1f MB/s wall clock, %7.1f MB/s of CPU time (%.2f ns/byte); "
            "%.2f key events/byte; %ld heap allocations in %d x %zu bytes\n",
            mode, best, bestCpu, 1e3 / bestCpu, static_cast<double>(eventsPerRun) / data.size(),
            allocations, kRuns, data.size());
    }
    return 0;
}
