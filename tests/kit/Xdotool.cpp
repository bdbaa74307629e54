// Xdotool: through the shell, as the arguments are written as a user would type them.
#include "Xdotool.h"

#include <sys/wait.h>

#include <cstdio>
#include <stdexcept>

namespace vantrel::test {
namespace {

bool Run(const std::string& arguments, std::string& output) {
    FILE* pipe = popen(("xdotool " + arguments + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run xdotool");
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    const int status = pclose(pipe);
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::string Xdotool(const std::string& arguments) {
    std::string output;
    Run(arguments, output);
    return output;
}

bool XdotoolSucceeds(const std::string& arguments) {
    std::string output;
    return Run(arguments, output);
}

}  // namespace vantrel::test
