// xdotool, run on this process's $DISPLAY, for the tests that act as a user would.
#pragma once

#include <string>

namespace vantrel::test {

// Runs xdotool with `arguments` (shell words); its standard output. Raises std::runtime_error
// when xdotool cannot be run at all.
std::string Xdotool(const std::string& arguments);
// The same, for commands whose answer is only whether they succeeded.
bool XdotoolSucceeds(const std::string& arguments);

}  // namespace vantrel::test
