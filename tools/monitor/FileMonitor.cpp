// File mode: one translator for all files, so escape commands carry over from one to the next.
#include "FileMonitor.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "ChunkText.h"
#include "KeyRecorder.h"
#include "keys/Translator.h"

namespace vantrel::monitor {

// Reads each file whole, passes it to the translator as a single chunk and prints the key events
// that the recorder collected. The recorder has no sink to forward to, so nothing is typed. The
// first unreadable file ends the run, after the events of earlier files have been printed.
int RunFileMonitor(std::int32_t mode, const std::vector<std::string>& files) {
    KeyRecorder recorder;
    Translator translator(recorder);
    KeystrokeOwner owner;
    owner.window = kNoWindow;
    owner.portOpen = 1;
    owner.RDataMode = mode;
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        if (!in.is_open() || in.bad()) {
            std::fprintf(stderr, "vantrel-monitor: cannot read %s: %s\n", file.c_str(),
                         std::strerror(errno));
            return 1;
        }
        // The recorder is shared by all files; without this, a file's output would repeat the
        // events before it.
        recorder.events.clear();
        translator.TypeChunk(owner, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                             static_cast<std::uint32_t>(bytes.size()));
        for (const KeyEvent& event : recorder.events) {
            std::printf("%s\n", EventNotation(event).c_str());
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace vantrel::monitor
