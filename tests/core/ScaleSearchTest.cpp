// The search's order and skip rules against scales in memory: one listen for a silent port,
// 8N1 listens whose bit 7 gives the framing, no request to a port that talks by itself.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "FakeScaleLine.h"
#include "search/LineClues.h"
#include "search/PortSearch.h"
#include "search/ScaleSearch.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

// Turns a text such as "7E1" into line settings. It uses EXPECT because an ASSERT macro returns
// without a value and so cannot stand in a function that returns one. A bad text fails the test
// but lets it run on.
LineSettings Framing(const char* text) {
    LineSettings line;
    EXPECT_TRUE(LineSettings::ParseFraming(text, line)) << text;
    return line;
}

// The request matters to a scale that answers; tests of silent, noisy or printing scales leave it
// at its default, or pass one just to reach the reading behind it. The reading carries its own
// line end, because a line without one is not yet taken for a reading.
FakeScale Scale(FakeScale::Kind kind, std::uint32_t baud, const char* framing,
                RequestPreset request = RequestPreset::AandD,
                std::string reading = "ST,+00012.34  g\r\n") {
    return {kind, baud, Framing(framing), request, std::move(reading)};
}

// Runs real searches over scales kept in memory. A test puts its scales in the bench by port
// number, calls Search, then checks the result together with what the bench logged: openings as
// "9600 8N1 on 3", requests as "write 3 Q". The log shows the order of the work, which the result
// alone does not.
class ScaleSearchTest : public ::testing::Test {
  protected:
    // Blocks until the search has ended. The platform and the search live just for this call,
    // while the bench and the steps outlive it and can be read afterwards. By default one port is
    // searched at a time, which keeps the order of the log fixed.
    SearchResult Search(std::vector<int> ports, std::size_t parallel = 1, SearchScope scope = {}) {
        FakeScalePlatform platform(bench);
        SearchTiming timing;
        // Short waits keep silent tries quick: a port that stays silent gets 96 requests, which at
        // 20 ms each come to 1.92 s.
        timing.listen = 30ms;
        timing.answer = 20ms;
        // Long enough for three prints of a scale that prints at 300 ms intervals, as in
        // SlowScaleTest, where the 30 ms listen may hear none.
        timing.slowListen = 1000ms;
        timing.parallelPorts = parallel;
        // Taken right before the search, so that a scale's firstMs counts from about the first
        // listen and not from the test's own preparations.
        bench->start = std::chrono::steady_clock::now();
        ScaleSearch search(platform, std::move(ports), timing, std::move(scope));
        // With several ports searched side by side, steps can come from more than one thread,
        // hence the lock around the list. Tests read the list without it, but after Run has
        // returned.
        return search.Run([this](const SearchStep& step) {
            std::lock_guard lock(stepsMutex);
            steps.push_back(step);
        });
    }
    // The requests alone, in the order they were sent. Searching backwards from position 0 with
    // rfind can match at the very start only, so this is a plain test for the prefix.
    std::vector<std::string> Writes() {
        std::vector<std::string> writes;
        for (const std::string& entry : bench->Log()) {
            if (entry.rfind("write", 0) == 0) writes.push_back(entry);
        }
        return writes;
    }
    // The complement of Writes: whatever does not start with "write" counts as an opening. A new
    // kind of entry in the bench's log would therefore turn up here and upset the exact
    // comparisons below.
    std::vector<std::string> Openings() {
        std::vector<std::string> openings;
        for (const std::string& entry : bench->Log()) {
            if (entry.rfind("write", 0) != 0) openings.push_back(entry);
        }
        return openings;
    }

    // Shared with the platform that Search makes, so the log is still there when that platform is
    // gone.
    std::shared_ptr<FakeScaleBench> bench = std::make_shared<FakeScaleBench>();
    std::mutex stepsMutex;
    std::vector<SearchStep> steps;
};

// Fixes the order with literal values. The tests below build their expected openings from
// SearchBaudRates() itself, so they would follow a changed order without complaint; the request
// counts in AnsweringScaleTest are worked out from this order too.
TEST(SearchOrderTest, CommonRatesComeFirstThenTheRestOfTheBaudList) {
    EXPECT_EQ(SearchBaudRates(),
              (std::vector<std::uint32_t>{9600, 2400, 1200, 4800, 19200, 38400, 56000, 115200}));
    std::vector<std::string> framings;
    for (const LineSettings& line : SearchFramings()) framings.push_back(line.Text());
    EXPECT_EQ(framings, (std::vector<std::string>{"8N1", "7E1", "7O1"}));
}

