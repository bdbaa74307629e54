// The translator: guard once per chunk, then escape commands and the mode filter per byte.
#include "Translator.h"

#include "KeyGate.h"
#include "KeyTable.h"

namespace vantrel {
namespace {

constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kEscapeEnd = '.';

bool IsDigit(std::uint8_t b) {
    return b >= '0' && b <= '9';
}
bool IsNumberByte(std::uint8_t b) {
    return IsDigit(b) || b == '.';
}
bool IsValueStart(std::uint8_t b) {
    return b == ' ' || b == '+' || b == '-' || IsNumberByte(b);
}
bool IsLineEnd(std::uint8_t b) {
    return b == 13 || b == 10;
}

}  // namespace

void Translator::TypeChunk(const KeystrokeOwner& owner, const std::uint8_t* bytes,
                           std::uint32_t count) {
    if (keys_.ForegroundWindow() == owner.window.load(std::memory_order_acquire)) return;
    if (owner.portOpen.load(std::memory_order_acquire) == 0) return;
    if (count == 0) return;

    ChunkFilter filter;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t b = bytes[i];
        if (HandleEscape(b)) continue;
        if (!filter.valueStarted && IsValueStart(b)) filter.valueStarted = true;
        // The mode is read for every byte, so a change takes effect within a chunk.
        if (PassesMode(owner.RDataMode.load(std::memory_order_relaxed), b, filter)) TypeByte(b);
    }
}

bool Translator::HandleEscape(std::uint8_t b) {
    if (b == kEscape) {
        writePosition_ = 0;
        escapeActive_ = true;
        return true;
    }
    if (!escapeActive_) return false;
    if (b == kEscapeEnd) {
        if (const std::uint8_t vk = KeyForEscapeCommand(commandBuffer_[0])) {
            PressAndRelease(vk, false);
        }
        escapeActive_ = false;
        return true;
    }
    commandBuffer_[writePosition_] = b;
    writePosition_ = (writePosition_ + 1) % kCommandBufferSize;
    return true;
}

bool Translator::PassesMode(std::int32_t mode, std::uint8_t b, ChunkFilter& f) {
    if (mode <= NormalMode) return true;
    if (!f.valueStarted) return false;
    if (mode == OnlyWeight) return true;
    if (IsLineEnd(b)) return true;
    if (f.numberEnded) return false;
    if (IsNumberByte(b)) {
        f.inNumber = IsDigit(b);
        return true;
    }
    if (f.inNumber) {
        f.numberEnded = true;
        return false;
    }
    return true;
}

void Translator::TypeByte(std::uint8_t b) {
    const KeyForByte key = KeyForByteValue(b);
    if (key.virtualKey != 0) PressAndRelease(key.virtualKey, key.shift);
}

void Translator::PressAndRelease(std::uint8_t vk, bool shift) {
    // Checked once per key, so a revoked reader never leaves Shift held down.
    if (KeysRevokedOnThisThread()) return;
    if (shift) Send(VK_SHIFT, 0);
    Send(vk, 0);
    Send(vk, KEYEVENTF_KEYUP);
    if (shift) Send(VK_SHIFT, KEYEVENTF_KEYUP);
}

void Translator::Send(std::uint8_t vk, std::uint32_t flags) {
    KeyEvent event;
    event.virtualKey = vk;
    event.scanCode = keys_.ScanCode(vk);  // asked just before each event
    event.flags = flags;
    keys_.SendKey(event);
}

}  // namespace vantrel
