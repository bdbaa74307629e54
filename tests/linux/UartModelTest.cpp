// The simulator's line model against frames worked out by hand, and its promise that a wrong
// rate never brings the right text.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ScaleFormats.h"
#include "UartModel.h"

namespace vantrel::scalesim {
namespace {

using namespace std::string_literals;

LineEnd End(std::uint32_t baud, const char* framing) {
    LineEnd end;
    end.baudRate = baud;
    EXPECT_TRUE(LineSettings::ParseFraming(framing, end.line)) << framing;
    return end;
}

// What a receiver without parity checks hands on (the program's line without parity).
std::string Through(const std::string& sent, const LineEnd& sender, const LineEnd& receiver,
                    const ErrorRules& rules = {}) {
    return Deliver(Receive(Serialise(sent, sender.line), sender.baudRate, receiver), rules);
}

TEST(UartModelTest, FramesAreSerialisedLeastSignificantBitFirst) {
    // 'S' = 0x53 = 01010011: start, 1 1 0 0 1 0 1, even parity (four ones) 0, stop.
    EXPECT_EQ(Serialise("S", End(2400, "7E1").line),
              (std::vector<std::uint8_t>{0, 1, 1, 0, 0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(Serialise("\x80"s, End(9600, "8O2").line),
              (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1}));
    EXPECT_EQ(ParityBit(Parity::Mark, 0), 1);
    EXPECT_EQ(ParityBit(Parity::Space, 0xFF), 0);
}

// Every framing at a rate read back by the same settings gives every byte back.
TEST(UartModelTest, MatchingSettingsDeliverEveryByte) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    for (const char* framing : {"8N1", "8N2", "7E1", "7O1", "7E2", "8E1", "8O1", "7M1", "8S2"}) {
        for (const std::uint32_t baud : {1200u, 2400u, 9600u, 56000u, 115200u}) {
            const LineEnd end = End(baud, framing);
            std::string expected = all;
            if (end.line.dataBits == 7) {
                for (char& c : expected) c = static_cast<char>(c & 0x7F);
            }
            const auto frames = Receive(Serialise(all, end.line), baud, end);
            ASSERT_EQ(frames.size(), all.size()) << framing << " " << baud;
            for (const ReceivedFrame& f : frames) {
                // a 0 byte is not a break while its stop bit is there
                EXPECT_FALSE(f.parityError || f.framingError || f.isBreak) << framing;
            }
            EXPECT_EQ(Deliver(frames, {}), expected) << framing << " " << baud;
        }
    }
}

struct MismatchCase {
    const char* name;
    std::string sent;
    LineEnd scale;
    LineEnd program;
    ErrorRules rules;
    std::string expected;  // worked out by hand, bit by bit
};

void PrintTo(const MismatchCase& c, std::ostream* out) {
    *out << c.name;
}

class UartMismatchTest : public ::testing::TestWithParam<MismatchCase> {};

TEST_P(UartMismatchTest, DeliversWhatTheReceiverSamples) {
    const MismatchCase& c = GetParam();
    EXPECT_EQ(Through(c.sent, c.scale, c.program, c.rules), c.expected) << c.name;
}

const ErrorRules kMarked{true, false, false, false};  // INPCK and PARMRK, as the program sets
const ErrorRules kZeroed{true, false, true, false};   // INPCK alone
const ErrorRules kDropped{true, true, false, false};  // INPCK and IGNPAR

INSTANTIATE_TEST_SUITE_P(
    Table, UartMismatchTest,
    ::testing::Values(
        // The parity bit lands in bit 7: S (4 ones) 0, T (3) 1, ',' (3) 1, '1' (3) 1, '2' (3)
        // 1, CR (3) 1, LF (2) 0.
        MismatchCase{"7E1 read as 8N1",
                     "ST,12\r\n",
                     End(2400, "7E1"),
                     End(2400, "8N1"),
                     {},
                     "S\xD4\xAC\xB1\xB2\x8D\n"s},
        // Odd parity sets bit 7 where even parity does not.
        MismatchCase{"7O1 read as 8N1",
                     "ST,12\r\n",
                     End(1200, "7O1"),
                     End(1200, "8N1"),
                     {},
                     "\xD3T,12\r\x8A"s},
        // 8N1 read as 7E1: bit 7 (0) is taken as the parity bit, the data bits are right; the
        // bytes with an odd number of ones fail the check.
        MismatchCase{"8N1 read as 7E1, marked", "ST,\r\n", End(9600, "8N1"), End(9600, "7E1"),
                     kMarked, "ST,\r\n"},
        MismatchCase{"8N1 read as 7E1, zeroed", "ST,\r\n", End(9600, "8N1"), End(9600, "7E1"),
                     kZeroed, "S\0\0\0\n"s},
        MismatchCase{"8N1 read as 7E1, dropped", "ST,\r\n", End(9600, "8N1"), End(9600, "7E1"),
                     kDropped, "S\n"},
        // Two stop bits read by a receiver that wants one: nothing is lost.
        MismatchCase{"8N2 read as 8N1", "OK", End(4800, "8N2"), End(4800, "8N1"), {}, "OK"},
        // 0x00 at 9600 read at 4800: each receiver bit spans two sender bits and is sampled
        // at their boundary, so it sees the later one: the start in sender bit 1, data bits 0-2
        // in bits 3, 5, 7 (0), bit 3 in the stop bit (1), the rest and the stop idle: 0xF8.
        MismatchCase{
            "0x00 at 9600 read at 4800", "\0"s, End(9600, "8N1"), End(4800, "8N1"), {}, "\xF8"s},
        // 'U' (01010101) at 9600 read at 4800: every start sample finds a 1; nothing arrives.
        MismatchCase{"U at 9600 read at 4800", "U", End(9600, "8N1"), End(4800, "8N1"), {}, ""},
        // 0x00 at 2400 read at 9600: the whole frame, stop sample included, falls inside the
        // long low start and data: a break, read as 0.
        MismatchCase{
            "0x00 at 2400 read at 9600", "\0"s, End(2400, "8N1"), End(9600, "8N1"), {}, "\0"s},
        // 0xFF at 2400 read at 9600: a low of one sender bit (4 receiver bits) then high: data
        // bits 0-2 read 0, the rest 1, stop 1: 0xF8.
        MismatchCase{
            "0xFF at 2400 read at 9600", "\xFF"s, End(2400, "8N1"), End(9600, "8N1"), {}, "\xF8"s}),
    [](const auto& info) {
        std::string name;
        for (const char ch : std::string(info.param.name)) name += std::isalnum(ch) ? ch : '_';
        return name;
    });

// Every reading of every format, sent at a rate of the list, read at any other rate of the list
// in any of the common framings: the reading's text never arrives.
TEST(UartModelTest, AWrongRateNeverBringsTheText) {
    const std::uint32_t rates[] = {1200, 2400, 4800, 9600, 19200, 38400};
    const char* framings[] = {"8N1", "7E1", "7O1"};
    for (const std::string& format : FormatNames()) {
        const std::string reading = FormatReading(format, Reading{12.34, 0, true});
        // The figures, where the format prints them with a point; else the whole reading.
        const std::string text = reading.find("12.34") != std::string::npos ? "12.34" : reading;
        for (const std::uint32_t sent : rates) {
            for (const std::uint32_t read : rates) {
                if (sent == read) continue;
                for (const char* scaleFraming : framings) {
                    for (const char* programFraming : framings) {
                        const std::string got = Through(reading, End(sent, scaleFraming),
                                                        End(read, programFraming), kMarked);
                        EXPECT_EQ(got.find(text), std::string::npos)
                            << format << " " << sent << " " << scaleFraming << " read at " << read
                            << " " << programFraming;
                    }
                }
            }
        }
    }
}

// The scale's side: a request counts only when it arrives at the scale's own settings.
TEST(UartModelTest, AScaleTakesOnlyARequestAtItsOwnSettings) {
    const LineEnd scale = End(2400, "7E1");
    auto accepted = [&](const LineEnd& program) {
        return AcceptWithoutErrors(
            Receive(Serialise("Q\r\n", program.line), program.baudRate, scale));
    };
    EXPECT_EQ(accepted(End(2400, "7E1")), "Q\r\n");
    EXPECT_EQ(accepted(End(2400, "7E2")), "Q\r\n");  // a second stop bit is only a longer pause
    // 8E1: bit 7 (0) is read as the parity bit and the parity bit as the stop bit.
    EXPECT_EQ(accepted(End(2400, "8E1")), "");
    // 8N1: the 0 in bit 7 fails even parity for Q and CR; only LF gets through.
    EXPECT_EQ(accepted(End(2400, "8N1")), "\n");
    EXPECT_EQ(accepted(End(2400, "7O1")), "");
    for (const std::uint32_t rate : {1200u, 4800u, 9600u, 19200u}) {
        RequestReader requests("and");
        EXPECT_EQ(requests.Feed(accepted(End(rate, "7E1"))), 0) << rate;
    }
}

TEST(UartModelTest, LineSpecs) {
    LineEnd end;
    ASSERT_TRUE(ParseLineEnd("2400,7E1", end));
    EXPECT_EQ(end.baudRate, 2400u);
    EXPECT_EQ(end.line.Text(), "7E1");
    ASSERT_TRUE(ParseLineEnd("19200", end));
    EXPECT_EQ(end.line.Text(), "8N1");
    for (const char* bad : {"", ",8N1", "2400,", "2400,9N1", "0,8N1", "24x0,7E1", "2400;7E1"}) {
        EXPECT_FALSE(ParseLineEnd(bad, end)) << bad;
    }
    EXPECT_DOUBLE_EQ(LineSeconds(240, End(2400, "7E1")), 1.0);
}

}  // namespace
}  // namespace vantrel::scalesim
