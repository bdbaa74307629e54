// The client side of a Telnet connection to a device server: strips Telnet from the received
// bytes, answers the server's option requests, and says when COM port control was accepted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantrel {

class TelnetSession {
  public:
    // What the client asks for as it connects: binary both ways, no go-ahead, COM port control.
    std::vector<std::uint8_t> Start();
    // Takes received bytes, in any pieces (a command or a doubled IAC may be split across them).
    // Writes the data bytes to `data` (room for `count` is enough) and returns how many; adds
    // the answers the server is owed to `replies`.
    std::size_t Receive(const std::uint8_t* bytes, std::size_t count, std::uint8_t* data,
                        std::vector<std::uint8_t>& replies);
    // True once after the server agreed to COM port control: the line settings go out then.
    bool TakeComPortAccepted();
    // True once after the server declined COM port control: its own line settings stay.
    bool TakeComPortRefused();
    // The last COM port answer of the server: its code (the request's plus 100) and value.
    const std::vector<std::uint8_t>& lastServerAnswer() const { return lastAnswer_; }

  private:
    enum class State { Data, Iac, Option, Sub, SubIac };
    void OnOption(std::uint8_t verb, std::uint8_t option, std::vector<std::uint8_t>& replies);
    void OnRequest(std::uint8_t option, bool supported, bool agreed, std::uint8_t agree,
                   std::uint8_t decline, std::array<bool, 256>& declined,
                   std::vector<std::uint8_t>& replies);
    void OnSubnegotiationEnd();
    void Answer(std::vector<std::uint8_t>& replies, std::uint8_t verb, std::uint8_t option);

    State state_ = State::Data;
    std::uint8_t verb_ = 0;
    bool afterCr_ = false;       // the last data byte was CR (a NUL after it is padding)
    bool serverBinary_ = false;  // the server sends 8-bit data, no CR NUL padding
    bool comPortAccepted_ = false;
    bool comPortRefused_ = false;
    std::array<bool, 256> willSent_{};  // we offered or agreed to do the option
    std::array<bool, 256> doSent_{};    // we asked or agreed that the server does it
    std::array<bool, 256> wontSent_{};  // an unknown option we have declined to do
    std::array<bool, 256> dontSent_{};  // an unknown option we have asked the server not to do
    std::vector<std::uint8_t> sub_;
    std::vector<std::uint8_t> lastAnswer_;
};

}  // namespace vantrel
