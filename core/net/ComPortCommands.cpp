// ComPortCommands: the COM port option's codes for our line settings.
#include "ComPortCommands.h"

#include "TelnetCodes.h"

namespace vantrel {
namespace {

using namespace telnet;

constexpr std::uint8_t kNoFlowControl = 1;
constexpr std::uint8_t kXonXoffFlowControl = 2;
constexpr std::uint8_t kHardwareFlowControl = 3;
constexpr std::uint8_t kDtrOn = 8;
constexpr std::uint8_t kRtsOn = 11;

std::uint8_t ParityCode(Parity parity) {
    switch (parity) {
        case Parity::NoParity:
            return 1;
        case Parity::Odd:
            return 2;
        case Parity::Even:
            return 3;
        case Parity::Mark:
            return 4;
        case Parity::Space:
            return 5;
    }
    return 1;
}

std::uint8_t FlowCode(FlowControl flow) {
    switch (flow) {
        case FlowControl::NoFlow:
            return kNoFlowControl;
        case FlowControl::XonXoff:
            return kXonXoffFlowControl;
        case FlowControl::RtsCts:
            return kHardwareFlowControl;
    }
    return kNoFlowControl;
}

void AppendCommand(std::vector<std::uint8_t>& out, std::uint8_t command,
                   const std::vector<std::uint8_t>& value) {
    out.insert(out.end(), {kIac, kSb, kComPortOption, command});
    AppendEscaped(out, value.data(), value.size());
    out.insert(out.end(), {kIac, kSe});
}

}  // namespace

void AppendEscaped(std::vector<std::uint8_t>& out, const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(bytes[i]);
        if (bytes[i] == kIac) out.push_back(kIac);
    }
}

std::vector<std::uint8_t> ComPortSettings(std::uint32_t baudRate, const LineSettings& line) {
    std::vector<std::uint8_t> out;
    AppendCommand(
        out, kSetBaudRate,
        {static_cast<std::uint8_t>(baudRate >> 24), static_cast<std::uint8_t>(baudRate >> 16),
         static_cast<std::uint8_t>(baudRate >> 8), static_cast<std::uint8_t>(baudRate)});
    AppendCommand(out, kSetDataSize, {static_cast<std::uint8_t>(line.dataBits)});
    AppendCommand(out, kSetParity, {ParityCode(line.parity)});
    AppendCommand(out, kSetStopSize, {static_cast<std::uint8_t>(line.stopBits == 2 ? 2 : 1)});
    AppendCommand(out, kSetControl, {FlowCode(line.flow)});
    if (line.raiseDtrRts) {
        AppendCommand(out, kSetControl, {kDtrOn});
        AppendCommand(out, kSetControl, {kRtsOn});
    }
    return out;
}

}  // namespace vantrel
