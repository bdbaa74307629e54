// A chunk's way to the keys: the stable-only filter and the key after each reading.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "FakeReadingPlatform.h"
#include "RecordingKeys.h"
#include "hid/HidScaleReport.h"
#include "keys/ReadingTyper.h"
#include "readings/ReadingLine.h"
#include "serial/LineEnd.h"

namespace vantrel::test {
namespace {

class ReadingTyperTest : public ::testing::Test {
  protected:
    ReadingTyperTest() : typer(keys) {
        owner.window = 7;
        owner.portOpen = 1;
    }

    void Chunk(const std::string& bytes) { ChunkTo(typer, bytes); }
    void ChunkTo(ReadingTyper& to, const std::string& bytes) {
        to.TypeChunk(owner, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                     static_cast<std::uint32_t>(bytes.size()));
    }
    // What a typer of its own types of `chunks`; with `portOpen`, they are the first chunks of a
    // port opened anew.
    std::string TypedOf(const std::vector<std::string>& chunks, bool portOpen = false) {
        RecordingKeys ownKeys;
        ReadingTyper own(ownKeys);
        if (portOpen) own.StartAtPortOpen();
        for (const std::string& chunk : chunks) ChunkTo(own, chunk);
        return ownKeys.Typed();
    }

    RecordingKeys keys;
    KeystrokeOwner owner;
    ReadingTyper typer;
};

struct AfterCase {
    std::int32_t after;
    std::vector<std::string> chunks;
    std::string typed;  // Enter shows as '\n', Tab as '\t'
};

class KeyAfterReadingTest : public ReadingTyperTest,
                            public ::testing::WithParamInterface<AfterCase> {};

TEST_P(KeyAfterReadingTest, PressesTheKeyOnceAfterAChunkThatTyped) {
    owner.keyAfterReading = GetParam().after;
    for (const auto& chunk : GetParam().chunks) Chunk(chunk);
    EXPECT_EQ(keys.Typed(), GetParam().typed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeyAfterReadingTest,
    ::testing::Values(AfterCase{KeyAfterNothing, {"12.5\n"}, "12.5"},
                      AfterCase{KeyAfterEnter, {"12.5\n"}, "12.5\n"},
                      AfterCase{KeyAfterTab, {"12.5\n", "7\n"}, "12.5\t7\t"},
                      // The line's own CR pressed Enter: one Enter a reading, not two.
                      AfterCase{KeyAfterEnter, {"12.5\r\n"}, "12.5\n"},
                      AfterCase{KeyAfterEnter, {"12.5\r"}, "12.5\n"},
                      AfterCase{KeyAfterEnter, {"1\r\n2\r\n", "3\r\n"}, "1\n2\n3\n"},
                      // An Enter inside the chunk is not its last key: the chunk gets its own.
                      AfterCase{KeyAfterEnter, {"1\r\n2\n"}, "1\n2\n"},
                      // A CR cut into the next chunk ends the line whose Enter came already.
                      AfterCase{KeyAfterEnter, {"12.5", "\r\n"}, "12.5\n"},
                      AfterCase{KeyAfterEnter, {"12.5", "\r\n7\r\n"}, "12.5\n7\n"},
                      // Tab stays as it was: after the line's own Enter.
                      AfterCase{KeyAfterTab, {"12.5\r\n"}, "12.5\n\t"},
                      // The escape command for Enter counts as the chunk's Enter.
                      AfterCase{KeyAfterEnter,
                                {"7\x1b"
                                 "E."},
                                "7\n"},
                      // A chunk that types nothing gets no key: LF alone, status bytes.
                      AfterCase{KeyAfterTab, {"\n", "\x01\x02\n", "9\n"}, "9\t"},
                      // One key per chunk, however many lines it holds.
                      AfterCase{KeyAfterTab, {"1\n2\n"}, "12\t"},
                      // An unknown value names no key.
                      AfterCase{7, {"1\n"}, "1"}));

TEST_F(ReadingTyperTest, NoKeyAfterAReadingThatTheGuardStopped) {
    owner.keyAfterReading = KeyAfterEnter;
    keys.foreground = 7;  // the program's own window has the focus
    Chunk("12.5\n");
    EXPECT_EQ(keys.Typed(), "");
    keys.foreground = 1;
    owner.RDataMode = OnlyNumber;
    Chunk("ST,+00012.50  g\r\n");
    EXPECT_EQ(keys.Typed(), "+00012.50\n");  // the line end is the reading's one Enter
}

TEST_F(ReadingTyperTest, StableOnlyTypesOnlyStableReadingsAndNoKeyForTheDropped) {
    owner.stableOnly = true;
    owner.keyAfterReading = KeyAfterTab;
    Chunk("US,+00012.40  g\r\n");
    Chunk("S D     100.02 g\r\n");
    Chunk("     123.9 g ?\r\n");
    Chunk("+    123.45    \r\n");
    Chunk("OL,+9999999E+19\r\n");
    EXPECT_EQ(keys.Typed(), "");
    Chunk("ST,+00012.50  g\r\n");
    EXPECT_EQ(keys.Typed(), "ST,+00012.50  g\n\t");
}

TEST_F(ReadingTyperTest, StableOnlyOffTypesMovingReadingsAsBefore) {
    Chunk("US,+00012.40  g\r\n");
    EXPECT_EQ(keys.Typed(), "US,+00012.40  g\n");
}

TEST_F(ReadingTyperTest, ALineHeldWhenStableOnlyIsSwitchedOffIsTypedWhole) {
    owner.stableOnly = true;
    Chunk("     123.4 g");
    EXPECT_EQ(keys.Typed(), "");
    owner.stableOnly = false;
    Chunk("  \r\n");
    EXPECT_EQ(keys.Typed(), "     123.4 g  \n");
    owner.stableOnly = true;
    Chunk("     123.9 g ?\r\n");
    EXPECT_EQ(keys.Typed(), "     123.4 g  \n");
}

// "The reading": each whole line read, typed in the template's form.
class TemplateTypingTest : public ReadingTyperTest {
  protected:
    void Use(const char* text, const char* mark = ",",
             UnparsedLines unparsed = UnparsedLines::TypedAsSent, bool log = false) {
        auto output = std::make_shared<ReadingOutput>();
        output->typeWhat = TypeWhat::Reading;
        output->readingTemplate = *ReadingTemplate::Parse(text);
        output->form = NumberForm(mark);
        output->unparsed = unparsed;
        output->platform = &platform;
        if (log) output->log = std::make_shared<ReadingLog>(platform, "/l", output->form, "x");
        this->log = output->log;
        owner.readingOutput.Set(output);
        owner.readingOutput.SetPortName("COM4");
    }
    // The same choices and log, typed as the scale sends it.
    void SwitchToAsSent() {
        auto asSent = std::make_shared<ReadingOutput>(*owner.readingOutput.Get());
        asSent->typeWhat = TypeWhat::AsSent;
        owner.readingOutput.Set(asSent);
    }
    std::string LogText() {
        log->WaitUntilWritten();
        return platform.FileText("/l/vantrel-2026-12-16.csv");
    }

    FakeReadingPlatform platform;
    std::shared_ptr<ReadingLog> log;
};

struct TemplateCase {
    const char* text;
    std::vector<std::string> chunks;
    std::string typed;
};

class TemplateTableTest : public TemplateTypingTest,
                          public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(TemplateTableTest, TypesEachReadingInTheTemplatesForm) {
    Use(GetParam().text);
    for (const auto& chunk : GetParam().chunks) Chunk(chunk);
    EXPECT_EQ(keys.Typed(), GetParam().typed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TemplateTableTest,
    ::testing::Values(
        TemplateCase{"{value}{enter}", {"ST,+00012.30  g\r\n"}, "12,30\n"},
        TemplateCase{"{value}{tab}{unit}{enter}", {"S S     -0.042 kg\r\n"}, "-0,042\tkg\n"},
        // A line cut by a chunk end is typed once its end comes, whole.
        TemplateCase{
            "{value}{enter}", {"ST,+000", "12.30  g\r", "\nST,+00001.5   g\r\n"}, "12,30\n1,5\n"},
        // Several readings in one chunk, each with its keys; the line end types nothing more.
        TemplateCase{"{value}{tab}", {"ST,+00001.00  g\r\nST,+00002.00  g\r\n"}, "1,00\t2,00\t"},
        // A line that is no reading is typed as the scale sent it.
        TemplateCase{"{value}{enter}", {"Hello\r\nST,+00003.00  g\r\n"}, "Hello\n3,00\n"},
        TemplateCase{"{date} {time}", {"ST,+00003.00  g\r\n"}, "2026-12-16 14:05:09"},
        // A line end on its own, as a frame may start with, types nothing.
        TemplateCase{"{value}{enter}", {"\r+001234.  lb G  \x03\r\n"}, "1234\n"}));

TEST_F(TemplateTypingTest, LinesThatAreNoReadingCanBeLeftOut) {
    Use("{value}{enter}", ",", UnparsedLines::LeftOut);
    Chunk("Hello\r\nST,+00003.00  g\r\n\r\n");
    EXPECT_EQ(keys.Typed(), "3,00\n");
}

// Under "stable readings only" a line that cannot be judged is never typed, not even with
// "typed as sent" chosen, and the user is told once, with the first such line.
TEST_F(TemplateTypingTest, StableOnlyTypesNoLineItCannotJudgeAndSaysSoOnce) {
    Use("{value}{enter}");
    owner.stableOnly = true;
    Chunk("\r\nHello\r\n12.5\r\nST,+00003.00  g\r\nWorld\r\n");
    EXPECT_EQ(keys.Typed(), "3,00\n");
    EXPECT_EQ(platform.Problems(),
              std::vector<std::string>{"Lines that cannot be judged are not typed:\nHello\\r\\n"});
}

// NCI answers a weight line, then its status line: the weight is typed once the status says it
// is stable; the status line is never typed itself.
TEST_F(TemplateTypingTest, AWeightWaitsForItsStatusLine) {
    Use("{value}{enter}");
    owner.stableOnly = true;
    Chunk("\n00.000LB\r\nS10\r\x03\nS10\r\x03\n01.500LB\r");
    EXPECT_EQ(keys.Typed(), "");
    Chunk("\nS00\r\x03");
    EXPECT_EQ(keys.Typed(), "1,500\n");
    EXPECT_TRUE(platform.Problems().empty());
    owner.stableOnly = false;
    Chunk("\n02.000LB\r\nS00\r\x03");
    EXPECT_EQ(keys.Typed(), "1,500\n2,000\n");
}

TEST_F(TemplateTypingTest, AsSentStableOnlyTellsOnceOfALineItLeftOut) {
    Use("{value}");
    auto output = std::make_shared<ReadingOutput>(*owner.readingOutput.Get());
    output->typeWhat = TypeWhat::AsSent;
    output->linesLeftOutText = "Left out:";
    owner.readingOutput.Set(output);
    owner.stableOnly = true;
    Chunk("US,+00012.40  g\r\n");
    EXPECT_TRUE(platform.Problems().empty());
    Chunk("+  123.45 G U\r\n\x02   12.50G\x03");
    EXPECT_EQ(keys.Typed(), "   12.50G");  // STX and ETX press no key
    Chunk("12.5 kg total\r\n");
    Chunk("Weight\r\n");
    EXPECT_EQ(keys.Typed(), "   12.50G");  // STX and ETX press no key
    EXPECT_EQ(platform.Problems(), std::vector<std::string>{"Left out:\n12.5 kg total\\r\\n"});
}

TEST_F(TemplateTypingTest, TheTemplateSaysTheKeysNotTheKeyAfterEachReading) {
    Use("{value}");
    owner.keyAfterReading = KeyAfterEnter;
    Chunk("ST,+00003.00  g\r\n");
    EXPECT_EQ(keys.Typed(), "3,00");
}

TEST_F(TemplateTypingTest, StableOnlyLeavesMovingReadingsOut) {
    Use("{value}{enter}");
    owner.stableOnly = true;
    Chunk("US,+00012.40  g\r\nS D     100.02 g\r\nST,+00012.50  g\r\n");
    EXPECT_EQ(keys.Typed(), "12,50\n");
}

TEST_F(TemplateTypingTest, CharactersKeepTheTypingMethod) {
    Use("\xE9\x87\x8D{value}");
    owner.typingMethod = TypeAsUnicode;
    Chunk("ST,+00001.5   g\r\n");
    ASSERT_FALSE(keys.events.empty());
    for (const KeyEvent& e : keys.events) EXPECT_TRUE(e.AsUnicode()) << keys.Trace();
    EXPECT_EQ(keys.events[0].character, U'\u91CD');
    keys.events.clear();
    owner.typingMethod = TypeByLayout;
    Chunk("ST,+00001.5   g\r\n");
    ASSERT_FALSE(keys.events.empty());
    // The layout's key for a character it has; the sink decides for the one it lacks.
    EXPECT_EQ(keys.events[0].virtualKey, 0);
    EXPECT_EQ(keys.events[0].character, U'\u91CD');
    EXPECT_FALSE(keys.events[0].AsUnicode());
    EXPECT_EQ(keys.events[2].character, U'1');
    EXPECT_EQ(keys.events[2].virtualKey, '1');
}

TEST_F(TemplateTypingTest, TheLogGetsEveryReadingWithWhatWasTyped) {
    Use("{value}{enter}", ",", UnparsedLines::TypedAsSent, true);
    Chunk("ST,+00012.30  g\r\nHello\r\n");
    keys.foreground = 7;  // the program's own window: nothing typed, the reading still logged
    Chunk("ST,+00012.40  g\r\n");
    const std::string text = LogText();
    EXPECT_NE(text.find("\r\n2026-12-16T14:05:09+01:00;COM4;A&D;12,30;g;stable;12,30{enter};"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(";12,40;g;stable;;"), std::string::npos) << text;
    EXPECT_EQ(text.find("Hello"), std::string::npos) << text;
}

TEST_F(TemplateTypingTest, AsSentTheLogGetsTheChunksTypedText) {
    Use("{value}", ".", UnparsedLines::TypedAsSent, true);
    SwitchToAsSent();
    owner.RDataMode = OnlyNumber;
    Chunk("ST,+00012.30  g\r\n");
    EXPECT_EQ(keys.Typed(), "+00012.30\n");
    EXPECT_NE(LogText().find(",12.30,g,stable,'+00012.30{enter},"), std::string::npos) << LogText();
}

// An NCI weight that its status line settles is typed as sent under "stable readings only", and
// logged as the stable reading it is; one that the status line calls moving is neither.
TEST_F(TemplateTypingTest, AsSentStableOnlyLogsTheWeightItsStatusLineSettled) {
    Use("{value}", ",", UnparsedLines::TypedAsSent, true);
    SwitchToAsSent();
    owner.stableOnly = true;
    Chunk("\n01.500LB\r\n\nS10\r\x03");
    EXPECT_EQ(keys.Typed(), "");
    Chunk("\n02.000LB\r\n\nS00\r\x03");
    EXPECT_EQ(keys.Typed(), "02.000LB\n");
    const std::string text = LogText();
    EXPECT_NE(text.find(";2,000;LB;stable;02.000LB{enter};\\n02.000LB\\r\\n"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("1,500"), std::string::npos) << text;
}

TEST_F(TemplateTypingTest, ReadingsTypedAfterAChunkTypedAsSentKeepNoTextBehind) {
    Use("{value}{enter}", ".", UnparsedLines::TypedAsSent, true);
    const std::shared_ptr<const ReadingOutput> reading = owner.readingOutput.Get();
    SwitchToAsSent();
    Chunk("ST,+00012.30  g\r\n");
    owner.readingOutput.Set(reading);
    for (int i = 0; i < 100; ++i) Chunk("ST,+00012.40  g\r\n");
    EXPECT_EQ(typer.keyCounter().text(), "");
    EXPECT_NE(LogText().find(",12.40,g,stable,12.40{enter},"), std::string::npos) << LogText();
}

std::string ToledoFrame(const char* weight) {
    const std::string frame = std::string("\x02\x24\x30 ") + weight + "000000\r";
    return frame + static_cast<char>(CheckByteAfterLine(frame));
}

// A stable frame between two others whose weight digits changed on the way.
std::string ToledoStreamWithAWrongChecksum() {
    std::string bad = ToledoFrame("001234");
    bad.replace(4, 6, "001735");
    return ToledoFrame("001234") + bad + ToledoFrame("001250");
}

// How the reader cuts with "Type at the line end": after each CR, LF or CR LF.
std::vector<std::string> CutAtLineEnds(const std::string& text) {
    std::vector<std::string> chunks;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length =
            LineLength(reinterpret_cast<const std::uint8_t*>(text.data()) + at, text.size() - at);
        chunks.push_back(text.substr(at, length));
        at += length;
    }
    return chunks;
}

// The ways a reader may cut `text`: after each line end, not at all, and once at every position.
std::vector<std::vector<std::string>> EveryCut(const std::string& text) {
    std::vector<std::vector<std::string>> cuts{CutAtLineEnds(text), {text}};
    for (std::size_t cut = 0; cut <= text.size(); ++cut)
        cuts.push_back({text.substr(0, cut), text.substr(cut)});
    return cuts;
}

std::string Shown(const std::vector<std::string>& chunks) {
    std::string shown;
    for (const std::string& chunk : chunks) shown += "[" + chunk + "]";
    return shown;
}

class ToledoChecksumTest : public TemplateTypingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ToledoChecksumTest, AFrameWithAWrongChecksumIsNeverTypedAsAReading) {
    owner.stableOnly = GetParam();
    const std::string text = ToledoStreamWithAWrongChecksum();
    Use("{value}{enter}", ".");
    for (const auto& chunks : EveryCut(text))
        EXPECT_EQ(TypedOf(chunks), "12.34\n12.50\n") << Shown(chunks);
}

TEST_F(ToledoChecksumTest, AsSentTheFilterLeavesOutAFrameWithAWrongChecksum) {
    owner.stableOnly = true;
    const std::string good = ToledoFrame("001234") + ToledoFrame("001250");
    const std::string typedGood = TypedOf({good});
    ASSERT_NE(typedGood, "");
    for (const auto& chunks : EveryCut(ToledoStreamWithAWrongChecksum()))
        EXPECT_EQ(TypedOf(chunks), typedGood) << Shown(chunks);
}

INSTANTIATE_TEST_SUITE_P(StableOnlyOffAndOn, ToledoChecksumTest, ::testing::Bool());

struct NoWeightCase {
    const char* family;
    std::string line;
};

void PrintTo(const NoWeightCase& c, std::ostream* out) {
    *out << c.family;
}

class NoWeightLineTest : public TemplateTypingTest,
                         public ::testing::WithParamInterface<NoWeightCase> {};

// With the filter off, a line that says why there is no weight types nothing, not even the
// template's keys: no empty cell between two readings. The log still has its row.
TEST_P(NoWeightLineTest, TypesNothingAndIsLogged) {
    Use("{value}{tab}", ".", UnparsedLines::TypedAsSent, true);
    Chunk("ST,+00001.00  g\r\n" + GetParam().line + "ST,+00002.00  g\r\n");
    EXPECT_EQ(keys.Typed(), "1.00\t2.00\t") << GetParam().family;
    const std::string text = LogText();
    const std::size_t first = text.find(",stable,1.00{tab},");
    const std::size_t second = text.find(",stable,2.00{tab},");
    ASSERT_NE(second, std::string::npos) << text;
    // The row between them: its status, and nothing typed.
    const std::string between = text.substr(first, second - first);
    EXPECT_TRUE(between.find("load,,") != std::string::npos ||
                between.find("error,,") != std::string::npos)
        << between;
}

std::string ToledoFrameWithStatusB(char statusB) {
    const std::string frame = std::string("\x02\x24") + statusB + " 001234000000\r";
    return frame + static_cast<char>(CheckByteAfterLine(frame));
}

INSTANTIATE_TEST_SUITE_P(
    Table, NoWeightLineTest,
    ::testing::Values(NoWeightCase{"A&D overload", "OL,+9999999E+19\r\n"},
                      NoWeightCase{"MT-SICS over", "S +\r\n"},
                      NoWeightCase{"MT-SICS under", "S -\r\n"},
                      NoWeightCase{"MT-SICS error", "S I\r\n"},
                      NoWeightCase{"Sartorius high", "   High\r\n"},
                      NoWeightCase{"Sartorius error", "Err 101\r\n"},
                      NoWeightCase{"SMA over", "\nO1G  ----------kg \r"},
                      // Digits beside an out-of-range or not-zeroed mark are no weight either.
                      NoWeightCase{"Toledo out of range", ToledoFrameWithStatusB('\x34')},
                      NoWeightCase{"Toledo not zeroed", ToledoFrameWithStatusB('\x60')}));

// A port opened while the scale printed "US,+00123.45  g": the rest of that moving line reads as a
// whole reading of its own.
struct PortOpenCase {
    const char* what;
    bool stableOnly;
    const char* readingTemplate;  // null: as the scale sends it
    std::string text;
    std::string typed;
};

void PrintTo(const PortOpenCase& c, std::ostream* out) {
    *out << c.what;
}

class PortOpenTest : public TemplateTypingTest,
                     public ::testing::WithParamInterface<PortOpenCase> {};

TEST_P(PortOpenTest, TheRestOfALineIsNoReading) {
    const PortOpenCase& c = GetParam();
    owner.stableOnly = c.stableOnly;
    if (c.readingTemplate != nullptr) Use(c.readingTemplate, ".");
    for (const auto& chunks : EveryCut(c.text))
        EXPECT_EQ(TypedOf(chunks, true), c.typed) << c.what << ": " << Shown(chunks);
}

std::string ToledoRestAndFrames() {
    const std::string stable = ToledoFrame("001234");
    std::string moving = ToledoFrame("001240");
    moving[2] = '\x38';
    moving.back() = static_cast<char>(CheckByteAfterLine(moving.substr(0, 17)));
    return stable.substr(7) + moving + stable;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PortOpenTest,
    ::testing::Values(
        PortOpenCase{"stable only", true, nullptr, "23.45  g\r\nST,+00012.50  g\r\n",
                     "ST,+00012.50  g\n"},
        PortOpenCase{"stable only, CR alone", true, nullptr, "23.45  g\rST,+00012.50  g\r",
                     "ST,+00012.50  g\n"},
        PortOpenCase{"template", false, "{value}{enter}", "23.45  g\r\nST,+00012.50  g\r\n",
                     "12.50\n"},
        PortOpenCase{"template, stable only", true, "{value}{enter}",
                     "23.45  g\r\nST,+00012.50  g\r\n", "12.50\n"},
        // Without the filter every byte is typed as the scale sent it, the rest included.
        PortOpenCase{"as sent", false, nullptr, "23.45  g\r\nST,+00012.50  g\r\n",
                     "23.45  g\nST,+00012.50  g\n"},
        // A frame's rest with its checksum: the checksum makes no line of its own.
        PortOpenCase{"Toledo, stable only", true, nullptr, ToledoRestAndFrames(),
                     "$0 001234000000\n" + ToledoFrame("001234").substr(17)},
        PortOpenCase{"Toledo, template", false, "{value}{enter}", ToledoRestAndFrames(),
                     "12.40\n12.34\n"}));

TEST_F(TemplateTypingTest, TheRestOfALineAfterThePortOpensIsNotLogged) {
    Use("{value}{enter}", ".", UnparsedLines::TypedAsSent, true);
    SwitchToAsSent();
    owner.stableOnly = true;
    typer.StartAtPortOpen();
    Chunk("23.45  g\r\nST,+00012.50  g\r\n");
    const std::string text = LogText();
    EXPECT_EQ(text.find("23.45"), std::string::npos) << text;
    EXPECT_NE(text.find(",12.50,g,stable,"), std::string::npos) << text;
}

// Switching from "as sent" to "the reading" in the middle of a line: its start was typed as
// sent, its rest is no reading.
TEST_F(TemplateTypingTest, TheReadingChosenInTheMiddleOfALineStartsAtTheNextLine) {
    Chunk("ST,+00001.00  g\r\nUS,+000");
    Use("{value}{enter}", ".");
    Chunk("12.34  g\r\nST,+00012.50  g\r\n");
    EXPECT_EQ(keys.Typed(), "ST,+00001.00  g\nUS,+00012.50\n");
}

TEST_F(TemplateTypingTest, TheReadingChosenAtALineEndTakesTheNextLine) {
    Chunk("ST,+00001.00  g\r");
    Use("{value}{enter}", ".");
    Chunk("\nST,+00012.50  g\r\n");
    EXPECT_EQ(keys.Typed(), "ST,+00001.00  g\n12.50\n");
}

// The filter held the line's start back, untyped: the template reads the line whole.
TEST_F(TemplateTypingTest, AStartTheFilterHeldBecomesTheReadingsStart) {
    owner.stableOnly = true;
    Chunk("     123.4 g");
    EXPECT_EQ(keys.Typed(), "");
    Use("{value}{enter}", ".");
    Chunk("  \r\n");
    EXPECT_EQ(keys.Typed(), "123.4\n");
}

// The rest left out for the template stays left out when "as sent" is chosen before its end.
TEST_F(TemplateTypingTest, ARestLeftOutForTheTemplateIsNotTypedAsSent) {
    Use("{value}{enter}", ".");
    owner.stableOnly = true;
    typer.StartAtPortOpen();
    Chunk("23.4");
    owner.readingOutput.Set(std::make_shared<ReadingOutput>());
    Chunk("5  g\r\nST,+00012.50  g\r\n");
    EXPECT_EQ(keys.Typed(), "ST,+00012.50  g\n");
}

TEST_F(TemplateTypingTest, AStartHeldForTheTemplateIsTypedWhenItIsSwitchedOff) {
    Use("{value}");
    Chunk("ST,+000");
    EXPECT_EQ(keys.Typed(), "");
    owner.readingOutput.Set(std::make_shared<ReadingOutput>());
    Chunk("12.30  g\r\n");
    EXPECT_EQ(keys.Typed(), "ST,+00012.30  g\n");
}

// Readings a scale gives whole (a HID scale's reports) take the way of a parsed line's.
ScaleReading HidReading(std::vector<std::uint8_t> report) {
    return *DecodeHidScaleReport(report.data(), report.size());
}
const std::vector<std::uint8_t> kStableOunces = {0x03, 0x04, 0x0B, 0xFF, 0x19, 0x00};  // 2.5 oz
const std::vector<std::uint8_t> kMovingPounds = {0x03, 0x03, 0x0C, 0xFE, 0x05, 0x00};  // 0.05 lb

struct WholeReadingCase {
    std::vector<std::uint8_t> report;
    std::int32_t mode;
    std::int32_t after;
    bool stableOnly;
    std::string typed;  // Enter shows as '\n', Tab as '\t'
};

void PrintTo(const WholeReadingCase& c, std::ostream* out) {
    *out << '"' << c.typed << '"';
}

class WholeReadingAsSentTest : public ReadingTyperTest,
                               public ::testing::WithParamInterface<WholeReadingCase> {};

TEST_P(WholeReadingAsSentTest, TypesValueAndUnitAndTheKeyAfterTheReading) {
    const WholeReadingCase& c = GetParam();
    owner.RDataMode = c.mode;
    owner.keyAfterReading = c.after;
    owner.stableOnly = c.stableOnly;
    typer.TypeReading(owner, HidReading(c.report));
    EXPECT_EQ(keys.Typed(), c.typed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WholeReadingAsSentTest,
    ::testing::Values(
        WholeReadingCase{kStableOunces, NormalMode, KeyAfterEnter, true, "2.5 oz\n"},
        WholeReadingCase{kStableOunces, NormalMode, KeyAfterNothing, false, "2.5 oz"},
        WholeReadingCase{kStableOunces, OnlyNumber, KeyAfterTab, false, "2.5\t"},
        WholeReadingCase{kMovingPounds, NormalMode, KeyAfterEnter, false, "0.05 lb\n"},
        // Under "stable readings only" a moving weight is no reading to type.
        WholeReadingCase{kMovingPounds, NormalMode, KeyAfterEnter, true, ""},
        // Over the limit, under zero or at fault there is no weight to type.
        WholeReadingCase{
            {0x03, 0x06, 0x0C, 0xFF, 0x00, 0x00}, NormalMode, KeyAfterEnter, false, ""},
        WholeReadingCase{
            {0x03, 0x05, 0x02, 0x00, 0x0A, 0x00}, NormalMode, KeyAfterEnter, false, ""},
        WholeReadingCase{
            {0x03, 0x01, 0x02, 0x00, 0x00, 0x00}, NormalMode, KeyAfterTab, false, ""}));

TEST_F(ReadingTyperTest, AWholeReadingAfterALineItsEnterEndedGetsItsOwnEnter) {
    owner.keyAfterReading = KeyAfterEnter;
    Chunk("12.5\r\n");
    typer.TypeReading(owner, HidReading(kStableOunces));
    typer.TypeReading(owner, HidReading(kStableOunces));
    EXPECT_EQ(keys.Typed(), "12.5\n2.5 oz\n2.5 oz\n");
}

TEST_F(ReadingTyperTest, AWholeReadingIsNotTypedIntoTheProgramsOwnWindow) {
    keys.foreground = 7;
    typer.TypeReading(owner, HidReading(kStableOunces));
    EXPECT_EQ(keys.Typed(), "");
}

TEST_F(TemplateTypingTest, AWholeReadingIsTypedInTheTemplatesFormAndLogged) {
    Use("{value}{tab}{unit}{enter}", ",", UnparsedLines::TypedAsSent, true);
    typer.TypeReading(owner, HidReading(kStableOunces));
    EXPECT_EQ(keys.Typed(), "2,5\toz\n");
    EXPECT_NE(LogText().find(";COM4;HID;2,5;oz;stable;2,5{tab}oz{enter};2.5 oz"), std::string::npos)
        << LogText();
}

TEST_F(TemplateTypingTest, AWholeReadingTypedAsSentIsLoggedWithItsText) {
    Use("{value}", ",", UnparsedLines::TypedAsSent, true);
    SwitchToAsSent();
    owner.keyAfterReading = KeyAfterEnter;
    typer.TypeReading(owner, HidReading(kStableOunces));
    EXPECT_EQ(keys.Typed(), "2.5 oz\n");
    EXPECT_NE(LogText().find(";COM4;HID;2,5;oz;stable;2.5 oz{enter};2.5 oz"), std::string::npos)
        << LogText();
}

TEST_F(TemplateTypingTest, StableOnlyNeitherTypesNorLogsAMovingWholeReading) {
    Use("{value}{enter}", ",", UnparsedLines::TypedAsSent, true);
    owner.stableOnly = true;
    typer.TypeReading(owner, HidReading(kMovingPounds));
    typer.TypeReading(owner, HidReading(kStableOunces));
    EXPECT_EQ(keys.Typed(), "2,5\n");
    EXPECT_EQ(LogText().find("lb"), std::string::npos) << LogText();
}

}  // namespace
}  // namespace vantrel::test
