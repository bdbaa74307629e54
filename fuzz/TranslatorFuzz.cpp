// Fuzzes the translator against a plain second implementation: same chunks, same key events.
#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "keys/KeyEvent.h"
#include "keys/KeySink.h"
#include "keys/KeystrokeOwner.h"
#include "keys/Translator.h"

namespace {

using vantrel::KeyEvent;

// Feeds the same random chunks to the real translator and to PlainTranslator and aborts at the
// first difference. RecordingPlatform stands in for the system: it reports the chosen foreground
// window, hands out made-up scan codes and stores the events sent to it. Both translators live
// through all chunks of one input, so escape sequences cut between chunks are covered, and both
// event lists keep growing and are compared whole after each chunk.
constexpr vantrel::WindowId kOwnWindow = 0x1234;
constexpr vantrel::WindowId kOtherWindow = 0x5678;

// A scan code that differs per key, so an event carrying another key's code is caught.
std::uint8_t FakeScanCode(std::uint8_t vk) {
    // Multiplying by an odd number modulo 256 maps no two keys to the same code: 0x10 gives 115,
    // and 0x41 gives 458 - 256 = 202.
    return static_cast<std::uint8_t>(vk * 7 + 3);
}

struct RecordingPlatform : vantrel::KeySink {
    vantrel::WindowId foreground = kOtherWindow;
    std::vector<KeyEvent> events;
    std::uint8_t lastAsked = 0;
    int asks = 0;

    vantrel::WindowId ForegroundWindow() override { return foreground; }
    std::uint8_t ScanCode(std::uint8_t vk) override {
        lastAsked = vk;
        ++asks;
        return FakeScanCode(vk);
    }
    void SendKey(const KeyEvent& e) override {
        // Each scan code must have been asked for this very key just before the event.
        if (asks != 1 || lastAsked != e.virtualKey) std::abort();
        asks = 0;
        events.push_back(e);
    }
};

// The US keyboard written out row by row; the shifted row lies under the plain one.
struct UsKey {
    char plain;
    char shifted;
    std::uint8_t vk;
};
// Letters, space and the control keys are absent because Type handles them before it searches this
// table.
constexpr UsKey kUsKeys[] = {
    {'`', '~', 0xC0},  {'1', '!', '1'},  {'2', '@', '2'},   {'3', '#', '3'},  {'4', '$', '4'},
    {'5', '%', '5'},   {'6', '^', '6'},  {'7', '&', '7'},   {'8', '*', '8'},  {'9', '(', '9'},
    {'0', ')', '0'},   {'-', '_', 0xBD}, {'=', '+', 0xBB},  {'[', '{', 0xDB}, {']', '}', 0xDD},
    {'\\', '|', 0xDC}, {';', ':', 0xBA}, {'\'', '"', 0xDE}, {',', '<', 0xBC}, {'.', '>', 0xBE},
    {'/', '?', 0xBF},
};

// The plain implementation: one flat loop, written from the rules, sharing no code.
struct PlainTranslator {
    // The escape state outlives a chunk. position is the next free place in buffer and stays
    // within 0 to 999.
    bool escaping = false;
    int position = 0;
    std::uint8_t buffer[1000] = {};
    std::vector<KeyEvent> events;

