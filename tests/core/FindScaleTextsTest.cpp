// The search window's texts with their fields filled in, in each language.
#include <gtest/gtest.h>

#include "app/FindScaleTexts.h"

namespace vantrel::test {
namespace {

// Compares the search window's texts with exact wording, built from hand-filled results; no search
// runs here. The serial result is the base: the network one copies it and changes only the port to
// kNetworkSearchPort. That port only marks a network find, so the address comes from the targets,
// which each text function takes beside the result or step. Long texts are checked by their start
// and by pieces, short ones whole.
SearchResult AandDOnCom5(bool onRequest) {
    SearchResult found;
    found.found = true;
    found.port = 5;
    found.setting.baudRate = 2400;
    LineSettings::ParseFraming("7E1", found.setting.line);
    found.family = ReadingFamily::AandD;
    found.readingLine = "ST,+00012.34 g";
    found.onRequest = onRequest;
    found.askIntervalMs = 1000;
    return found;
}

TEST(FindScaleTextsTest, TheScaleFoundAsTheUserReadsIt) {
    EXPECT_EQ(FoundText(UiLanguage::English, AandDOnCom5(false), {}),
              "A&D on COM5, 2400 baud, 7E1: ST,+00012.34 g");
    // onRequest adds a second line, and its 1000 ms is the result's askIntervalMs. A scale that
    // prints by itself gets one line, though the interval is filled in there too.
    EXPECT_EQ(FoundText(UiLanguage::English, AandDOnCom5(true), {}),
              "A&D on COM5, 2400 baud, 7E1: ST,+00012.34 g\n"
              "The scale prints only when asked: Vantrel will ask it every 1000 ms.");
    EXPECT_EQ(FoundText(UiLanguage::Simplified, AandDOnCom5(false), {}),
              "COM5 上的 A&D，2400 波特，7E1：ST,+00012.34 g");
    EXPECT_EQ(FoundText(UiLanguage::Traditional, AandDOnCom5(true), {}),
              "COM5 上的 A&D，2400 鮑，7E1：ST,+00012.34 g\n"
              "該秤僅在被詢問時列印：Vantrel 將每 1000 毫秒詢問一次。");
}

TEST(FindScaleTextsTest, NothingFoundNamesThePortsTriedAndWhyOneDidNotOpen) {
    SearchResult nothing;
    nothing.ports = {{1, "", false, 1, 24}, {33, "Opening COM33: Permission denied", false, 0, 0}};
    const std::string text = NothingFoundText(UiLanguage::English, nothing, {});
    // rfind with position 0 can match only at the start, so this checks how the text begins. COM33
    // counts as tried although it did not open, and its error follows on a line of its own.
    EXPECT_EQ(text.rfind("No scale was found. Tried COM1, COM33: ", 0), 0u) << text;
    EXPECT_NE(text.find("Check the cable"), std::string::npos);
    EXPECT_NE(text.find("\nOpening COM33: Permission denied"), std::string::npos);
}

SearchTargets AtAddress(NetKind kind) {
    SearchTargets targets;
    targets.ports = {1};
    targets.network = NetAddress{kind, "10.0.0.5", 4001};
    return targets;
}

SearchResult OnTheNetwork() {
    // Rate and framing stay filled in, so the raw TCP text has to leave out 2400 and 7E1 by the
    // kind of address, not because they are missing.
    SearchResult found = AandDOnCom5(false);
    found.port = kNetworkSearchPort;
    return found;
}

// Over raw TCP the line is the device server's: no rate or framing of the search's own is named.
TEST(FindScaleTextsTest, TheScaleOnTheNetworkIsNamedByItsAddress) {
    const SearchTargets raw = AtAddress(NetKind::RawTcp);
    const SearchTargets control = AtAddress(NetKind::Rfc2217);
    EXPECT_EQ(FoundText(UiLanguage::English, OnTheNetwork(), raw),
              "A&D at 10.0.0.5:4001, its line as the device server sets it: ST,+00012.34 g");
    EXPECT_EQ(FoundText(UiLanguage::English, OnTheNetwork(), control),
              "A&D on 10.0.0.5:4001, 2400 baud, 7E1: ST,+00012.34 g");
    EXPECT_EQ(FoundText(UiLanguage::Simplified, OnTheNetwork(), raw),
              "10.0.0.5:4001 上的 A&D，线路由设备服务器设置：ST,+00012.34 g");
    SearchStep step;
    step.port = kNetworkSearchPort;
    step.setting.baudRate = 2400;
    EXPECT_EQ(TryingText(UiLanguage::English, step, raw),
              "Trying 10.0.0.5:4001, its line as the device server sets it");
    // The step sets only the rate; 8N1 comes from the line settings' defaults.
    EXPECT_EQ(TryingText(UiLanguage::Traditional, step, control),
              "正在嘗試 10.0.0.5:4001，2400 8N1");
    // The targets still hold the raw address, but the step's own port decides: a COM port is named
    // with its rate and framing.
    step.port = 1;
    EXPECT_EQ(TryingText(UiLanguage::English, step, raw), "Trying COM1 at 2400 8N1");
    EXPECT_NE(NoteText(UiLanguage::English, raw).find("at 10.0.0.5:4001, and no other address"),
              std::string::npos);
    EXPECT_EQ(NoteText(UiLanguage::English, {}), Text(UiLanguage::English, TextId::FindNote));
}

TEST(FindScaleTextsTest, NothingAtTheAddressSaysWhatToCheckThere) {
    SearchResult nothing;
    // The address comes first in the results, yet the text starts with the COM ports and gives the
    // address a sentence of its own.
    nothing.ports = {{kNetworkSearchPort, "Connecting to 10.0.0.5:4001: refused", false, 0, 0},
                     {1, "", false, 1, 24}};
    const std::string both =
        NothingFoundText(UiLanguage::English, nothing, AtAddress(NetKind::RawTcp));
    EXPECT_EQ(both.rfind("No scale was found. Tried COM1: ", 0), 0u) << both;
    EXPECT_NE(both.find("\nNo scale answered at 10.0.0.5:4001. Check the host"), std::string::npos)
        << both;
    EXPECT_NE(both.find("\nConnecting to 10.0.0.5:4001: refused"), std::string::npos);
    SearchTargets alone = AtAddress(NetKind::Rfc2217);
    alone.ports.clear();
    // Drops COM1, the last entry, so that results and targets both hold the address alone. The
    // sentence about COM ports then goes away entirely.
    nothing.ports.pop_back();
    const std::string text = NothingFoundText(UiLanguage::English, nothing, alone);
    EXPECT_EQ(text.rfind("No scale answered at 10.0.0.5:4001.", 0), 0u) << text;
}

TEST(FindScaleTextsTest, AHidScaleIsNamedAsTheListShowsIt) {
    SearchResult found;
    found.found = true;
    found.family = ReadingFamily::Hid;
    // The name already carries its IDs and is shown unchanged; port, rate and framing stay at
    // their defaults and do not appear.
    found.hidScale = "DYMO M10 Scale (0922:8009)";
    EXPECT_EQ(FoundText(UiLanguage::English, found, {}),
              "DYMO M10 Scale (0922:8009): a USB scale. Its reports say what it weighs, so there "
              "is nothing to try.");
}

}  // namespace
}  // namespace vantrel::test
