// Fuzzes the friendly-name rule and the port list against plain reference versions of both.
#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "serial/PortDiscovery.h"

namespace {

// Builds lists of random port names and aborts when the library's numbers or rows differ from
// those of the simple versions here. The names go through PortNumbersFromNames first, and the
// resulting numbers then feed both FillPortList and PlainRows, so a row mismatch points at the
// list and not at the number rule.
bool Digit(char c) {
    return c >= '0' && c <= '9';
}

std::int32_t Saturated(const std::string& digits) {
    long long v = 0;
    for (char c : digits) {
        v = v * 10 + (c - '0');
        // Checking after each digit keeps v far from overflow however long the string is:
        // "99999999999" returns at its tenth digit. An empty string gives 0.
        if (v > INT_MAX) return INT_MAX;
    }
    return static_cast<std::int32_t>(v);
}

// Scans forward and keeps the digits of the last "COM" followed by a digit; else all digits.
std::int32_t PlainNumber(const std::string& name) {
    std::string afterCom;
    bool found = false;
    for (size_t i = 0; i + 3 < name.size(); ++i) {
        if (name.compare(i, 3, "COM") != 0 || !Digit(name[i + 3])) continue;
        found = true;
        // A later match replaces an earlier one, so "COM1 COM25" gives 25, while in "COM3 COM("
        // the second "COM" has no digit and 3 stays.
        afterCom.clear();
        for (size_t j = i + 3; j < name.size() && Digit(name[j]); ++j) afterCom += name[j];
    }
    if (found) return Saturated(afterCom);
    std::string all;
    for (char c : name)
        if (Digit(c)) all += c;
    // Without a match, digits are joined across gaps: "USB 2 (9)" gives 29.
    return Saturated(all);
}

std::vector<std::string> PlainRows(const std::vector<std::string>& names,
                                   const std::vector<std::int32_t>& numbers) {
    int length = 20;
    // Only the last number sets the length, held between 20 and 99: a last number of 30 gives 30
    // rows, 150 gives 99.
    if (!numbers.empty() && numbers.back() >= 21)
        length = numbers.back() > 99 ? 99 : numbers.back();
    std::vector<std::string> rows;
    for (int port = 1; port <= length; ++port) {
        std::string row = "COM" + std::to_string(port);
        for (size_t j = 0; j < numbers.size(); ++j) {
            // The first name with this number wins; later duplicates get no row.
            if (numbers[j] == port) {
                row = names[j];
                break;
            }
        }
        rows.push_back(row);
    }
    return rows;
}

// Names made of the pieces that matter to the rule, so that "COM" and digits meet often.
std::string RandomName(FuzzedDataProvider& in) {
    static const char* const kPieces[] = {"COM", "(", ")",   " ",           "USB",
                                          "9",   "0", "1",   "2",           "5",
                                          "CO",  "M", "com", "99999999999", "\xef\xbc\x95"};
    std::string name;
    const int pieces = in.ConsumeIntegralInRange<int>(0, 12);
    for (int i = 0; i < pieces && in.remaining_bytes() > 0; ++i) {
        if (in.ConsumeBool())
            name += kPieces[in.ConsumeIntegralInRange<int>(0, 14)];
        else
            name += static_cast<char>(in.ConsumeIntegral<std::uint8_t>());
    }
    return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    std::vector<std::string> names;
    while (in.remaining_bytes() > 0 && names.size() < 40) names.push_back(RandomName(in));

    const std::vector<std::int32_t> numbers = vantrel::PortNumbersFromNames(names);
    // The loop below indexes both vectors together, so their sizes must agree first.
    if (numbers.size() != names.size()) std::abort();
    for (size_t i = 0; i < names.size(); ++i) {
        if (numbers[i] != PlainNumber(names[i])) {
            std::fprintf(stderr, "name \"%s\": %d, plain reference %d\n", names[i].c_str(),
                         numbers[i], PlainNumber(names[i]));
            std::abort();
        }
    }
    const std::vector<std::string> rows = vantrel::FillPortList(names, numbers);
    if (rows != PlainRows(names, numbers)) {
        std::fprintf(stderr, "port list differs (%zu rows)\n", rows.size());
        std::abort();
    }
    if (static_cast<int>(rows.size()) != vantrel::PortListLength(numbers)) std::abort();
    return 0;
}
