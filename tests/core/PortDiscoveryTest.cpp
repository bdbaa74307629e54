// Port numbers from friendly names and the rows of the port list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "serial/PortDiscovery.h"

namespace vantrel::test {
namespace {

struct NameCase {
    std::string name;
    std::int32_t number;
};

class PortNumberTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PortNumberTest, TakesTheNumberTheNameStandsFor) {
    EXPECT_EQ(PortNumberFromFriendlyName(GetParam().name), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(
    Names, PortNumberTest,
    ::testing::Values(
        NameCase{"Communications Port (COM1)", 1}, NameCase{"USB Serial Device (COM12)", 12},
        // Digits of the device's own name no longer join the port's.
        NameCase{"Adapter X2 (COM4)", 4},
        NameCase{"COM3 bridge (COM17)", 17},  // the last COM with digits wins
        NameCase{"Port (COM5) COM", 5},       // a bare COM after it does not count
        NameCase{"com7 lower case", 7},       // no "COM": all digits glued
        NameCase{"Serial 1 port 2", 12}, NameCase{"No digits at all", 0}, NameCase{"", 0},
        NameCase{"COM007", 7}, NameCase{"Big (COM99999999999)", 2147483647},
        NameCase{"Glued 2147483648", 2147483647}, NameCase{"Glued 2147483647", 2147483647},
        // Non-ASCII digits (full-width ３) are not digits here.
        NameCase{"Port (COM\xEF\xBC\x93) 8", 8}));

std::vector<std::string> Rows(const std::vector<std::string>& names) {
    return FillPortList(names, PortNumbersFromNames(names));
}

std::vector<std::string> ComRows(int count) {
    std::vector<std::string> rows;
    for (int i = 1; i <= count; ++i) rows.push_back("COM" + std::to_string(i));
    return rows;
}

TEST(FillPortListTest, NothingFoundGivesTwentyComRows) {
    EXPECT_EQ(Rows({}), ComRows(20));
}

TEST(FillPortListTest, FriendlyNamesTakeTheirPortsRows) {
    std::vector<std::string> expected = ComRows(20);
    expected[0] = "Communications Port (COM1)";
    expected[11] = "USB Serial Device (COM12)";
    EXPECT_EQ(Rows({"USB Serial Device (COM12)", "Communications Port (COM1)"}), expected);
}

TEST(FillPortListTest, TheLastPortFoundSetsTheLength) {
    std::vector<std::string> expected = ComRows(35);
    expected[2] = "A (COM3)";
    expected[34] = "B (COM35)";
    EXPECT_EQ(Rows({"A (COM3)", "B (COM35)"}), expected);
    // Found the other way round, port 35 is beyond the twenty rows.
    expected = ComRows(20);
    expected[2] = "A (COM3)";
    EXPECT_EQ(Rows({"B (COM35)", "A (COM3)"}), expected);
}

TEST(FillPortListTest, AdapterWithDigitsInItsNameLandsOnItsComRow) {
    std::vector<std::string> expected = ComRows(20);
    expected[3] = "Adapter X2 (COM4)";
    EXPECT_EQ(Rows({"Adapter X2 (COM4)"}), expected);
}

TEST(FillPortListTest, LengthStopsAtNinetyNine) {
    EXPECT_EQ(Rows({"Far (COM150)"}), ComRows(99));
    EXPECT_EQ(PortListLength({21}), 21);
    EXPECT_EQ(PortListLength({20}), 20);
    EXPECT_EQ(PortListLength({100}), 99);
}

TEST(FillPortListTest, TheFirstOfTwoNamesForOnePortIsShown) {
    EXPECT_EQ(Rows({"First (COM2)", "Second (COM2)"})[1], "First (COM2)");
}

TEST(FillPortListTest, NamesWithoutANumberAreNeverShown) {
    EXPECT_EQ(Rows({"Mystery port"}), ComRows(20));
}

}  // namespace
}  // namespace vantrel::test
