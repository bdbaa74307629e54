// Reading the window state that the Linux program writes with --dump-ui after every handler.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vantrel::test {

// The whole file; empty when there is none.
std::string ReadFile(const std::filesystem::path& file);

// The dump's "key=value" lines. Repeated keys (port=, baud=, menu=) are lists; the first entry
// stands for them.
std::map<std::string, std::string> ReadUiDump(const std::filesystem::path& file);

// Every value of the repeated key `key`, in the dump's order.
std::vector<std::string> UiDumpValues(const std::string& dumpText, const std::string& key);

// The text of the message box the dump shows; empty when none. A message may span lines: it
// ends at the next "key=" line.
std::string UiDumpMessage(const std::string& dumpText);

}  // namespace vantrel::test