// One listen, then 8 rates times 3 framings gives 24 settings, and 4 requests at each gives 96
// writes. The four requests of a setting share one opening, so the log holds 25 openings in all.
TEST_F(ScaleSearchTest, SilentPortIsListenedToOnceThenAskedAtEverySettingInOrder) {
    bench->scales[3] = Scale(FakeScale::Silent, 9600, "8N1");
    const SearchResult result = Search({3});
    EXPECT_FALSE(result.found);
    EXPECT_FALSE(result.cancelled);

    // The listen. The first setting asked is 9600 8N1 as well, so this text stands twice at the
    // head of the list: the port is opened anew for asking.
    std::vector<std::string> expected = {"9600 8N1 on 3"};
    std::vector<std::string> writes;
    for (const std::uint32_t rate : SearchBaudRates()) {
        for (const char* framing : {"8N1", "7E1", "7O1"}) {
            expected.push_back(std::to_string(rate) + " " + framing + " on 3");
            // The order of the requests within a setting: A&D, MT-SICS, Sartorius, Ohaus.
            // AnsweringScaleTest counts by it.
            for (const char* request : {"Q", "SI", "ESC P", "IP"})
                writes.push_back(std::string("write 3 ") + request);
        }
    }
    EXPECT_EQ(Openings(), expected);
    EXPECT_EQ(Writes(), std::vector<std::string>(writes.begin(), writes.end()));
    ASSERT_EQ(result.ports.size(), 1u);
    EXPECT_EQ(result.ports[0].listens, 1);
    EXPECT_EQ(result.ports[0].askedSettings, 24);
    EXPECT_FALSE(result.ports[0].talked);
}

// Raw TCP: the device server is set up on its own and passes the scale's bytes unchanged, so the
// search listens once and asks each family once, at the one setting the program opens it with.
TEST_F(ScaleSearchTest, OverRawTcpASilentScaleIsListenedToOnceAndAskedOnce) {
    bench->scales[1] = Scale(FakeScale::Silent, 2400, "8N1");
    const SearchResult result = Search({1}, 1, SearchScope::FixedLine(2400));
    EXPECT_FALSE(result.found);
    // Two equal entries: the first opening is for the listen, the second for the four requests.
    // Neither another rate nor another framing is tried.
    EXPECT_EQ(Openings(), (std::vector<std::string>{"2400 8N1 on 1", "2400 8N1 on 1"}));
    EXPECT_EQ(Writes(),
              (std::vector<std::string>{"write 1 Q", "write 1 SI", "write 1 ESC P", "write 1 IP"}));
    ASSERT_EQ(result.ports.size(), 1u);
    EXPECT_EQ(result.ports[0].listens, 1);
    EXPECT_EQ(result.ports[0].askedSettings, 1);
}

// The MT-SICS request is the second in order, so the search has to get past an unanswered one
// first. The rate comes from the fixed line, not from trying rates.
TEST_F(ScaleSearchTest, OverRawTcpAScaleOnRequestIsRecognisedByItsAnswer) {
    bench->scales[1] =
        Scale(FakeScale::Answers, 2400, "8N1", RequestPreset::MtSics, "S S      12.34 g\r\n");
    const SearchResult result = Search({1}, 1, SearchScope::FixedLine(2400));
    ASSERT_TRUE(result.found);
    EXPECT_EQ(result.family, ReadingFamily::MtSics);
    EXPECT_TRUE(result.onRequest);
    EXPECT_EQ(result.request, RequestPreset::MtSics);
    EXPECT_EQ(result.setting.baudRate, 2400u);
    for (const std::string& opening : Openings()) EXPECT_EQ(opening, "2400 8N1 on 1");
}

// The listen alone is enough here: the family is read from the printed line, and the result says
// that no request is needed.
TEST_F(ScaleSearchTest, OverRawTcpAScaleThatPrintsIsFoundWithoutARequest) {
    bench->scales[1] = Scale(FakeScale::Prints, 9600, "8N1");
    const SearchResult result = Search({1}, 1, SearchScope::FixedLine(9600));
    ASSERT_TRUE(result.found);
    EXPECT_EQ(result.family, ReadingFamily::AandD);
    EXPECT_FALSE(result.onRequest);
    EXPECT_TRUE(Writes().empty());
}

