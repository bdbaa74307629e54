// The Telnet side of COM port control: data out of the received stream in any split, answers
// to the server's options, and the settings sent for a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/ComPortCommands.h"
#include "net/TelnetCodes.h"
#include "net/TelnetSession.h"

namespace vantrel {
namespace {

using namespace telnet;
using Bytes = std::vector<std::uint8_t>;

// Plays the server to a TelnetSession and checks what comes out of each piece received: data for
// the reader, replies owed to the server and the last answer about the port. Feed does the cutting
// and gathers both outputs here, so a test compares whole results however the stream was split.
// Most tests call Start first, because what the session has offered decides whether a server's
// message needs a reply. The later tests need no session: they compare the bytes that
// ComPortSettings and AppendEscaped build.
struct Received {
    Bytes data;
    Bytes replies;
};

// Feeds `stream` to a started session in pieces that end at `cuts`.
Received Feed(TelnetSession& session, const Bytes& stream, const std::vector<std::size_t>& cuts) {
    Received got;
    std::size_t at = 0;
    std::vector<std::size_t> ends = cuts;
    // The end of the stream is the last cut, so no cuts means one piece. Cuts must ascend and stay
    // within the stream, since end - at is unsigned; a cut at the very end just leaves an empty
    // last piece.
    ends.push_back(stream.size());
    for (std::size_t end : ends) {
        // As large as the piece is enough, because decoding only removes bytes: commands vanish
        // and a doubled IAC becomes one.
        Bytes data(end - at);
        const std::size_t n =
            session.Receive(stream.data() + at, end - at, data.data(), got.replies);
        // Only the first n bytes are data; the rest of the buffer is padding from its
        // construction.
        got.data.insert(got.data.end(), data.begin(), data.begin() + n);
        at = end;
    }
    return got;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Takes the characters without a terminating NUL, which would otherwise count as received data.
Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// A server that agrees to everything, answers the baud rate with 0x00 0x00 0xFF 0x00 (IAC
// doubled), sends data with a 0xFF in it and a go-ahead between.
const Bytes kServerStream = Concat({
    {kIac, kDo, kBinary, kIac, kWill, kBinary, kIac, kDo, kComPortOption},
    Text("ST,+"),
    {kIac, kSb, kComPortOption, kSetBaudRate + kServerAnswerOffset, 0, 0, kIac, kIac, 0, kIac, kSe},
    Text("1.5"),
    {kIac, kIac, kIac, 249},
    Text("0 g\r\n"),
});
// What is left of kServerStream: the option exchange, the baud answer and the go-ahead are gone,
// the text on either side of them joins up, and the doubled IAC is a single 0xFF.
const Bytes kData = Concat({Text("ST,+1.5"), {0xFF}, Text("0 g\r\n")});

TEST(TelnetSession, ReadsTheSameDataAndAnswersWhereverTheStreamIsCut) {
    TelnetSession whole;
    whole.Start();
    const Received reference = Feed(whole, kServerStream, {});
    EXPECT_EQ(reference.data, kData);
    EXPECT_TRUE(whole.TakeComPortAccepted());
    // The stored answer starts at the command, without the option code before it, and its doubled
    // IAC is already undone: five bytes, not six.
    EXPECT_EQ(whole.lastServerAnswer(), (Bytes{101, 0, 0, 0xFF, 0}));
    // The server agreed to what was offered: nothing is owed.
    EXPECT_TRUE(reference.replies.empty());
    for (std::size_t cut = 1; cut < kServerStream.size(); ++cut) {
        // With second equal to the size the last piece is empty, so the pairs include every single
        // cut as well. The stream has 36 bytes, which makes 630 pairs, among them cuts inside a
        // command, between the two halves of a doubled IAC and inside the subnegotiation.
        for (std::size_t second = cut + 1; second <= kServerStream.size(); ++second) {
            // A new session for each pair, because option and parsing state carry over from one
            // Receive to the next.
            TelnetSession session;
            session.Start();
            const Received got = Feed(session, kServerStream, {cut, second});
            // Fatal, so that the first bad split is reported with its cuts and not hundreds of
            // them.
            ASSERT_EQ(got.data, kData) << "cut at " << cut << " and " << second;
            ASSERT_EQ(got.replies, reference.replies) << "cut at " << cut << " and " << second;
            ASSERT_TRUE(session.TakeComPortAccepted());
            ASSERT_EQ(session.lastServerAnswer(), whole.lastServerAnswer());
        }
    }
}

TEST(TelnetSession, OffersBinarySuppressGoAheadAndComPortControl) {
    TelnetSession session;
    // COM port control is only offered with WILL, while binary and suppress-go-ahead are also
    // asked of the server with DO.
    EXPECT_EQ(session.Start(),
              (Bytes{kIac, kWill, kBinary, kIac, kWill, kSuppressGoAhead, kIac, kWill,
                     kComPortOption, kIac, kDo, kBinary, kIac, kDo, kSuppressGoAhead}));
    // An offer is not yet an agreement: this turns true only after the server's DO.
    EXPECT_FALSE(session.TakeComPortAccepted());
}

struct OptionCase {
    const char* what;
    Bytes fromServer;
    Bytes answer;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of OptionCase.
void PrintTo(const OptionCase& c, std::ostream* os) {
    *os << c.what;
}

class TelnetOptionCases : public ::testing::TestWithParam<OptionCase> {};

TEST_P(TelnetOptionCases, AnswersOnlyWhatChangesAndOnlyOnce) {
    TelnetSession session;
    session.Start();
    // The same message arrives twice, each time in a Receive of its own, but the answer is
    // expected once: two IAC DO 24 give a single IAC WONT 24. Answering repeats could keep two
    // Telnet ends replying to each other for ever.
    Bytes twice = Concat({GetParam().fromServer, GetParam().fromServer});
    const Received got = Feed(session, twice, {GetParam().fromServer.size()});
    EXPECT_EQ(got.replies, GetParam().answer) << GetParam().what;
    EXPECT_TRUE(got.data.empty());
}

// Options the session does not support are declined. A refusal of something Start offered or asked
// for is acknowledged. Agreement to an offer and a plain command get no reply.
INSTANTIATE_TEST_SUITE_P(
    Options, TelnetOptionCases,
    ::testing::Values(
        OptionCase{"terminal type asked for: declined", {kIac, kDo, 24}, {kIac, kWont, 24}},
        OptionCase{"echo offered: declined", {kIac, kWill, 1}, {kIac, kDont, 1}},
        OptionCase{"binary refused by the server", {kIac, kWont, kBinary}, {kIac, kDont, kBinary}},
        OptionCase{"our binary refused", {kIac, kDont, kBinary}, {kIac, kWont, kBinary}},
        OptionCase{"COM port control accepted", {kIac, kDo, kComPortOption}, {}},
        OptionCase{"a no-operation", {kIac, 241}, {}}));

TEST(TelnetSession, DropsTheNulAfterCrUntilTheServerSendsBinary) {
    TelnetSession session;
    session.Start();
    const Bytes stream =
        Concat({Text("1.0\r"), {0}, Text("x"), {kIac, kWill, kBinary}, Text("2.0\r"), {0}});
    // The cut at 4 falls between the CR and its NUL, so the session must remember the CR across
    // calls. That NUL is dropped; the one after "2.0\r" stays, because the server's WILL BINARY
    // came before it.
    EXPECT_EQ(Feed(session, stream, {4}).data, Concat({Text("1.0\rx2.0\r"), {0}}));
}

TEST(TelnetSession, KeepsNoMoreOfAnOverlongSubnegotiationThanItsLimit) {
    TelnetSession session;
    Bytes stream = {kIac, kSb, kComPortOption, 106};
    stream.insert(stream.end(), 10000, 7);
    stream.insert(stream.end(), {kIac, kSe});
    const Bytes after = Text("W\r\n");
    stream.insert(stream.end(), after.begin(), after.end());
    // The bytes over the limit are still read through to IAC SE, so none of them shows up as data
    // and the line after them arrives whole.
    EXPECT_EQ(Feed(session, stream, {}).data, after);
    EXPECT_LE(session.lastServerAnswer().size(), 64u);
}

TEST(ComPortCommands, SendsBaudFramingAndFlowForTheLine) {
    LineSettings line;
    ASSERT_TRUE(LineSettings::ParseFraming("7E1", line));
    line.flow = FlowControl::XonXoff;
    // The baud rate goes out as four bytes, highest first: 2400 is 0x0960. Each other setting has
    // one value byte: 7 data bits, 3 for even parity, 1 stop bit, 2 for XON/XOFF.
    EXPECT_EQ(ComPortSettings(2400, line),
              (Bytes{kIac, kSb, kComPortOption, 1, 0, 0,    0x09, 0x60, kIac, kSe,  //
                     kIac, kSb, kComPortOption, 2, 7, kIac, kSe,                    //
                     kIac, kSb, kComPortOption, 3, 3, kIac, kSe,                    //
                     kIac, kSb, kComPortOption, 4, 1, kIac, kSe,                    //
                     kIac, kSb, kComPortOption, 5, 2, kIac, kSe}));
}

struct LineCodeCase {
    const char* framing;
    FlowControl flow;
    std::uint8_t parity;
    std::uint8_t stop;
    std::uint8_t control;
};

void PrintTo(const LineCodeCase& c, std::ostream* os) {
    *os << c.framing << " flow " << static_cast<int>(c.flow);
}

class ComPortLineCases : public ::testing::TestWithParam<LineCodeCase> {};

TEST_P(ComPortLineCases, MapsParityStopBitsAndFlowToTheirCodes) {
    LineSettings line;
    ASSERT_TRUE(LineSettings::ParseFraming(GetParam().framing, line));
    line.flow = GetParam().flow;
    const Bytes out = ComPortSettings(9600, line);
    // The baud message takes 10 bytes (four of header, four of value, IAC SE) and the other four
    // take 7 each, 38 in all. 9600 is 0x2580 and has no 0xFF to double, so the offsets below hold.
    ASSERT_EQ(out.size(), 10u + 4 * 7u);
    // The data bits message starts at 10 and the parity message at 17; the value follows four
    // header bytes, at 21. Stop bits and flow follow in the same way, at 28 and 35.
    EXPECT_EQ(out[10 + 7 + 4], GetParam().parity);
    EXPECT_EQ(out[10 + 14 + 4], GetParam().stop);
    EXPECT_EQ(out[10 + 21 + 4], GetParam().control);
}

INSTANTIATE_TEST_SUITE_P(Lines, ComPortLineCases,
                         ::testing::Values(LineCodeCase{"8N1", FlowControl::NoFlow, 1, 1, 1},
                                           LineCodeCase{"7O2", FlowControl::RtsCts, 2, 2, 3},
                                           LineCodeCase{"8M1", FlowControl::NoFlow, 4, 1, 1},
                                           LineCodeCase{"8S1", FlowControl::NoFlow, 5, 1, 1}));

TEST(ComPortCommands, RaisesDtrAndRtsWhenTheLineAsksAndDoublesIacInValues) {
    LineSettings line;
    line.raiseDtrRts = true;
    const Bytes out = ComPortSettings(0xFF00, line);
    // 0xFF00 is 00 00 FF 00 on the wire, and its 0xFF is doubled like any other, which makes this
    // message 11 bytes long instead of 10.
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 11),
              (Bytes{kIac, kSb, kComPortOption, 1, 0, 0, kIac, kIac, 0, kIac, kSe}));
    // DTR and RTS each need a message of their own, and both come after the flow setting.
    const Bytes tail = {kIac, kSb, kComPortOption, 5, 8,  kIac, kSe,
                        kIac, kSb, kComPortOption, 5, 11, kIac, kSe};
    EXPECT_EQ(Bytes(out.end() - 14, out.end()), tail);
}

TEST(ComPortCommands, DoublesEveryIacOfData) {
    const Bytes data = {'Q', 0xFF, 0xFF, '\r'};
    Bytes out;
    AppendEscaped(out, data.data(), data.size());
    // Each 0xFF is doubled by itself, so two become four. The CR passes as it is, with no NUL
    // added.
    EXPECT_EQ(out, (Bytes{'Q', 0xFF, 0xFF, 0xFF, 0xFF, '\r'}));
}

}  // namespace
}  // namespace vantrel
