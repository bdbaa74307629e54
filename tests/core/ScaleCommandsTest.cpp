// The bytes of zero, tare and print for every family, and the families that have none.
#include <gtest/gtest.h>

#include "serial/ScaleCommands.h"

namespace vantrel::test {
namespace {

using F = ReadingFamily;
using C = ScaleCommand;

// Checks a table of family, command and expected bytes against ScaleCommands. Each row builds the
// commands for its family and asks for one of them; an empty string in the row means that the
// family has no such command. The bytes are compared in full, line ends included, since these
// differ between families.
struct CommandCase {
    ReadingFamily family;
    ScaleCommand command;
    std::string bytes;  // empty: none
};

class ScaleCommandsTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(ScaleCommandsTest, GivesTheFamilysOwnBytesOrNone) {
    const ScaleCommands commands(GetParam().family);
    EXPECT_EQ(commands.Bytes(GetParam().command), GetParam().bytes);
    // Has must agree with Bytes: the menu may not offer a command with nothing to send, nor gray
    // one that has bytes.
    EXPECT_EQ(commands.Has(GetParam().command), !GetParam().bytes.empty());
}

// Framing is part of each command: "Z\r\n" ends in CR LF, "Z" stands bare, and "\nZ\r" has LF in
// front and CR behind. Sending one family's form to another would not match its protocol.
INSTANTIATE_TEST_SUITE_P(
    Families, ScaleCommandsTest,
    ::testing::Values(
        CommandCase{F::AandD, C::Zero, "Z\r\n"}, CommandCase{F::AandD, C::Tare, "T\r\n"},
        CommandCase{F::AandD, C::Print, "Q\r\n"}, CommandCase{F::MtSics, C::Zero, "ZI\r\n"},
        CommandCase{F::MtSics, C::Tare, "TI\r\n"}, CommandCase{F::MtSics, C::Print, "SI\r\n"},
        CommandCase{F::Ohaus, C::Zero, "Z\r\n"}, CommandCase{F::Ohaus, C::Tare, "T\r\n"},
        CommandCase{F::Ohaus, C::Print, "IP\r\n"}, CommandCase{F::Toledo, C::Zero, "Z"},
        CommandCase{F::Toledo, C::Tare, "T"}, CommandCase{F::Toledo, C::Print, "W"},
        CommandCase{F::ToledoPos, C::Zero, "Z"}, CommandCase{F::ToledoPos, C::Print, "W"},
        CommandCase{F::Generic, C::Zero, ""}, CommandCase{F::Rinstrum, C::Tare, ""},
        CommandCase{F::Sma, C::Zero, "\nZ\r"}, CommandCase{F::Sma, C::Tare, "\nT\r"},
        CommandCase{F::Sma, C::Print, "\nW\r"}, CommandCase{F::Sartorius16, C::Zero, ""},
        CommandCase{F::Sartorius16, C::Tare, ""}, CommandCase{F::Sartorius16, C::Print, ""},
        CommandCase{F::Sartorius22, C::Zero, ""}, CommandCase{F::Sartorius22, C::Tare, ""},
        CommandCase{F::Sartorius22, C::Print, ""}));

}  // namespace
}  // namespace vantrel::test
