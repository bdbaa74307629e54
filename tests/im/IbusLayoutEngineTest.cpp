// Which plain engine of IBus is the direct input for the user's X layout.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "IbusLayoutEngine.h"

namespace vantrel {
namespace {

const std::vector<std::string> kEngines = {
    "libpinyin",   "xkb:de:ru:rus", "xkb:de::deu",     "xkb:de:nodeadkeys:deu", "xkb:fr:oss:fra",
    "xkb:fr::fra", "xkb:us::eng",   "xkb:us:intl:eng", "xkb:ch:fr:fra",         "xkb:gb:extd:eng",
};

struct Case {
    KeyboardLayoutName layout;
    const char* engine;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << '"' << c.layout.layout << '(' << c.layout.variant << ")\"";
}

class IbusLayoutEngineTest : public ::testing::TestWithParam<Case> {};

TEST_P(IbusLayoutEngineTest, ChoosesTheLayoutsOwnEngine) {
    EXPECT_EQ(IbusLayoutEngine(kEngines, GetParam().layout), GetParam().engine);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, IbusLayoutEngineTest,
    ::testing::Values(Case{{"de", ""}, "xkb:de::deu"},  // not the Russian variant
                      Case{{"fr", ""}, "xkb:fr::fra"},  // not the oss one listed first
                      Case{{"de", "nodeadkeys"}, "xkb:de:nodeadkeys:deu"},
                      Case{{"fr", "bepo"}, "xkb:fr::fra"},  // variant unknown: the layout
                      Case{{"ch", "fr"}, "xkb:ch:fr:fra"},
                      Case{{"ch", ""}, "xkb:us::eng"},  // no engine for it at all
                      Case{{"gb", ""}, "xkb:us::eng"},  // only a variant's engine
                      Case{{"us", "intl"}, "xkb:us:intl:eng"}, Case{{"us", ""}, "xkb:us::eng"},
                      Case{{"", ""}, "xkb:us::eng"}));  // the display names none

TEST(IbusLayoutEngine, WithoutTheListOnlyTheUsEngine) {
    EXPECT_EQ(IbusLayoutEngine({}, {"de", ""}), "xkb:us::eng");
}

}  // namespace
}  // namespace vantrel
