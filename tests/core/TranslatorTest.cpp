// The translator on the receive modes, escape commands, the guard and the key choices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingKeys.h"
#include "keys/KeyGate.h"
#include "keys/KeyTable.h"
#include "keys/Translator.h"
#include "keys/TypingPause.h"

namespace vantrel::test {
namespace {

// Feeds chunks of bytes to a Translator and checks the key events it sends to a recorder. Typed
// turns the recorded events back into text, while Trace shows each press and release. The owner
// holds the conditions and choices: window, portOpen, mode, typing method and delay. The
// Translator keeps its escape state from one chunk to the next, so the order of chunks matters
// within a test. The later tests use a recorder that also notes the time of each press, to check
// pacing and stopping.
class TranslatorTest : public ::testing::Test {
  protected:
    TranslatorTest() : translator(keys) {
        owner.window = 7;
        owner.portOpen = 1;
    }

    // The length goes along with the pointer, so a chunk may contain zero bytes.
    void Chunk(const std::string& bytes) {
        translator.TypeChunk(owner, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                             static_cast<std::uint32_t>(bytes.size()));
    }

    RecordingKeys keys;
    KeystrokeOwner owner;
    Translator translator;
};

struct ModeCase {
    std::int32_t mode;
    std::vector<std::string> chunks;
    std::string typed;
};

// TranslatorTest is already a GoogleTest fixture, so the parameter comes in through
// WithParamInterface; deriving from TestWithParam would bring in a second Test base.
class ModeFilterTest : public TranslatorTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeFilterTest, TypesWhatTheModeLetsThrough) {
    owner.RDataMode = GetParam().mode;
    for (const std::string& chunk : GetParam().chunks) Chunk(chunk);
    EXPECT_EQ(keys.Typed(), GetParam().typed);
}

// LF sends no key, so a CR LF line end is a single Enter ('\n' below).
INSTANTIATE_TEST_SUITE_P(
    Modes, ModeFilterTest,
    ::testing::Values(
        ModeCase{0, {"GS,  +12.5kg\r\n"}, "GS,  +12.5kg\n"},
        ModeCase{1, {"GS,  +12.5kg\r\n"}, "  +12.5kg\n"},
        ModeCase{2, {"GS,  +12.5kg\r\n"}, "  +12.5\n"}, ModeCase{2, {"-0.5 kg\r\n"}, "-0.5\n"},
        ModeCase{2, {"12.kg\r\n"}, "12.kg\n"}, ModeCase{2, {"+12.5kg 13.0\r\n"}, "+12.5\n"},
        ModeCase{1, {"N.W.+0012.5kg\r\n"}, ".W.+0012.5kg\n"}, ModeCase{1, {"\r\n"}, ""},
        ModeCase{2, {"\r\n"}, ""},
        // A line split over two chunks is filtered as two chunks.
        ModeCase{2, {"ST,+001", "23.45  g\r\n"}, "+00123.45\n"}, ModeCase{1, {"ST,+0", "kg"}, "+0"},
        // Out-of-range modes act as the nearest mode.
        ModeCase{5, {"GS,  +12.5kg\r\n"}, "  +12.5\n"}, ModeCase{-1, {"GS,\r\n"}, "GS,\n"},
        ModeCase{INT32_MIN, {"ab"}, "ab"}, ModeCase{INT32_MAX, {"x1y"}, "1"}));

TEST_F(TranslatorTest, ModeIsReadForEveryByte) {
    // A mode changed from another thread takes effect from the next byte; here it changes
    // between two chunks and the second chunk starts over.
    owner.RDataMode = 2;
    // Mode 2 drops k and g but still types the Enter. If its state carried over, the letters of
    // the next chunk would be lost too.
    Chunk("+1kg\r");
    owner.RDataMode = 0;
    Chunk("kg");
    EXPECT_EQ(keys.Typed(), "+1\nkg");
}

// The name is shown on failure. The chunks go to one translator in order, so an escape command may
// begin in one and end in another.
struct EscapeCase {
    const char* name;
    std::vector<std::string> chunks;
    std::string typed;
};

class EscapeTest : public TranslatorTest, public ::testing::WithParamInterface<EscapeCase> {};

// A command is ESC, some bytes and a point. The first byte after ESC picks the key, in either
// case, so enter. acts like E. and an unknown letter presses nothing. A second ESC starts over.
// With no byte between ESC and the point, the last stored letter is used again. Until the point
// comes, everything is swallowed, even CR.
TEST_P(EscapeTest, PressesTheCommandKey) {
    for (const std::string& chunk : GetParam().chunks) Chunk(chunk);
    EXPECT_EQ(keys.Typed(), GetParam().typed) << GetParam().name;
}

// The literals are split after the escape code because E, e and D are hex digits and would become
// part of it.
INSTANTIATE_TEST_SUITE_P(Commands, EscapeTest,
                         ::testing::Values(EscapeCase{"enter",
                                                      {"\x1b"
                                                       "E."},
                                                      "\n"},
                                           EscapeCase{"lower case",
                                                      {"\x1b"
                                                       "e."},
                                                      "\n"},
                                           EscapeCase{"word",
                                                      {"\x1b"
                                                       "enter."},
                                                      "\n"},
                                           EscapeCase{"arrows",
                                                      {"\x1b"
                                                       "D.\x1b"
                                                       "U.\x1b"
                                                       "l.\x1b"
                                                       "r."},
                                                      "<D><U><L><R>"},
                                           EscapeCase{"unknown letter",
                                                      {"\x1b"
                                                       "X.5"},
                                                      "5"},
                                           EscapeCase{"restart",
                                                      {"\x1b"
                                                       "Q\x1b"
                                                       "L."},
                                                      "<L>"},
                                           EscapeCase{"across chunks", {"1\x1b", "R.2"}, "1<R>2"},
                                           EscapeCase{"repeat last letter",
                                                      {"\x1b"
                                                       "E.",
                                                       "\x1b."},
                                                      "\n\n"},
                                           EscapeCase{"nothing stored yet", {"\x1b."}, ""},
                                           EscapeCase{"digit letter",
                                                      {"\x1b"
                                                       "12.5"},
                                                      "5"},
                                           EscapeCase{"never ended",
                                                      {"\x1b"
                                                       "E",
                                                       "123", "\r\n"},
                                                      ""}));

TEST_F(TranslatorTest, WritePositionWrapsAfterAThousandBytes) {
    std::string chunk = "\x1b";
    // These fill positions 0 to 999. Position 0 is the one that picks the key, so the D that lands
    // there replaces the first x and the point presses Down.
    chunk += std::string(1000, 'x');
    chunk += "D.";  // the 1001st byte lands at position 0
    Chunk(chunk);
    EXPECT_EQ(keys.Typed(), "<D>");
    EXPECT_FALSE(translator.escapeActive());
}

TEST_F(TranslatorTest, GuardDropsChunksWholeAndKeepsEscapeState) {
    Chunk(
        "\x1b"
        "E.");  // position 0 holds 'E'
    keys.events.clear();

    // The port is still open here, so the foreground window is the single reason for the drop.
    keys.foreground = owner.window;  // our own window is in front
    Chunk(
        "\x1b"
        "L.abc");
    owner.portOpen = 0;
    // Now another window is in front, so the closed port alone has to stop the chunk.
    keys.foreground = 1;
    Chunk(
        "\x1b"
        "L.abc");
    EXPECT_TRUE(keys.events.empty());
    // Had either dropped chunk been read in part, its ESC or its L would have left a trace in the
    // escape state.
    EXPECT_FALSE(translator.escapeActive());

    owner.portOpen = 1;
    // An empty command repeats the stored letter, which makes the letter at position 0 visible
    // from outside.
    Chunk("\x1b.");
    EXPECT_EQ(keys.Typed(), "\n");  // still 'E': the dropped chunks stored nothing
}

TEST_F(TranslatorTest, ShiftWrapsExactlyOneKey) {
    Chunk("Aa+");
    // The capital and the small letter use the same key 41; the capital has Shift pressed just
    // before and released just after. The plus sign is key BB with Shift.
    EXPECT_EQ(keys.Trace(), "+10 +41 -41 -10 +41 -41 +10 +BB -BB -10");
    // Four events for A, two for a and four for the plus sign.
    EXPECT_EQ(keys.scanQueries, 10);  // one query per event
    // Event 1 is the press of key 41 after Shift. The expected code is 0x1B, the value the
    // recorder is expected to give for that key, so the queried scan code does reach the event.
    EXPECT_EQ(keys.events[1].scanCode, 0x41 ^ 0x5A);
    for (const KeyEvent& e : keys.events) {
        EXPECT_EQ(e.extraInfo, 0u);
        // Neither an extended-key flag nor any other may be set on these keys.
        EXPECT_TRUE(e.flags == 0 || e.flags == KeyFlag::KeyUp);
    }
}

TEST_F(TranslatorTest, RevokedThreadFinishesTheKeyInProgressAndTypesNoMore) {
    // The reader's right to type is withdrawn while Shift of 'A' is down.
    struct RevokingKeys : RecordingKeys {
        // Points to the test's flag and must be set before the first key, because SendKey writes
        // through it unchecked.
        std::atomic<bool>* gate = nullptr;
        void SendKey(const KeyEvent& e) override {
            // Recorded before the flag is raised, so the event that causes the withdrawal is
            // itself in the trace.
            RecordingKeys::SendKey(e);
            *gate = true;
        }
    };
    std::atomic<bool> revoked{false};
    RevokingKeys revoking;
    revoking.gate = &revoked;
    // The fixture's translator writes to the plain recorder, so this recorder needs a translator
    // of its own.
    Translator onReader(revoking);
    // The translator is not given the flag directly. It learns of it through this object, which
    // has to exist while TypeChunk runs.
    ScopedKeyGate gate(revoked);
    const std::string chunk = "AB1";
    onReader.TypeChunk(owner, reinterpret_cast<const std::uint8_t*>(chunk.data()), 3);
    // The flag is up after the first event, yet the remaining three still come. Stopping at once
    // would leave Shift held down on the user's keyboard. B and 1 send nothing.
    EXPECT_EQ(revoking.Trace(), "+10 +41 -41 -10");
}

// Every event of a character's key carries the character, its Shift included; keys that stay
// keys carry none.
TEST_F(TranslatorTest, EventsCarryTheCharacterTheyStandFor) {
    Chunk("a+ \t\b\r\x1bL.~");
    std::string carried;
    for (const KeyEvent& e : keys.events) {
        // A 0 in the string stands for an event without a character, so the result has one place
        // per event and shows their order.
        carried += e.character == 0 ? '0' : static_cast<char>(e.character);
    }
    // a (2 events), + (4), space (2), Tab, Backspace, Enter, Left (2 each), ~ (4).
    EXPECT_EQ(carried, "aa++++  00000000~~~~");
    EXPECT_EQ(keys.Typed(), "a+ \t\b\n<L>~") << "the US keys are as before";
}

// Typed as fixed US keys, no event carries a character, so no sink looks for one in a layout.
TEST_F(TranslatorTest, AsFixedUsKeysNoEventCarriesACharacter) {
    owner.typingMethod = TypeUsKeys;
    Chunk("a+ \t~");
    // Without this check an empty record would let the loop below pass without testing anything.
    ASSERT_FALSE(keys.events.empty());
    for (const KeyEvent& e : keys.events) EXPECT_EQ(e.character, 0u);
    EXPECT_EQ(keys.Typed(), "a+ \t~");
}

// Typed as Unicode characters, every event of a character's key is marked so (its Shift
// included), and no key that stays a key is: Tab, Backspace, Enter, an escape command.
TEST_F(TranslatorTest, AsUnicodeOnlyCharacterEventsAreMarked) {
    struct Row {
        std::int32_t method;
        std::string marked;  // per event: 'u' marked, '-' not
    };
    // a (2 events), + (4), space (2), Tab, Backspace, Enter, Left (2 each), ~ (4).
    const Row rows[] = {{TypeAsUnicode, "uuuuuuuu--------uuuu"},
                        {TypeByLayout, "--------------------"},
                        {TypeUsKeys, "--------------------"}};
    for (const Row& row : rows) {
        // The translator and the recorder are shared by all rows, so the events of the previous
        // method must go first.
        keys.events.clear();
        owner.typingMethod = row.method;
        Chunk("a+ \t\b\r\x1bL.~");
        std::string marked;
        for (const KeyEvent& e : keys.events) {
            // Flags are tested bit by bit, since a release of a marked key carries KeyUp as well.
            marked += (e.flags & KeyFlag::Unicode) != 0 ? 'u' : '-';
            EXPECT_EQ(e.AsUnicode(), (e.flags & KeyFlag::Unicode) != 0);
        }
        EXPECT_EQ(marked, row.marked) << "method " << row.method;
        EXPECT_EQ(keys.Typed(), "a+ \t\b\n<L>~") << "the releases stay releases";
    }
}

TEST_F(TranslatorTest, EveryPrintableAsciiCharacterKeyCarriesItself) {
    std::string printable;
    for (int c = 32; c < 127; ++c) printable += static_cast<char>(c);
    Chunk(printable);
    std::string carried;
    for (const KeyEvent& e : keys.events) {
        // Skipping releases and Shift leaves one event per character, so the result can be
        // compared with the 95 characters sent.
        if (!e.IsRelease() && e.virtualKey != Vk::Shift) carried += static_cast<char>(e.character);
    }
    EXPECT_EQ(carried, printable);
}

// This goes the other way round from the test of carried characters: the text is rebuilt from the
// events, so a wrong key or a missing Shift shows up here.
TEST_F(TranslatorTest, EveryPrintableAsciiCharacterTypesItself) {
    std::string printable;
    for (int c = 32; c < 127; ++c) printable += static_cast<char>(c);
    Chunk(printable);
    // ESC is not printable; '.' inside the run is an ordinary byte here (no escape active).
    EXPECT_EQ(keys.Typed(), printable);
}

TEST_F(TranslatorTest, ControlAndHighBytesTypeNothing) {
    std::string bytes;
    for (int c = 0; c < 32; ++c) {
        // Backspace, Tab and Enter have keys of their own and are sent below. ESC is left out
        // because it would start a command and swallow the rest, and the test would pass for the
        // wrong reason.
        if (c != 8 && c != 9 && c != 13 && c != 27) bytes += static_cast<char>(c);
    }
    // Bytes from 128 may be negative as char; Chunk hands them on as unsigned bytes, so their
    // values stay 128 to 255.
    for (int c = 127; c < 256; ++c) bytes += static_cast<char>(c);
    Chunk(bytes);
    EXPECT_TRUE(keys.events.empty()) << keys.Trace();
    Chunk(std::string("\b\t\r", 3));
    EXPECT_EQ(keys.Trace(), "+08 -08 +09 -09 +0D -0D");
}

TEST(KeyTableTest, ChoicesForBytesOutsideTheBaseTable) {
    struct Row {
        char byte;
        std::uint8_t vk;
        bool shift;
    };
    const Row rows[] = {
        {'+', Vk::OemPlus, true},  {'=', Vk::OemPlus, false},  {'!', '1', true},
        {'@', '2', true},          {'\\', Vk::Oem5, false},    {'|', Vk::Oem5, true},
        {'<', Vk::OemComma, true}, {'>', Vk::OemPeriod, true}, {'_', Vk::OemMinus, true},
        {'^', '6', true},          {'(', '9', true},           {'%', '5', true}};
    for (const Row& row : rows) {
        const KeyForByte key = KeyForByteValue(static_cast<std::uint8_t>(row.byte));
        EXPECT_EQ(key.virtualKey, row.vk) << row.byte;
        EXPECT_EQ(key.shift, row.shift) << row.byte;
    }
}

}  // namespace
}  // namespace vantrel::test

