// A scale streaming at 115200 baud without a pause into the real program: every byte that
// should be typed is typed once, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "VantrelProcess.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// 8N1: ten bit times per byte.
constexpr int kBytesPerSecond = 115200 / 10;

int SoakSeconds() {
    const char* seconds = std::getenv("VANTREL_SOAK_SECONDS");
    return seconds != nullptr ? std::atoi(seconds) : 5;
}

// Scale lines with changing weights, sign and unit, so that a lost, doubled or swapped byte
// changes the text.
std::string ScaleStream(std::size_t bytes) {
    std::string stream;
    for (unsigned n = 0; stream.size() < bytes; ++n) {
        char line[48];
        std::snprintf(line, sizeof line, "ST,GS,%c%04u.%02ukg\r\n", n % 3 == 0 ? '-' : '+',
                      (n * 7919u) % 10000u, n % 100u);
        stream += line;
    }
    stream.resize(bytes);
    return stream;
}

// What the capture window sees of a stream: LF presses no key, CR presses Return.
std::string TypedText(const std::string& stream) {
    std::string typed;
    for (char c : stream)
        if (c != '\n') typed += c;
    return typed;
}

std::uint32_t Checksum(const std::string& text) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
    return hash;
}

TEST(Soak, EveryByteOfAStreamAt115200BaudIsTypedOnceInOrder) {
    VantrelProcess vantrel;
    vantrel.WriteProfile({{"ScaleComPort", std::to_string(VantrelProcess::kPort - 1)},
                          {"ScaleComBaud", std::to_string(VantrelProcess::kBaud115200)},
                          {"RDataMode", "0"}});
    vantrel.Start();
    ASSERT_EQ(vantrel.WaitForStartUp(), 0);
    ASSERT_TRUE(vantrel.WaitForDump("portOpen", "1", 5s));
    vantrel.FocusCapture();

    const int seconds = SoakSeconds();
    const std::string stream = ScaleStream(static_cast<std::size_t>(seconds) * kBytesPerSecond);
    // Paced in 10 ms slices against absolute deadlines, as a UART would deliver them.
    const std::size_t slice = kBytesPerSecond / 100;
    const auto start = Clock::now();
    for (std::size_t done = 0, n = 0; done < stream.size(); done += slice, ++n) {
        std::this_thread::sleep_until(start + n * 10ms);
        vantrel.scale().Write(stream.substr(done, slice));
    }
    const auto lastWrite = Clock::now();

    const std::string expected = TypedText(stream);
    vantrel.capture().WaitForText(expected.size(), 30s);
    // Anything typed twice would arrive after the last expected key.
    vantrel.capture().WaitForQuiet(500ms, 5s);
    const std::string typed = vantrel.capture().Text();
    const double lagMs =
        std::chrono::duration<double, std::milli>(vantrel.capture().LastEventTime() - lastWrite)
            .count();
    std::printf(
        "soak: %zu bytes in %.1f s written, %zu keys' text expected, %zu typed, "
        "checksum %08x/%08x, last key %.0f ms after the last write\n",
        stream.size(), std::chrono::duration<double>(lastWrite - start).count(), expected.size(),
        typed.size(), Checksum(expected), Checksum(typed), lagMs);
    ASSERT_EQ(typed.size(), expected.size());
    EXPECT_EQ(Checksum(typed), Checksum(expected));
    EXPECT_TRUE(typed == expected)
        << "first difference at byte "
        << std::mismatch(typed.begin(), typed.end(), expected.begin()).first - typed.begin();
    EXPECT_TRUE(vantrel.Running());
}

}  // namespace
}  // namespace vantrel::test
