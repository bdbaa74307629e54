// TelnetSession: a byte-at-a-time state machine, so any split of the stream reads the same.
//
// Options are answered only when their state changes, which keeps two sides from answering each
// other's answers for ever.
#include "TelnetSession.h"

#include "TelnetCodes.h"

namespace vantrel {
namespace {

using namespace telnet;

// A sub-negotiation longer than any COM port answer is not ours to keep.
constexpr std::size_t kLongestSubnegotiation = 64;

// Takes Telnet out of a byte stream and answers the server's option requests. Receive moves state_
// on byte by byte, writes data bytes to the caller's buffer, and hands a finished option to
// OnOption and a finished sub-negotiation to OnSubnegotiationEnd. Every reply is built by Answer,
// which also records it in willSent_ or doSent_, so that a later request can be told from a
// confirmation. The outcome for COM port control waits in two flags until a Take call fetches and
// clears it.
bool WeDo(std::uint8_t option) {
    return option == kBinary || option == kSuppressGoAhead || option == kComPortOption;
}

// COM port control is left out because it is the client that offers it: a WILL 44 from the server
// is declined with DONT 44.
bool ServerMayDo(std::uint8_t option) {
    return option == kBinary || option == kSuppressGoAhead;
}

}  // namespace

// Answer marks each offer as sent, so the server's DO or WILL in return counts as its agreement
// and gets no reply.
std::vector<std::uint8_t> TelnetSession::Start() {
    std::vector<std::uint8_t> out;
    for (std::uint8_t option : {kBinary, kSuppressGoAhead, kComPortOption}) {
        Answer(out, kWill, option);
    }
    for (std::uint8_t option : {kBinary, kSuppressGoAhead}) Answer(out, kDo, option);
    return out;
}

void TelnetSession::Answer(std::vector<std::uint8_t>& replies, std::uint8_t verb,
                           std::uint8_t option) {
    replies.insert(replies.end(), {kIac, verb, option});
    if (verb == kWill || verb == kWont) willSent_[option] = verb == kWill;
    if (verb == kDo || verb == kDont) doSent_[option] = verb == kDo;
}

std::size_t TelnetSession::Receive(const std::uint8_t* bytes, std::size_t count, std::uint8_t* data,
                                   std::vector<std::uint8_t>& replies) {
    std::size_t out = 0;
    // Writes at most one byte for each one read, so `count` bytes of room suffice. A dropped NUL
    // clears afterCr_ as well: CR NUL NUL comes out as CR NUL.
    auto keep = [&](std::uint8_t byte) {
        // Without binary mode a server pads a lone CR with NUL.
        if (!(byte == 0 && afterCr_ && !serverBinary_)) data[out++] = byte;
        afterCr_ = byte == '\r';
    };
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t b = bytes[i];
        switch (state_) {
            case State::Data:
                if (b == kIac) {
                    state_ = State::Iac;
                } else {
                    keep(b);
                }
                break;
            case State::Iac:
                if (b == kIac) {
                    keep(b);
                    state_ = State::Data;
                } else if (b >= kWill && b <= kDont) {
                    // Held in a member because the option byte may come only with the next call.
                    verb_ = b;
                    state_ = State::Option;
                } else if (b == kSb) {
                    sub_.clear();
                    state_ = State::Sub;
                } else {
                    state_ = State::Data;  // a command without an option: nothing for us
                }
                break;
            case State::Option:
                OnOption(verb_, b, replies);
                state_ = State::Data;
                break;
            case State::Sub:
                if (b == kIac) {
                    state_ = State::SubIac;
                } else if (sub_.size() < kLongestSubnegotiation) {
                    // Bytes past the limit are dropped while the scan goes on, so the closing IAC
                    // SE is still found.
                    sub_.push_back(b);
                }
                break;
            case State::SubIac:
                if (b == kIac) {
                    if (sub_.size() < kLongestSubnegotiation) sub_.push_back(b);
                    state_ = State::Sub;
                } else {
                    if (b == kSe) OnSubnegotiationEnd();
                    state_ = State::Data;
                }
                break;
        }
    }
    return out;
}

// A DO or WILL: agreed to once when supported, declined once when not.
void TelnetSession::OnRequest(std::uint8_t option, bool supported, bool agreed, std::uint8_t agree,
                              std::uint8_t decline, std::array<bool, 256>& declined,
                              std::vector<std::uint8_t>& replies) {
    if (supported) {
        if (!agreed) Answer(replies, agree, option);
    } else if (!declined[option]) {
        // willSent_ and doSent_ are false both before an answer and after a refusal, so refusals
        // need a record of their own.
        declined[option] = true;
        Answer(replies, decline, option);
    }
}

void TelnetSession::OnOption(std::uint8_t verb, std::uint8_t option,
                             std::vector<std::uint8_t>& replies) {
    switch (verb) {
        case kDo:
            OnRequest(option, WeDo(option), willSent_[option], kWill, kWont, wontSent_, replies);
            if (option == kComPortOption) comPortAccepted_ = true;
            break;
        case kDont:
            // Must come before the reply: Answer with WONT clears willSent_, and the refusal would
            // go unnoticed. A repeated DONT finds it cleared and does nothing.
            if (option == kComPortOption && willSent_[option]) comPortRefused_ = true;
            if (willSent_[option]) Answer(replies, kWont, option);
            break;
        case kWill:
            OnRequest(option, ServerMayDo(option), doSent_[option], kDo, kDont, dontSent_, replies);
            // Counts from the very next byte, even within the same Receive call.
            if (option == kBinary) serverBinary_ = true;
            break;
        case kWont:
            if (doSent_[option]) Answer(replies, kDont, option);
            if (option == kBinary) serverBinary_ = false;
            break;
    }
}

void TelnetSession::OnSubnegotiationEnd() {
    if (sub_.size() < 2 || sub_[0] != kComPortOption) return;
    // Drops the option byte and keeps code and value: 44, 101, 0, 0, 37, 128 leaves 101 and the
    // four bytes of 9600 (37 * 256 + 128).
    lastAnswer_.assign(sub_.begin() + 1, sub_.end());
}

bool TelnetSession::TakeComPortAccepted() {
    const bool accepted = comPortAccepted_;
    comPortAccepted_ = false;
    return accepted;
}

bool TelnetSession::TakeComPortRefused() {
    const bool refused = comPortRefused_;
    comPortRefused_ = false;
    return refused;
}

}  // namespace vantrel
