// The running program's own file, for its profile's name, its autostart entry and its restart.
#pragma once

#include <filesystem>
#include <string>

namespace vantrel {

// The file a process runs, from its /proc/<pid>/exe link. A file replaced while it runs (a
// package upgrade renames the new one over it) reads back as "<path> (deleted)"; the path without
// the mark then names the file now installed there, which is what a later start should run.
// Empty, with the reason in `error`, when the link cannot be read.
std::string ExecutablePathOf(const std::filesystem::path& exeLink, std::string& error);

// ExecutablePathOf("/proc/self/exe").
std::string OwnExecutablePath(std::string& error);

// The own file's name without directory and last extension; "vantrel" when it is unknown.
std::string ExecutableBaseName();

}  // namespace vantrel
