// UiDump: the dump is plain text, rewritten whole each time, so every read stands alone.
#include "UiDump.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace vantrel::test {

// Reads a dump of key=value lines in three ways. ReadUiDump loads a file into a map with one value
// per key, UiDumpValues collects every value of a repeated key in order, and UiDumpMessage gathers
// a message that may run over several lines. The last two work on text already read, so several
// questions can be put to one snapshot.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::map<std::string, std::string> ReadUiDump(const std::filesystem::path& file) {
    std::map<std::string, std::string> values;
    std::istringstream in(ReadFile(file));
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        // Only the first '=' splits, so "a=b=c" gives "b=c" under "a". emplace keeps the first
        // value of a repeated key.
        if (eq != std::string::npos) values.emplace(line.substr(0, eq), line.substr(eq + 1));
    }
    return values;
}

std::vector<std::string> UiDumpValues(const std::string& dumpText, const std::string& key) {
    std::vector<std::string> values;
    std::istringstream in(dumpText);
    const std::string start = key + "=";
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(start, 0) == 0) values.push_back(line.substr(start.size()));
    }
    return values;
}

std::string UiDumpMessage(const std::string& dumpText) {
    std::istringstream dump(dumpText);
    std::string message, line;
    bool inMessage = false;
    while (std::getline(dump, line)) {
        const auto eq = line.find('=');
        // A key is one or more letters or digits right up to the first '='. After "message=Hi",
        // the line "two words=3" has a space there and joins the message, while "port=1" ends it.
        const bool isKey = eq != std::string::npos && eq > 0 &&
                           std::all_of(line.begin(), line.begin() + static_cast<long>(eq),
                                       [](char c) { return std::isalnum(c) != 0; });
        if (inMessage && isKey) break;
        if (inMessage) {
            message += "\n" + line;
        } else if (line.rfind("message=", 0) == 0) {
            message = line.substr(8);
            inMessage = true;
        }
    }
    return message;
}

}  // namespace vantrel::test