// A HID scale's reports say what it is: the serial ports beside it are not even opened.
TEST_F(ScaleSearchTest, AHidScaleAmongTheTargetsIsNamedWithoutATry) {
    // This scale would be found by the first listen if its port were opened, so the empty log
    // shows that the HID scale is settled on before the ports are looked at.
    bench->scales[1] = Scale(FakeScale::Prints, 9600, "8N1");
    FakeScalePlatform platform(bench);
    SearchTargets targets;
    targets.ports = {1};
    targets.hidScale = "DYMO M10 Scale (0922:8009)";
    ScaleSearch search(platform, targets);
    int steps = 0;
    const SearchResult result = search.Run([&steps](const SearchStep&) { ++steps; });
    ASSERT_TRUE(result.found);
    EXPECT_EQ(result.family, ReadingFamily::Hid);
    EXPECT_EQ(result.hidScale, "DYMO M10 Scale (0922:8009)");
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(bench->Log().empty());
}

struct PrintingCase {
    std::uint32_t baud;
    const char* framing;
    // With its line end. The result's readingLine comes without one, so the test adds "\r\n"
    // before it compares.
    std::string reading;
    ReadingFamily family;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in ::testing::Test a
// second time, beside the one from the fixture.
class PrintingScaleTest : public ScaleSearchTest,
                          public ::testing::WithParamInterface<PrintingCase> {};

// Listening at 8N1 only: bit 7 names the framing, so the scale's own framing is opened once, to
// confirm, and nothing is ever written.
TEST_P(PrintingScaleTest, IsFoundByListeningAtEightN1AndConfirmedAtItsFraming) {
    const PrintingCase& c = GetParam();
    bench->scales[5] = Scale(FakeScale::Prints, c.baud, c.framing, RequestPreset::AandD, c.reading);
    const SearchResult result = Search({5});
    ASSERT_TRUE(result.found);
    EXPECT_EQ(result.port, 5);
    EXPECT_EQ(result.setting.baudRate, c.baud);
    EXPECT_EQ(result.setting.line.Text(), c.framing);
    EXPECT_EQ(result.family, c.family);
    EXPECT_FALSE(result.onRequest);
    EXPECT_EQ(result.readingLine + "\r\n", c.reading);
    EXPECT_TRUE(Writes().empty());

    // The rates are listened to in order up to the scale's own, then comes the confirming opening.
    // For 1200 7O1 that gives 9600, 2400 and 1200 at 8N1, then 1200 7O1. An 8N1 scale is confirmed
    // too, so its last two entries are equal.
    std::vector<std::string> expected;
    for (const std::uint32_t rate : SearchBaudRates()) {
        expected.push_back(std::to_string(rate) + " 8N1 on 5");
        if (rate == c.baud) break;
    }
    expected.push_back(std::to_string(c.baud) + " " + c.framing + " on 5");
    EXPECT_EQ(Openings(), expected);
}

// The cases take in the three framings and both ends of the rate list: 9600 is heard at the first
// listen, 115200 at the eighth.
INSTANTIATE_TEST_SUITE_P(
    Framings, PrintingScaleTest,
    ::testing::Values(PrintingCase{2400, "7E1", "ST,+00012.34  g\r\n", ReadingFamily::AandD},
                      PrintingCase{1200, "7O1", "+    123.45 g  \r\n", ReadingFamily::Sartorius16},
                      PrintingCase{9600, "8N1", "S S     12.345 g\r\n", ReadingFamily::MtSics},
                      PrintingCase{115200, "8N1", "ST,+00012.34  g\r\n", ReadingFamily::AandD},
                      PrintingCase{19200, "7E1", "S S     12.345 g\r\n", ReadingFamily::MtSics}));

struct AnsweringCase {
    std::uint32_t baud;
    const char* framing;
    RequestPreset request;
    std::string reading;
    ReadingFamily family;
    // Follows from the order of rates, framings and requests; a change to one of these orders
    // changes the numbers in the cases below.
    std::size_t writesBefore;  // requests sent before the one answered
};

class AnsweringScaleTest : public ScaleSearchTest,
                           public ::testing::WithParamInterface<AnsweringCase> {};

// The request that brought a reading is sent once more at once, and answered again, before the
// scale is named; nothing is asked after that.
TEST_P(AnsweringScaleTest, IsFoundByItsRequestAnsweredTwiceAndNothingIsAskedAfterIt) {
    const AnsweringCase& c = GetParam();
    bench->scales[7] = Scale(FakeScale::Answers, c.baud, c.framing, c.request, c.reading);
    const SearchResult result = Search({7});
    ASSERT_TRUE(result.found);
    EXPECT_EQ(result.setting.baudRate, c.baud);
    EXPECT_EQ(result.setting.line.Text(), c.framing);
    EXPECT_EQ(result.family, c.family);
    EXPECT_TRUE(result.onRequest);
    EXPECT_EQ(result.request, c.request);
    // Just a lower limit: the scale is not to be asked more often than once a second, whatever
    // interval the search settles on.
    EXPECT_GE(result.askIntervalMs, 1000);
    const std::vector<std::string> writes = Writes();
    // The two on top are the request that was answered and its repeat. For the first case the
    // writes are Q, SI, SI: one before, then two.
    ASSERT_EQ(writes.size(), c.writesBefore + 2);
    EXPECT_EQ(writes[writes.size() - 2], writes.back());
}

// How the counts arise: 1200 7O1 comes after 3 framings at each of 9600 and 2400, then 8N1 and 7E1
// at 1200, which is 8 settings of 4 requests; Q and SI then go before the Sartorius request, 34 in
// all. 2400 7E1 comes after 4 settings, and its request is the first of its own setting, so 16.
INSTANTIATE_TEST_SUITE_P(
    Families, AnsweringScaleTest,
    ::testing::Values(AnsweringCase{9600, "8N1", RequestPreset::MtSics, "S S     12.345 g\r\n",
                                    ReadingFamily::MtSics, 1},
                      AnsweringCase{1200, "7O1", RequestPreset::Sartorius, "+    123.45 g  \r\n",
                                    ReadingFamily::Sartorius16, 8 * 4 + 2},
                      AnsweringCase{2400, "7E1", RequestPreset::AandD, "ST,+00012.34  g\r\n",
                                    ReadingFamily::AandD, 4 * 4}));

struct SlowCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores, as GoogleTest demands.
    const char* name;
    std::uint32_t baud;
    const char* framing;
    int firstMs;  // the first print: heard by the first listen (30 ms), or while asking
    std::string print = "ST,+00012.34  g\r\n";
};

