// X11XimAnswers: a RECORD context on the input method server's requests, read asynchronously.
#include "X11XimAnswers.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "ImTrace.h"

namespace vantrel {
namespace {
// XIM's packets start with their major opcode: the server handing a key event back to the client
// (not used by the input method), and the text it commits for keys it used.
constexpr unsigned char kXimForwardEvent = 60;
constexpr unsigned char kXimCommit = 63;
// The recording's last reply comes at once; a server that does not send it is not waited for.
constexpr auto kLastReplyBound = std::chrono::seconds(1);

bool HandsKeyBack(unsigned char opcode) {
    return opcode == kXimForwardEvent || opcode == kXimCommit;
}

// "@im=fcitx" gives "fcitx"; empty where $XMODIFIERS names no input method.
std::string ServerName() {
    const char* modifiers = std::getenv("XMODIFIERS");
    if (modifiers == nullptr) return "";
    const char* name = std::strstr(modifiers, "@im=");
    if (name == nullptr) return "";
    name += 4;
    return std::string(name, std::strcspn(name, "@"));
}

void Intercepted(XPointer self, XRecordInterceptData* data) {
    auto* answers = reinterpret_cast<X11XimAnswers*>(self);
    if (data->category == XRecordFromClient && data->data != nullptr) {
        answers->Count(data->data);
    } else if (data->category == XRecordEndOfData) {
        answers->Ended();
    }
    XRecordFreeData(data);
}
}  // namespace

X11XimAnswers::X11XimAnswers(const std::string& displayName) {
    Open(displayName);
}

X11XimAnswers::~X11XimAnswers() {
    Stop();
    if (data_ != nullptr) {
        // Still waiting for the recording's last reply, Xlib's close would wait for ever: the
        // socket closed ends the recording in the server (Xlib's few bytes stay).
        if (enabled_) {
            close(ConnectionNumber(data_));
        } else {
            XCloseDisplay(data_);
        }
    }
    if (context_ != 0) XRecordFreeContext(control_, context_);
    if (control_ != nullptr) XCloseDisplay(control_);
}

void X11XimAnswers::Open(const std::string& displayName) {
    const std::string server = ServerName();
    if (server.empty()) return;
    const char* name = displayName.empty() ? nullptr : displayName.c_str();
    control_ = XOpenDisplay(name);
    if (control_ == nullptr) return;
    int major = 0, minor = 0;
    const Atom selection = XInternAtom(control_, ("@server=" + server).c_str(), True);
    const Window owner = selection == None ? None : XGetSelectionOwner(control_, selection);
    if (owner == None || !XRecordQueryVersion(control_, &major, &minor)) return;
    ximProtocol_ = XInternAtom(control_, "_XIM_PROTOCOL", False);
    // Only the two requests XIM's packets go in, not the property reads between them.
    XRecordRange* ranges[] = {XRecordAllocRange(), XRecordAllocRange()};
    if (ranges[0] != nullptr && ranges[1] != nullptr) {
        ranges[0]->core_requests.first = ranges[0]->core_requests.last = X_ChangeProperty;
        ranges[1]->core_requests.first = ranges[1]->core_requests.last = X_SendEvent;
        // Any resource of a client names that client: the server's selection window names it.
        XRecordClientSpec client = owner;
        context_ = XRecordCreateContext(control_, 0, &client, 1, ranges, 2);
    }
    for (XRecordRange* range : ranges) XFree(range);
    XSync(control_, False);
    if (context_ == 0) return;
    data_ = XOpenDisplay(name);
    ImTrace::Line("xim: %sready to record the server @server=%s, window 0x%lx",
                  data_ != nullptr ? "" : "not ", server.c_str(), owner);
}

int X11XimAnswers::Descriptor() const {
    return data_ != nullptr ? ConnectionNumber(data_) : -1;
}

void X11XimAnswers::Start() {
    if (data_ == nullptr || enabled_) return;
    enabled_ = XRecordEnableContextAsync(data_, context_, Intercepted,
                                         reinterpret_cast<XPointer>(this)) != 0;
    ended_ = false;
    fresh_ = 0;
}

// The recording's last reply comes on its connection once the server has the request to disable
// it; until then that connection answers nothing else.
void X11XimAnswers::Stop() {
    if (!enabled_) return;
    XRecordDisableContext(control_, context_);
    XSync(control_, False);
    const auto deadline = std::chrono::steady_clock::now() + kLastReplyBound;
    pollfd records{ConnectionNumber(data_), POLLIN, 0};
    while (!ended_ && std::chrono::steady_clock::now() < deadline) {
        XRecordProcessReplies(data_);
        if (!ended_) poll(&records, 1, 50);
    }
    enabled_ = !ended_;
    fresh_ = 0;
}

std::uint64_t X11XimAnswers::Take() {
    if (!enabled_) return 0;
    XRecordProcessReplies(data_);
    const std::uint64_t taken = fresh_;
    fresh_ = 0;
    return taken;
}

// A packet longer than a client message's twenty bytes goes as a property of the client's window
// (announced by a client message with its name); a shorter one in the client message itself.
void X11XimAnswers::Count(const unsigned char* request) {
    if (request[0] == X_ChangeProperty) {
        const auto* change = reinterpret_cast<const xChangePropertyReq*>(request);
        const auto* packet = reinterpret_cast<const unsigned char*>(change + 1);
        if (change->format == 8 && change->type == XA_STRING && change->nUnits > 0 &&
            HandsKeyBack(packet[0])) {
            ImTrace::Line("xim: key handed back (opcode %u)", packet[0]);
            ++fresh_;
        }
    } else if (request[0] == X_SendEvent) {
        const auto* send = reinterpret_cast<const xSendEventReq*>(request);
        const xEvent& event = send->event;
        if ((event.u.u.type & 0x7f) == ClientMessage && event.u.u.detail == 8 &&
            event.u.clientMessage.u.b.type == ximProtocol_ &&
            HandsKeyBack(static_cast<unsigned char>(event.u.clientMessage.u.b.bytes[0]))) {
            ImTrace::Line("xim: key handed back in a client message");
            ++fresh_;
        }
    }
}

}  // namespace vantrel