namespace vantrel::test {
namespace {

using Clock = std::chrono::steady_clock;

// Records when each key press reached the platform, and can stop the typing thread at a press.
struct TimedKeys : RecordingKeys {
    void SendKey(const KeyEvent& e) override {
        RecordingKeys::SendKey(e);
        // Delays apply between keys, so releases and Shift must not count as presses.
        if (e.IsRelease() || e.virtualKey == Vk::Shift) return;
        presses.push_back(Clock::now());
        // Raises the stop from inside the typing call itself, after the press has been recorded,
        // so the moment does not depend on thread timing.
        if (stop != nullptr && presses.size() == stopAtPress) stop->Request();
    }
    std::vector<Clock::time_point> presses;
    // Null means that the test does not stop the typing.
    TypingStop* stop = nullptr;
    std::size_t stopAtPress = 0;
};

// The same setup as TranslatorTest, but the translator is bound to its recorder when it is built,
// so timed keys need a fixture of their own.
class PacedTranslatorTest : public ::testing::Test {
  protected:
    PacedTranslatorTest() : translator(keys) {
        owner.window = 7;
        owner.portOpen = 1;
    }
    void Chunk(const std::string& bytes) {
        translator.TypeChunk(owner, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                             static_cast<std::uint32_t>(bytes.size()));
    }
    TimedKeys keys;
    KeystrokeOwner owner;
    Translator translator;
};

TEST_F(PacedTranslatorTest, KeysComeAtLeastTheDelayApartAcrossChunks) {
    owner.keyDelay = 20;
    Chunk("aB\x1bR.");
    // A second chunk, so the gap between the Right key and 1 shows that the delay also holds
    // across calls.
    Chunk("1\r");
    EXPECT_EQ(keys.Typed(), "aB<R>1\n");
    // The presses are a, B, Right, 1 and Enter; the Shift for B is not counted.
    ASSERT_EQ(keys.presses.size(), 5u);
    for (std::size_t i = 1; i < keys.presses.size(); ++i) {
        // Just the lower bound is tested, so a slow machine that types later than asked does not
        // fail the test.
        EXPECT_GE(keys.presses[i] - keys.presses[i - 1], std::chrono::milliseconds(20)) << i;
    }
}

TEST_F(PacedTranslatorTest, AStopEndsTheChunkBeforeItsNextKey) {
    owner.keyDelay = 5;
    TypingStop stop;
    ScopedTypingStop scoped(stop);
    keys.stop = &stop;
    keys.stopAtPress = 3;
    // Far more than needed: at 5 ms a key the whole chunk would take about ten seconds, so the
    // stop has to end it.
    Chunk(std::string(2000, 'X'));
    EXPECT_EQ(keys.Typed(), "XXX");
    // The stop comes at the third press, and the releases of that key and its Shift still follow.
    // Three X of four events each make twelve.
    EXPECT_EQ(keys.Trace(), "+10 +58 -58 -10 +10 +58 -58 -10 +10 +58 -58 -10") << "whole keys";
}

TEST_F(PacedTranslatorTest, ADelayOutsideItsRangeTypesUnpaced) {
    // One value below the range, one just above it and the largest possible.
    for (const std::int32_t delay : {-5, 1001, INT32_MAX}) {
        owner.keyDelay = delay;
        const Clock::time_point start = Clock::now();
        Chunk("0123456789");
        // If 1001 were taken as a delay, the nine gaps between ten keys would last about nine
        // seconds and miss this limit.
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(5)) << delay;
    }
    // Thirty characters from three rounds: a bad delay is ignored, and no key is dropped because
    // of it.
    EXPECT_EQ(keys.Typed(), "012345678901234567890123456789");
}

}  // namespace
}  // namespace vantrel::test
