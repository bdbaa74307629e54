// VantrelProcess: starts and drives the real program; looks at it only from outside.
#include "VantrelProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "UiDump.h"

namespace vantrel::test {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

SparePty::SparePty() {
    chmod(slavePath().c_str(), 0666);
}

VantrelProcess::VantrelProcess()
    : xvfb_(std::make_unique<XvfbServer>()),
      capture_(std::make_unique<KeyCaptureWindow>()),
      scale_(std::make_unique<PtyPort>(kPort)) {
    dumpPath_ = scale_->configHome() + "/ui-dump";
}

VantrelProcess::~VantrelProcess() {
    Stop();
}

std::string VantrelProcess::ProfileFolder() const {
    return scale_->configHome() + "/MarloVantrel";
}

std::string VantrelProcess::ProfilePath() const {
    return ProfileFolder() + "/vantrel.ini";
}

void VantrelProcess::UnplugPort(int number) const {
    std::filesystem::create_symlink("/nonexistent/vantrel-unplugged",
                                    ProfileFolder() + "/ports/com" + std::to_string(number));
}

void VantrelProcess::WriteProfile(const std::map<std::string, std::string>& values) const {
    std::string text = "[[SET]]\n";
    for (const auto& [name, value] : values) text += name + "=" + value + "\n";
    WriteProfileText(text);
}

void VantrelProcess::WriteProfileText(const std::string& text) const {
    std::ofstream(ProfilePath(), std::ios::binary | std::ios::trunc) << text;
}

void VantrelProcess::Start(bool asNobody) {
    std::vector<std::string> argv;
    std::string program = VANTREL_PROGRAM;
    if (asNobody && geteuid() == 0) {
        // Root writes through any mode bits; an ordinary user is what a read-only folder stops.
        argv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        chmod(scale_->configHome().c_str(), 0777);
        chmod(scale_->slavePath().c_str(), 0666);
        // The build folder may lie where that user cannot go; the copy keeps the program's name,
        // which names its profile.
        const std::string bin = scale_->configHome() + "/bin";
        std::filesystem::create_directories(bin);
        chmod(bin.c_str(), 0755);
        std::filesystem::copy_file(program, bin + "/vantrel",
                                   std::filesystem::copy_options::overwrite_existing);
        program = bin + "/vantrel";
    }
    argv.insert(argv.end(), {program, "--dump-ui", dumpPath_});
    program_ = std::make_unique<ChildProcess>(argv);
}

int VantrelProcess::WaitForStartUp(std::chrono::milliseconds timeout) {
    int messages = 0;
    const auto end = Clock::now() + timeout;
    std::string last;
    auto lastChange = Clock::now();
    // Handlers run during start-up dump too, so start-up is through only once the window has
    // been dumped, no message is in front of it, and nothing has changed for a while.
    while (Clock::now() < end && Running()) {
        if (!Message().empty()) {
            if (DismissMessage(2s)) ++messages;
            continue;
        }
        const std::string dump = DumpText();
        if (dump != last) {
            last = dump;
            lastChange = Clock::now();
        } else if (!dump.empty() && Clock::now() - lastChange > 700ms) {
            break;
        }
        std::this_thread::sleep_for(50ms);
    }
    return messages;
}

bool VantrelProcess::Running() {
    if (program_ == nullptr) return false;
    // A program that died stays a zombie until it is waited for.
    std::ifstream stat("/proc/" + std::to_string(program_->pid()) + "/stat");
    std::string pid, name, state;
    stat >> pid >> name >> state;
    return stat && state != "Z";
}

int VantrelProcess::Stop() {
    if (program_ == nullptr) return 0;
    program_->Signal(SIGTERM);
    const int status = program_->Wait(5s);
    program_.reset();
    return status;
}

std::map<std::string, std::string> VantrelProcess::Dump() const {
    return ReadUiDump(dumpPath_);
}

std::string VantrelProcess::DumpText() const {
    return ReadFile(dumpPath_);
}

bool VantrelProcess::WaitForDump(const std::string& key, const std::string& value,
                                 std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    for (;;) {
        const auto dump = Dump();
        const auto found = dump.find(key);
        if (found != dump.end() && found->second == value) return true;
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(20ms);
    }
}

std::vector<std::string> VantrelProcess::MessageWindows() const {
    // Message boxes carry the executable's base name as caption; so may windows of the toolkit's
    // own, which is why the dump tells whether a message is up.
    std::istringstream ids(Xdotool("search --onlyvisible --name '^vantrel$'"));
    std::vector<std::string> windows;
    for (std::string id; ids >> id;) windows.push_back(id);
    return windows;
}

std::string VantrelProcess::Message() const {
    return UiDumpMessage(DumpText());
}

bool VantrelProcess::DismissMessage(std::chrono::milliseconds timeout, std::string* text) {
    const auto end = Clock::now() + timeout;
    std::vector<std::string> windows;
    while (Message().empty() || (windows = MessageWindows()).empty()) {
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(20ms);
    }
    if (text != nullptr) *text = Message();
    // The box is the newest of them: window ids grow as a client creates windows.
    std::string box = windows.front();
    for (const std::string& id : windows)
        if (std::stoul(id) > std::stoul(box)) box = id;
    Xdotool("windowfocus --sync " + box);
    Xdotool("key --clearmodifiers Return");
    while (!Message().empty()) {
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

void VantrelProcess::ClickOpenClose() {
    const std::string main = Xdotool("search --name '^Vantrel '");
    const std::string id = main.substr(0, main.find('\n'));
    Xdotool("windowmap --sync " + id);
    // The button is the last widget of the one-row strip, right-aligned within a 3 px margin.
    std::istringstream geometry(Xdotool("getwindowgeometry --shell " + id));
    int width = 0, height = 0;
    for (std::string line; std::getline(geometry, line);) {
        if (line.rfind("WIDTH=", 0) == 0) width = std::stoi(line.substr(6));
        if (line.rfind("HEIGHT=", 0) == 0) height = std::stoi(line.substr(7));
    }
    Xdotool("mousemove --window " + id + " " + std::to_string(width - 20) + " " +
            std::to_string(height / 2) + " click 1");
}

void VantrelProcess::FocusCapture() {
    Xdotool("windowfocus --sync " + std::to_string(capture_->window()));
}

int VantrelProcess::ThreadCount() const {
    int count = 0;
    std::error_code ec;
    for (auto it =
             std::filesystem::directory_iterator("/proc/" + std::to_string(pid()) + "/task", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        ++count;
    }
    return count;
}

int VantrelProcess::WaitForThreadCount(int count, std::chrono::milliseconds timeout) const {
    const auto end = Clock::now() + timeout;
    int seen = ThreadCount();
    while (seen != count && Clock::now() < end) {
        std::this_thread::sleep_for(20ms);
        seen = ThreadCount();
    }
    return seen;
}

}  // namespace vantrel::test
