// The word tables of the reading by shape.
#include "PrintoutWords.h"

#include "PrintoutScan.h"

namespace vantrel::printout {
namespace {

template <typename Value>
struct WordOf {
    std::string_view word;
    Value value;
};

template <typename Value, std::size_t N>
std::optional<Value> Find(const WordOf<Value> (&table)[N], std::string_view word) {
    for (const auto& entry : table) {
        // One letter is matched exactly: its case tells a unit from a mark.
        if (entry.word.size() == 1 ? word == entry.word : SameWord(word, entry.word))
            return entry.value;
    }
    return std::nullopt;
}

constexpr WordOf<ReadingStatus> kStatusWords[] = {
    {"ST", ReadingStatus::Stable},    {"QT", ReadingStatus::Stable},
    {"US", ReadingStatus::Moving},    {"OL", ReadingStatus::Overload},
    {"UL", ReadingStatus::Underload},
};

constexpr WordOf<WeightKind> kKindWords[] = {
    {"G", WeightKind::Gross},     {"GS", WeightKind::Gross},  {"GR", WeightKind::Gross},
    {"GROSS", WeightKind::Gross}, {"N", WeightKind::Net},     {"NT", WeightKind::Net},
    {"NET", WeightKind::Net},     {"T", WeightKind::Tare},    {"TR", WeightKind::Tare},
    {"PT", WeightKind::Tare},     {"TARE", WeightKind::Tare},
};

// Kern: a letter after the unit; Cardinal: letters after the gross/net letter, where "O" is
// "in motion"; Cardinal's "M" glued behind the value.
constexpr WordOf<ReadingStatus> kMarkWords[] = {
    {"S", ReadingStatus::Stable},    {"U", ReadingStatus::Moving},
    {"M", ReadingStatus::Moving},    {"O", ReadingStatus::Moving},
    {"E", ReadingStatus::Error},     {"CZ", ReadingStatus::Stable},
    {"OC", ReadingStatus::Overload}, {"BZ", ReadingStatus::Underload},
};

constexpr std::string_view kUnits[] = {"g",  "kg", "mg", "lb",  "lbs", "oz", "ozt", "dwt",
                                       "ct", "gn", "pc", "pcs", "%",   "tl", "mom", "t"};

}  // namespace

int Gravity(ReadingStatus status) {
    switch (status) {
        case ReadingStatus::Stable:
        case ReadingStatus::Unsaid:
            return 0;
        case ReadingStatus::Moving:
            return 1;
        case ReadingStatus::Overload:
        case ReadingStatus::Underload:
            return 2;
        case ReadingStatus::Error:
            return 3;
    }
    return 3;
}

std::optional<ReadingStatus> StatusWord(std::string_view word) {
    return Find(kStatusWords, word);
}

std::optional<WeightKind> KindWord(std::string_view word) {
    return Find(kKindWords, word);
}

bool IsUnitWord(std::string_view word) {
    for (const std::string_view unit : kUnits) {
        // "T" is tare; the tonne is written small.
        if (unit == "t" ? word == unit : SameWord(word, unit)) return true;
    }
    return false;
}

std::optional<ReadingStatus> MarkWord(std::string_view word) {
    if (const auto mark = Find(kMarkWords, word)) return mark;
    return StatusWord(word);
}

}  // namespace vantrel::printout