class SlowScaleTest : public ScaleSearchTest, public ::testing::WithParamInterface<SlowCase> {};

// A line every 300 ms: the 30 ms listen hears at most one. A line that came while a request was
// out, but not again when asked at once, is the scale printing by itself: it is found at its
// own setting, and no request is named.
TEST_P(SlowScaleTest, IsFoundAsPrintingByItselfAtItsOwnSetting) {
    const SlowCase& c = GetParam();
    FakeScale scale = Scale(FakeScale::Prints, c.baud, c.framing, RequestPreset::AandD, c.print);
    // Far longer than the listen and the wait for an answer, so a request sent again at once
    // normally meets silence.
    scale.everyMs = 300;
    scale.firstMs = c.firstMs;
    bench->scales[4] = scale;
    const SearchResult result = Search({4});
    ASSERT_TRUE(result.found);
    EXPECT_EQ(result.setting.Text(), std::to_string(c.baud) + " " + c.framing);
    EXPECT_EQ(result.family, ReadingFamily::AandD);
    EXPECT_FALSE(result.onRequest);
    // A literal and not c.print, because one case prints two lines at a time and the result holds
    // a single one.
    EXPECT_EQ(result.readingLine, "ST,+00012.34  g");
    // The search ends listening at the scale's setting.
    ASSERT_FALSE(Openings().empty());
    EXPECT_EQ(Openings().back(), std::to_string(c.baud) + " " + c.framing + " on 4");
}