    void Event(std::uint8_t vk, bool up) {
        KeyEvent e;
        e.virtualKey = vk;
        e.scanCode = FakeScanCode(vk);
        // 2 is the key-up flag of Windows keyboard events.
        e.flags = up ? 2 : 0;
        events.push_back(e);
    }
    // Shift goes down before the key and comes up after it, so a shifted character makes four
    // events and a plain one two.
    void Stroke(std::uint8_t vk, bool shift) {
        if (shift) Event(0x10, false);
        Event(vk, false);
        Event(vk, true);
        if (shift) Event(0x10, true);
    }
    void Type(std::uint8_t b) {
        if (b == 8 || b == 9 || b == 13 || b == ' ') return Stroke(b == ' ' ? 0x20 : b, false);
        // Letter keys carry the code of the capital: 'a' is 97 and becomes 65, without Shift.
        if (b >= 'a' && b <= 'z') return Stroke(static_cast<std::uint8_t>(b - 32), false);
        if (b >= 'A' && b <= 'Z') return Stroke(b, true);
        // A byte found in no row types nothing, line feed (10) included.
        for (const UsKey& k : kUsKeys) {
            if (b == static_cast<std::uint8_t>(k.plain)) return Stroke(k.vk, false);
            if (b == static_cast<std::uint8_t>(k.shifted)) return Stroke(k.vk, true);
        }
    }
    void Chunk(bool ownForeground, int portOpen, int mode, const std::uint8_t* p, size_t n) {
        // A skipped chunk is lost entirely and leaves the escape state as it was.
        if (ownForeground || portOpen == 0 || n == 0) return;
        // Unlike the escape state, these three start afresh with each chunk.
        bool started = false, inNumber = false, ended = false;
        for (size_t i = 0; i < n; ++i) {
            const std::uint8_t b = p[i];
            // An escape byte restarts the sequence even in the middle of one. The buffer's
            // contents stay; only the position goes back.
            if (b == 27) {
                escaping = true;
                position = 0;
                continue;
            }
            if (escaping) {
                if (b == '.') {
                    // letters and keys run in parallel, two cases per key. Only the first byte of
                    // the buffer decides: "D" gives Down, "L" gives Left, and an unlisted letter
                    // types nothing.
                    const char* letters = "DdEeLlRrUu";
                    const std::uint8_t keys[] = {0x28, 0x28, 0x0D, 0x0D, 0x25,
                                                 0x25, 0x27, 0x27, 0x26, 0x26};
                    for (int k = 0; k < 10; ++k)
                        if (buffer[0] == static_cast<std::uint8_t>(letters[k]))
                            Stroke(keys[k], false);
                    escaping = false;
                } else {
                    buffer[position++] = b;
                    // After 1000 bytes writing starts over, so byte 1001 replaces the one that
                    // decides the key.
                    if (position == 1000) position = 0;
                }
                continue;
            }
            const bool digit = b >= '0' && b <= '9';
            // The byte that sets started is itself typed; those before it are dropped in modes
            // above 0, line ends too.
            if (b == ' ' || b == '+' || b == '-' || b == '.' || digit) started = true;
            const int m = mode;
            if (m <= 0) {
                Type(b);
            } else if (!started) {
            } else if (m == 1) {
                Type(b);
            } else if (b == 13 || b == 10) {
                // Stands before the ended test so that line ends are still typed after the number.
                // In mode 2, "ST,+12.5 kg" with a carriage return types "+12.5" and the return:
                // "ST," comes before the start, and the space after 5 ends the number.
                Type(b);
            } else if (ended) {
            } else if (digit || b == '.') {
                inNumber = digit;
                Type(b);
            } else if (inNumber) {
                ended = true;
            } else {
                Type(b);
            }
        }
    }
};

std::int32_t PickMode(FuzzedDataProvider& in) {
    static constexpr std::int32_t kEdges[] = {0, 1, 2, -1, 3, INT32_MIN, INT32_MAX, 5};
    // Half the picks come from the edge values, since a random 32-bit number would hardly ever hit
    // modes 0, 1 or 2.
    if (in.ConsumeBool()) return kEdges[in.ConsumeIntegralInRange<int>(0, 7)];
    return in.ConsumeIntegral<std::int32_t>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    RecordingPlatform platform;
    vantrel::Translator translator(platform);
    vantrel::KeystrokeOwner owner;
    owner.window = kOwnWindow;
    PlainTranslator plain;

    while (in.remaining_bytes() > 0) {
        const std::int32_t mode = PickMode(in);
        owner.RDataMode = mode;
        const bool ownForeground = in.ConsumeIntegralInRange<int>(0, 7) == 0;
        // Setting the lowest bit makes the value nonzero, so the port is closed in about one chunk
        // of eight; negative values count as open.
        const std::int32_t portOpen =
            in.ConsumeIntegralInRange<int>(0, 7) == 0 ? 0 : in.ConsumeIntegral<std::int32_t>() | 1;
        platform.foreground = ownForeground ? kOwnWindow : kOtherWindow;
        owner.portOpen = portOpen;
        // Up to 2100 bytes, enough to wrap the 1000-byte escape buffer twice within one chunk.
        const std::vector<std::uint8_t> chunk =
            in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<size_t>(0, 2100));

        translator.TypeChunk(owner, chunk.data(), static_cast<std::uint32_t>(chunk.size()));
        plain.Chunk(ownForeground, portOpen, mode, chunk.data(), chunk.size());

        if (platform.events != plain.events) {
            std::fprintf(stderr, "translator typed %zu events, plain reference %zu\n",
                         platform.events.size(), plain.events.size());
            std::abort();
        }
        // Finds a wrong escape state at once, even if no key has come out differently yet.
        if (translator.escapeActive() != plain.escaping ||
            translator.writePosition() != static_cast<std::uint32_t>(plain.position)) {
            std::fprintf(stderr, "escape state differs\n");
            std::abort();
        }
    }
    return 0;
}
