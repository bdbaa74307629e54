// ImTrace: opened at the first use, appended to, flushed per line so that a killed run keeps it.
#include "ImTrace.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace vantrel {
namespace {

std::FILE* TraceFile() {
    static std::FILE* const file = [] {
        const char* path = std::getenv("VANTREL_IM_TRACE");
        return path != nullptr && *path != '\0' ? std::fopen(path, "a") : nullptr;
    }();
    return file;
}

double MillisecondsSinceStart() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

bool ImTrace::On() {
    return TraceFile() != nullptr;
}

void ImTrace::Line(const char* format, ...) {
    std::FILE* file = TraceFile();
    if (file == nullptr) return;
    std::fprintf(file, "%10.3f ", MillisecondsSinceStart());
    va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
    std::fputc('\n', file);
    std::fflush(file);
}

}  // namespace vantrel