INSTANTIATE_TEST_SUITE_P(Scales, SlowScaleTest,
                         ::testing::Values(SlowCase{"heard_listening", 9600, "8N1", 5},
                                           SlowCase{"heard_asking", 9600, "8N1", 150},
                                           SlowCase{"heard_asking_7E1", 2400, "7E1", 150},
                                           // The second line comes just after the request
                                           // sent again.
                                           SlowCase{"two_lines_heard_asking", 9600, "8N1", 150,
                                                    "ST,+00012.34  g\r\nST,+00012.34  g\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Noise gives neither a reading nor a framing to confirm, so there are 8 openings, one for each
// rate, at 8N1 alone. Having talked is what keeps the port from being asked; a silent port would
// get its requests after the first listen.
TEST_F(ScaleSearchTest, PortThatTalksWithoutAReadingIsListenedToAtEveryRateAndNeverWrittenTo) {
    bench->scales[2] = Scale(FakeScale::Noise, 9600, "8N1");
    const SearchResult result = Search({2});
    EXPECT_FALSE(result.found);
    EXPECT_TRUE(Writes().empty());
    std::vector<std::string> expected;
    for (const std::uint32_t rate : SearchBaudRates())
        expected.push_back(std::to_string(rate) + " 8N1 on 2");
    EXPECT_EQ(Openings(), expected);
    EXPECT_TRUE(result.ports[0].talked);
    EXPECT_EQ(result.ports[0].listens, 8);
}

// The bench has no scale at port 2, which makes its opening fail. The reports keep the order of
// the ports given, so index 0 is port 2 although the scale was found on 4.
TEST_F(ScaleSearchTest, PortThatDoesNotOpenIsReportedAndTheNextIsSearched) {
    bench->scales[4] = Scale(FakeScale::Prints, 9600, "8N1");
    const SearchResult result = Search({2, 4});
    ASSERT_TRUE(result.found);
    EXPECT_EQ(result.port, 4);
    ASSERT_EQ(result.ports.size(), 2u);
    EXPECT_EQ(result.ports[0].openFailure, "Opening COM2: No such file or directory");
}

// Port 4 is answered late: 36 requests at the first three rates, 4 at 4800 8N1 and 3 at 4800 7E1
// go before its own. The ports' entries interleave in the log, so the checks look at single
// entries and not at their order.
TEST_F(ScaleSearchTest, PortsAreSearchedSideBySideAndTheFirstScaleEndsTheSearch) {
    bench->scales[1] = Scale(FakeScale::Silent, 9600, "8N1");
    bench->scales[2] = Scale(FakeScale::Noise, 9600, "8N1");
    bench->scales[3] = Scale(FakeScale::Silent, 9600, "8N1");
    bench->scales[4] =
        Scale(FakeScale::Answers, 4800, "7E1", RequestPreset::Ohaus, "     123.4 g     \r\n");
    const SearchResult result = Search({1, 2, 3, 4}, 4);
    ASSERT_TRUE(result.found);
    EXPECT_EQ(result.port, 4);
    EXPECT_EQ(result.family, ReadingFamily::Ohaus);
    EXPECT_EQ(result.request, RequestPreset::Ohaus);
    // Port 2 talks by itself, and the rule against writing to such a port has to hold while its
    // neighbours are being asked.
    for (const std::string& write : Writes()) EXPECT_EQ(write.find("write 2"), std::string::npos);
    // Every opening raised DTR and RTS.
    for (const std::string& opening : Openings())
        EXPECT_EQ(opening.find("DTR/RTS left"), std::string::npos) << opening;
}

// A try is reported twice, first as Running and then with its outcome, so the first two steps
// belong to the same listen.
TEST_F(ScaleSearchTest, ProgressNamesEachTryBeforeAndAfterItAndEndsAtTheWhole) {
    bench->scales[3] = Scale(FakeScale::Silent, 9600, "8N1");
    Search({3});
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps.front().outcome, SearchStep::Running);
    EXPECT_EQ(steps.front().kind, SearchStep::Listen);
    EXPECT_EQ(steps[1].outcome, SearchStep::Silent);
    double last = 0;
    for (const SearchStep& step : steps) {
        // Equal values are allowed; the progress may stand still between two steps but must not go
        // back.
        EXPECT_GE(step.fraction, last);
        last = step.fraction;
    }
    EXPECT_DOUBLE_EQ(steps.back().fraction, 1.0);
    EXPECT_EQ(steps.back().kind, SearchStep::Ask);
    // The Ohaus request is the last of the four, so a search that finds nothing ends with it.
    EXPECT_EQ(steps.back().request, RequestPreset::Ohaus);
}

// Builds the search itself, since the helper gives no access to it and Cancel must be called from
// a second thread while Run blocks.
TEST_F(ScaleSearchTest, CancelEndsASearchInTheMiddleOfAWait) {
    bench->scales[3] = Scale(FakeScale::Silent, 9600, "8N1");
    FakeScalePlatform platform(bench);
    SearchTiming timing;
    timing.listen = 1h;  // only Cancel can end the listen
    ScaleSearch search(platform, {3}, timing);
    // Written by the step callback and read by the cancelling thread, hence atomic.
    std::atomic<bool> listening{false};
    std::thread canceller([&] {
        while (!listening) std::this_thread::sleep_for(1ms);
        search.Cancel();
    });
    const SearchResult result = search.Run([&](const SearchStep& step) {
        // Running is reported before the wait, so Cancel comes just before the wait begins or
        // during it. Either way Run must return, or the test would hang for the hour.
        if (step.outcome == SearchStep::Running) listening = true;
    });
    // Joined before the checks: a std::thread destroyed while still joinable ends the whole
    // program, and the thread uses locals of this test.
    canceller.join();
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.found);
    EXPECT_TRUE(Writes().empty());
}

struct BitSevenCase {
    // The bytes as an 8N1 listen takes them in, with the parity bit of a 7-bit scale left in bit
    // 7.
    std::string raw;
    const char* framing;  // "" for none
};

class BitSevenTest : public ::testing::TestWithParam<BitSevenCase> {};

// The line end counts as well: CR is 0x0D with three ones, LF 0x0A with two, so even parity turns
// CR into 0x8D and odd parity turns LF into 0x8A. Bit 7 set throughout gives 7M1. Set on both
// letters but clear on CR and LF, it fits no framing.
TEST_P(BitSevenTest, NamesTheFramingWhoseParityBitItIs) {
    const auto framing = FramingFromBitSeven(GetParam().raw);
    // A missing framing becomes "", so one comparison serves both outcomes.
    EXPECT_EQ(framing ? framing->Text() : "", GetParam().framing);
}

// "ST" is 0x53 0x54: four and three ones. With even parity 'S' keeps bit 7 clear and 'T' sets
// it; odd parity the other way round.
INSTANTIATE_TEST_SUITE_P(Lines, BitSevenTest,
                         ::testing::Values(BitSevenCase{"ST\r\n", "8N1"},
                                           BitSevenCase{"S\xD4\x8D\n", "7E1"},
                                           BitSevenCase{"\xD3T\r\x8A", "7O1"},
                                           BitSevenCase{"\xD3\xD4\x8D\x8A", "7M1"},
                                           BitSevenCase{"\xD3\xD4\r\n", ""}));

// With the second argument true, the text before the first line end is passed over, as the listen
// may have begun in the middle of a line. "2.34  g" looks like a good reading but is the tail of
// 12.34. The unfinished "ST,+000" at the end is left out too.
TEST(FindReadingTest, LeavesOutACutFirstLineAndTakesTheNextWholeOne) {
    const std::string heard = "2.34  g\r\nST,+00012.34  g\r\nST,+000";
    EXPECT_FALSE(FindReading("2.34  g\r\n", true, false).has_value());
    const auto reading = FindReading(heard, true, false);
    ASSERT_TRUE(reading.has_value());
    // The line keeps its end here, unlike the search result's readingLine.
    EXPECT_EQ(reading->line, "ST,+00012.34  g\r\n");
    EXPECT_EQ(reading->reading.Text(), "12.34");
}

TEST(FindReadingTest, AnErrorAnswerOrPrintableNoiseIsNoReading) {
    EXPECT_FALSE(FindReading("ES\r\n", false, false).has_value());
    EXPECT_FALSE(FindReading("hello there\r\n", false, false).has_value());
    EXPECT_FALSE(FindReading("ST,+00012.34  g", false, false).has_value());  // no line end yet
    // The third argument has bit 7 dropped before reading: 0xD4 without it is 0x54, 'T', so the
    // line reads as "ST,...".
    EXPECT_TRUE(FindReading("S\xD4,+00012.34  g\r\n", false, true).has_value());
}

struct BareLineCase {
    const char* name;
    const char* line;
    bool counts;
};

class BareNumberTest : public ::testing::TestWithParam<BareLineCase> {};

// Scales that print bare numbers are found by them; a short bare number, as a 7-bit scale heard
// at half its rate gives, is no reading.
TEST_P(BareNumberTest, ABareNumberCountsOnlyInAPrintoutsForm) {
    EXPECT_EQ(FindReading(GetParam().line, false, false).has_value(), GetParam().counts);
}

// "000013.5" with its line end makes the 10 bytes of the first name. The second line shows that a
// lone CR ends a line. The last case is no bare number: with a status in front, a small value
// counts as well.
INSTANTIATE_TEST_SUITE_P(Lines, BareNumberTest,
                         ::testing::Values(BareLineCase{"cas_10_byte", "000013.5\r\n", true},
                                           BareLineCase{"shimadzu_no_mark", "-  186.65g \r", true},
                                           BareLineCase{"short_digit", "8\r", false},
                                           BareLineCase{"two_digits", "12\r\n", false},
                                           BareLineCase{"status_said", "ST,+00000.08  g\r\n",
                                                        true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::test
