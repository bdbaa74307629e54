// Counts the key events an X input method server running in its own process hands back over XIM.
#pragma once

#include <cstdint>
#include <string>

typedef struct _XDisplay Display;

namespace vantrel {

// A window that speaks XIM (LibreOffice's own X11 toolkit, xterm-like clients) sends each key it
// gets to the input method's server in X client messages and acts on the key once the server
// hands it back (or commits text for it). Fcitx 5 serves XIM in its own process, with no bus
// call a key watch could see; the X server's RECORD extension shows the server's messages.
class X11XimAnswers {
  public:
    // For the server that $XMODIFIERS names (@im=NAME) on the X display `displayName`.
    explicit X11XimAnswers(const std::string& displayName);
    ~X11XimAnswers();
    X11XimAnswers(const X11XimAnswers&) = delete;
    X11XimAnswers& operator=(const X11XimAnswers&) = delete;

    // Whether the server was found and can be recorded.
    bool Recording() const { return data_ != nullptr; }
    // Records from now until Stop(): only while a reading is typed, so that what the user types
    // between readings goes through nothing of this program's.
    void Start();
    void Stop();
    // The connection to wait on (poll) for more of the server's messages.
    int Descriptor() const;
    // Reads what has come; returns the count of key events the server has handed back or
    // committed since the last call.
    std::uint64_t Take();
    // One request of the server's, as RECORD reports it.
    void Count(const unsigned char* request);
    // The server's last reply to the recording has come.
    void Ended() { ended_ = true; }

  private:
    void Open(const std::string& displayName);

    Display* control_ = nullptr;
    Display* data_ = nullptr;
    unsigned long context_ = 0;
    unsigned long ximProtocol_ = 0;
    std::uint64_t fresh_ = 0;
    bool enabled_ = false;
    bool ended_ = false;
};

}  // namespace vantrel
