// ReceivedByteFilter: the driver's error marks, one byte at a time so a mark may span reads.
#include "ReceivedByteFilter.h"

namespace vantrel {

void ReceivedByteFilter::Reset(const LineSettings& line, bool marked) {
    sevenBits_ = line.dataBits == 7;
    marked_ = marked;
    state_ = MarkState::None;
    errors_.store(0, std::memory_order_relaxed);
}

std::uint32_t ReceivedByteFilter::Filter(std::uint8_t* bytes, std::uint32_t count) {
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t byte = bytes[i];
        if (!marked_) {
            bytes[kept++] = Keep(byte);
            continue;
        }
        switch (state_) {
            case MarkState::None:
                if (byte == 0xFF) {
                    state_ = MarkState::SawFF;
                } else {
                    bytes[kept++] = Keep(byte);
                }
                break;
            case MarkState::SawFF:
                if (byte == 0x00) {
                    state_ = MarkState::SawFF00;
                } else {
                    // 0xFF 0xFF is a real 0xFF. A lone 0xFF before another byte never comes
                    // from the driver; only the byte after it is kept (in place, nothing may
                    // grow).
                    bytes[kept++] = Keep(byte);
                    state_ = MarkState::None;
                }
                break;
            case MarkState::SawFF00:
                // A break reads as 0xFF 0x00 0x00: a byte 0 with an error, like the others.
                errors_.fetch_add(1, std::memory_order_relaxed);
                bytes[kept++] = Keep(byte);
                state_ = MarkState::None;
                break;
        }
    }
    return kept;
}

}  // namespace vantrel
