// Fuzzes the INI profile reader on random file contents against a plain reference reader.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "LinuxProfileStore.h"
#include "app/Profile.h"

namespace {

// A default no file could hold by accident in the few inputs where it matters.
constexpr std::int32_t kDefault = -123456789;

// Strips spaces, tabs and carriage returns from both ends, so lines ending in "\r\n" read like
// those ending in "\n". A string of nothing else becomes empty.
std::string Trimmed(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
    return s.substr(a, b - a);
}

// Folds ASCII letters only, independent of the locale; other bytes compare as they are.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// Sign, digits, nothing else, inside the int32 range; else the default.
std::int32_t PlainNumber(const std::string& raw) {
    const std::string t = Trimmed(raw);
    size_t i = 0;
    bool negative = false;
    // At most one sign is taken, so "+-3" fails at its second character in the digit loop.
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    // Covers an empty value as well as a lone sign.
    if (i == t.size()) return kDefault;
    long long v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return kDefault;
        v = v * 10 + (t[i] - '0');
        // The limit is one above INT32_MAX so that "-2147483648" gets through; the same digits
        // without the minus are turned down by the range check after the loop. Stopping here also
        // keeps v from overflowing, while leading zeros cost nothing: "00042" is 42.
        if (v > 2147483648LL) return kDefault;
    }
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return kDefault;
    return static_cast<std::int32_t>(v);
}

// The first "entry=value" line of the section decides, whatever its value holds.
std::int32_t PlainRead(const std::string& text, const std::string& section,
                       const std::string& entry) {
    bool inSection = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack a line break; start then moves past the end of the text and the
        // loop stops.
        if (end == std::string::npos) end = text.size();
        const std::string line = Trimmed(text.substr(start, end - start));
        start = end + 1;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            // The section name is compared exactly, with case and inner spaces: "[ SET ]" names "
            // SET ", not "SET". Any other bracketed line ends the current section, and a section
            // that appears again later is resumed.
            inSection = line.substr(1, line.size() - 2) == section;
            continue;
        }
        if (!inSection || line.empty() || line[0] == ';' || line[0] == '#') continue;
        // The first "=" splits the line, so "Language==4" has the value "=4", which is not a
        // number and gives the default.
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string name = Trimmed(line.substr(0, eq));
        bool same = name.size() == entry.size();
        for (size_t k = 0; same && k < name.size(); ++k) same = Lower(name[k]) == Lower(entry[k]);
        // Returns even when the value is malformed, so a later line with the same entry and a good
        // number is not consulted.
        if (same) return PlainNumber(line.substr(eq + 1));
    }
    return kDefault;
}

const std::string& ProfilePath() {
    // The process id keeps fuzzing processes that run side by side from overwriting each other's
    // file, and the static keeps one path for the whole run.
    static const std::string path = "/dev/shm/vantrel-profile-fuzz-" + std::to_string(getpid());
    return path;
}

// N is deduced from the array, so pieces can be added to a table without touching the index range.
template <size_t N>
const char* Pick(FuzzedDataProvider& in, const char* const (&pieces)[N]) {
    return pieces[in.ConsumeIntegralInRange<size_t>(0, N - 1)];
}

// Lines shaped like a profile often enough that sections and entries meet, plus raw bytes.
std::string RandomText(FuzzedDataProvider& in) {
    static const char* const kHeaders[] = {"[SET]", "[[SET]]", "[set]",  " [SET] \r",
                                           "[SET",  "[]",      "[SET]x", "[ SET ]"};
    static const char* const kNames[] = {
        "Language",     "ScaleComPort", "scalecomport", "SCALECOMBAUD", "RDataMode",
        " RDataMode\t", "RDataMod",     ";RDataMode",   "#Language",    "",
        "ScaleComBaud"};
    static const char* const kValues[] = {"0",           "7",           "-1",
                                          " +3 ",        "2147483647",  "2147483648",
                                          "-2147483648", "-2147483649", "99999999999",
                                          "1e3",         "0x10",        "",
                                          "-",           "+",           "5\r",
                                          "=4",          "12 34",       "00000000000000000000042"};
    std::string text;
    // Each turn draws from the input, so the loop ends. It uses up all that is left, which is why
    // anything else must be drawn before this call.
    while (in.remaining_bytes() > 0) {
        switch (in.ConsumeIntegralInRange<int>(0, 3)) {
            case 0:
                text += Pick(in, kHeaders);
                break;
            case 1:
                text += Pick(in, kNames);
                text += "=";
                text += Pick(in, kValues);
                break;
            case 2:
                text += in.ConsumeBytesAsString(in.ConsumeIntegralInRange<size_t>(0, 16));
                break;
            default:
                break;
        }
        text += in.ConsumeIntegralInRange<int>(0, 7) == 0 ? "\r\n" : "\n";
    }
    return text;
}

}  // namespace

// Writes one random profile, compares the store with PlainRead for four entries, then writes one
// entry and checks all four again. The second part compares the store with its own earlier
// answers, not with the reference.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const std::int32_t written = in.ConsumeIntegral<std::int32_t>();
    const int writtenEntry = in.ConsumeIntegralInRange<int>(0, 3);
    const std::string text = RandomText(in);
    {
        // The inner block closes the stream, and so flushes it, before the store reads the file.
        // Binary mode keeps the generated line ends as they are.
        std::ofstream out(ProfilePath(), std::ios::binary | std::ios::trunc);
        out << text;
    }
    const char* const entries[] = {vantrel::kLanguageEntry, vantrel::kScaleComPortEntry,
                                   vantrel::kScaleComBaudEntry, vantrel::kRDataModeEntry};
    vantrel::LinuxProfileStore store(ProfilePath());
    for (const char* entry : entries) {
        const std::int32_t got = store.GetProfileInt(vantrel::kProfileSection, entry, kDefault);
        const std::int32_t want = PlainRead(text, vantrel::kProfileSection, entry);
        if (got != want) {
            std::fprintf(stderr, "%s: read %d, plain reference %d\n", entry, got, want);
            std::abort();
        }
    }
    // Whatever the file held, a value written reads back, and the others keep their values.
    std::int32_t before[4];
    // Taken before the write, because afterwards the old values of the other entries could no
    // longer be told.
    for (int k = 0; k < 4; ++k)
        before[k] = store.GetProfileInt(vantrel::kProfileSection, entries[k], kDefault);
    if (!store.WriteProfileInt(vantrel::kProfileSection, entries[writtenEntry], written)) {
        std::abort();
    }
    for (int k = 0; k < 4; ++k) {
        const std::int32_t got =
            store.GetProfileInt(vantrel::kProfileSection, entries[k], kDefault);
        // The written entry must read back exactly, even if its old line was malformed or absent;
        // the other three must read as before, default included.
        const std::int32_t want = k == writtenEntry ? written : before[k];
        if (got != want) {
            std::fprintf(stderr, "after writing %s=%d, %s reads %d instead of %d\n",
                         entries[writtenEntry], written, entries[k], got, want);
            std::abort();
        }
    }
    // Reached only when all checks pass; an abort leaves the file in place.
    unlink(ProfilePath().c_str());
    return 0;
}
