// Reading the program's own path through /proc, past the mark of a replaced file.
#include "OwnExecutable.h"

#include <sys/stat.h>

#include <system_error>

namespace vantrel {
namespace {

constexpr const char* kOwnExeLink = "/proc/self/exe";

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat first {};
    struct stat second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

std::string ExecutablePathOf(const std::filesystem::path& exeLink, std::string& error) {
    std::error_code ec;
    std::string path = std::filesystem::read_symlink(exeLink, ec).string();
    if (ec) {
        error = exeLink.string() + ": " + ec.message();
        return {};
    }
    // The kernel appends the mark to the name of a file that is no longer there. A file that is
    // really called so is still the running one.
    const std::string mark = " (deleted)";
    if (path.size() > mark.size() &&
        path.compare(path.size() - mark.size(), mark.size(), mark) == 0 &&
        !SameFile(path, exeLink)) {
        path.resize(path.size() - mark.size());
    }
    return path;
}

std::string OwnExecutablePath(std::string& error) {
    return ExecutablePathOf(kOwnExeLink, error);
}

std::string ExecutableBaseName() {
    std::string error;
    const std::string stem = std::filesystem::path(OwnExecutablePath(error)).stem().string();
    return stem.empty() ? "vantrel" : stem;
}

}  // namespace vantrel
