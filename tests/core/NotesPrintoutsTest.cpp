// Every printout of the field notes, family by family: each understood as the notes say it is
// meant, and none that is not a stable weight typed by "stable readings only". The figures of
// each family are printed, for the record.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "keys/StableLineFilter.h"
#include "readings/ScaleReading.h"

namespace vantrel::test {
namespace {

using S = ReadingStatus;

struct NotesLine {
    const char* family;
    std::string answer;      // one line, or a weight line and its status line
    std::optional<S> meant;  // none: the notes say it is no reading
    const char* value = "";  // the value as the notes give it, "" without one
};

const std::vector<NotesLine>& Lines() {
    static const std::vector<NotesLine> lines = {
        {"T-Scale", "ST,GS    85.5g  \r\n", S::Stable, "85.5"},
        {"T-Scale", "US,GS   106.2g  \r\n", S::Moving, "106.2"},
        {"T-Scale", "ST,GS,   245.6 g\r\n", S::Stable, "245.6"},
        {"CAS 22", "ST,GS,1\xe4,000013.5 kg\r\n", S::Stable, "13.5"},
        {"CAS 22", "US,GS,1\xa4,000013.5 kg\r\n", S::Moving, "13.5"},
        {"CAS 18/10", "ST,GS,000013.5kg\r\n", S::Stable, "13.5"},
        {"CAS 18/10", "US,NT,000013.5kg\r\n", S::Moving, "13.5"},
        {"CAS 18/10", "000013.5\r\n", S::Unsaid, "13.5"},
        {"Kern status word", "ST,GS,+01234567  oz\r\n", S::Stable, "1234567"},
        {"Kern status word", "ST,TR,+012.3456  kg\r\n", S::Stable, "12.3456"},
        {"Kern status word", "US,GS,+01234.56  lb\r\n", S::Moving, "1234.56"},
        {"Kern status word", "OL,GS,+            \r\n", S::Overload},
        {"Kern status word", "OL,GS,-            \r\n", S::Underload},
        {"Kern 15-byte", "+  123.45 G S\r\n", S::Stable, "123.45"},
        {"Kern 15-byte", "+  123.45 G U\r\n", S::Moving, "123.45"},
        {"Kern 15-byte", "-    0.02 G U\r\n", S::Moving, "-0.02"},
        {"Shimadzu", "-  186.65g \r", S::Unsaid, "-186.65"},
        {"Shimadzu", "S-  186.65g \r", S::Stable, "-186.65"},
        {"Shimadzu", "U-  186.65g \r", S::Moving, "-186.65"},
        {"Shimadzu", "-  21.6865g \r", S::Unsaid, "-21.6865"},
        {"Cardinal/Detecto", " 123.45 LB G    \r", S::Stable, "123.45"},
        {"Cardinal/Detecto", " 123.45 LB G O  \r", S::Moving, "123.45"},
        {"Cardinal/Detecto", "   0.00 LB G CZ \r", S::Stable, "0.00"},
        {"Cardinal/Detecto", "\r+001234.  lb G  \x03", S::Stable, "1234"},
        {"Cardinal/Detecto", "\r+001234.M lb G  \x03", S::Moving, "1234"},
        {"Rinstrum", "\x02   12.50G\x03", S::Stable, "12.50"},
        {"Rinstrum", "\x02   12.50N\x03", S::Stable, "12.50"},
        {"Rinstrum", "\x02   12.50M\x03", S::Moving, "12.50"},
        {"Rinstrum", "\x02   12.50O\x03", S::Overload, "12.50"},
        {"Rinstrum", "\x02-   0.40U\x03", S::Underload, "-0.40"},
        {"Rinstrum", "\x02   12.50G  - kg\x03", S::Stable, "12.50"},
        {"Rinstrum", "\x02   12.50GM -   \x03", S::Moving, "12.50"},
        {"Mettler Toledo 8217",
         "\x02"
         "01.25\r",
         S::Stable, "1.25"},
        {"Mettler Toledo 8217",
         "\x02"
         "01.250\r",
         S::Stable, "1.250"},
        {"Mettler Toledo 8217",
         "\x02"
         "01.25N\r",
         S::Stable, "1.25"},
        {"Mettler Toledo 8217", "\x02?A\r", S::Moving},
        {"Mettler Toledo 8217", "\x02?B\r", S::Overload},
        {"Mettler Toledo 8217", "\x02?D\r", S::Underload},
        {"NCI / ECR", "\n00.000LB\r\nS00\r\x03", S::Stable, "0.000"},
        {"NCI / ECR", "\nS10\r\x03", S::Moving},
        {"NCI / ECR", "\nS02\r\x03", S::Overload},
        {"NCI / ECR", "\nS01\r\x03", S::Underload},
        {"NCI / ECR", "\n?\r\x03", S::Error},
        {"Sartorius, more", "+  123.5[6]g  \r\n", S::Stable, "123.56"},
        {"Sartorius, more", "N     +  123.5[6]g  \r\n", S::Stable, "123.56"},
        {"Sartorius, more", "Stat       OFF      \r\n", std::nullopt},
        {"Sartorius, more", "Stat     Err  12    \r\n", std::nullopt},
        {"A&D, more", "ST,+000.1278,  g\r\n", S::Stable, "0.1278"},
        {"A&D, more", "OL,+9999999E+19,  g\r\n", S::Overload},
        {"A&D, more", "+0000.1278\r\n", S::Unsaid, "0.1278"},
        {"A&D, more", "ST,+00032.48 GN\r\n", S::Stable, "32.48"},
        {"MT-SICS, more", "I2 A \"WXS205SDU WXA-Bridge 220.00900 g\"\r\n", std::nullopt},
        {"MT-SICS, more", "I4 A \"B207696838\"\r\n", std::nullopt},
        {"MT-SICS, more", "I50 B 0  535.141 g\r\n", std::nullopt},
        {"MT-SICS, more", "I15 A 123014\r\n", std::nullopt},
        {"MT-SICS, more", "C A\r\n", std::nullopt},
        {"MT-SICS, more", "DAT A 01 10 2021\r\n", std::nullopt},
        {"MT-SICS, more", "TIM A 09 56 11\r\n", std::nullopt},
        {"MT-SICS, more", "S +\r\n", S::Overload},
        {"MT-SICS, more", "S -\r\n", S::Underload},
        {"MT-SICS, more", "S I\r\n", S::Error},
    };
    return lines;
}

// The answer read line by line as the typing path cuts it; a status line settles the weight line
// before it.
std::optional<ScaleReading> Understood(const std::string& answer) {
    const std::size_t status = answer.find("\r\nS");
    if (status != std::string::npos && answer[0] == '\n') {
        auto weight = ParseScaleReading(answer.substr(0, status + 2));
        const auto settled = StatusLineAfterWeight(answer.substr(status + 2));
        if (!weight || !AwaitsStatusLine(*weight) || !settled) return std::nullopt;
        weight->status = *settled;
        return weight;
    }
    return ParseScaleReading(answer);
}

bool IsUnderstood(const NotesLine& line) {
    const auto reading = Understood(line.answer);
    if (!line.meant) return !reading.has_value();
    return reading && reading->status == *line.meant && reading->Text() == line.value;
}

// Typed by "stable readings only", byte by byte so that every cut is met.
bool TypedByTheFilter(const std::string& answer) {
    StableLineFilter filter;
    std::size_t typed = 0;
    for (const char c : answer)
        typed += filter.Filter(reinterpret_cast<const std::uint8_t*>(&c), 1).size();
    return typed != 0;
}

TEST(NotesPrintoutsTest, EveryLineUnderstoodAndNoUnsettledOneTyped) {
    struct Figures {
        int lines = 0, understood = 0, unsettled = 0, unsettledTyped = 0, stableTyped = 0;
    };
    std::map<std::string, Figures> families;
    for (const NotesLine& line : Lines()) {
        Figures& f = families[line.family];
        ++f.lines;
        const bool understood = IsUnderstood(line);
        f.understood += understood;
        EXPECT_TRUE(understood) << line.family << ": " << line.answer;
        const bool typed = TypedByTheFilter(line.answer);
        if (line.meant == S::Stable) {
            f.stableTyped += typed;
            EXPECT_TRUE(typed) << line.family << ": " << line.answer;
        } else {
            ++f.unsettled;
            f.unsettledTyped += typed;
            EXPECT_FALSE(typed) << line.family << ": " << line.answer;
        }
    }
    std::printf("%-22s %6s %11s %11s %17s %13s\n", "family", "lines", "understood", "not stable",
                "not stable typed", "stable typed");
    for (const auto& [name, f] : families) {
        std::printf("%-22s %6d %11d %11d %17d %13d\n", name.c_str(), f.lines, f.understood,
                    f.unsettled, f.unsettledTyped, f.stableTyped);
    }
}

}  // namespace
}  // namespace vantrel::test
