// TextTyper: characters of any script, the same key events a received byte would make.
#include "TextTyper.h"

#include "KeyTable.h"
#include "TypingPause.h"

namespace vantrel {
namespace {

// Yields 0 for a byte that cannot start a character: a continuation byte (0x80 to 0xBF) or
// anything from 0xF8 up.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

}  // namespace

std::vector<char32_t> DecodeUtf8(const std::string& text) {
    std::vector<char32_t> codePoints;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = SequenceLength(lead);
        if (length == 0 || i + length > text.size()) {
            ++i;
            continue;
        }
        // Keeps the lead's payload bits: for E2 82 AC the mask is 0x7F >> 3 = 0x0F, leaving 2, and
        // the two six-bit steps below make 0x20AC.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = valid && (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        if (valid) codePoints.push_back(c);
        // A broken sequence costs only its first byte, so a good character inside it survives: C3
        // 41 still gives 'A'.
        i += valid ? length : 1;
    }
    return codePoints;
}

void AppendUtf8(std::string& text, char32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
        return;
    }
    const int length = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    // Indexed by the length; entries 0 and 1 are never used because ASCII has returned above.
    static constexpr unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
    text += static_cast<char>(kLead[length] | (c >> (6 * (length - 1))));
    for (int k = length - 2; k >= 0; --k) text += static_cast<char>(0x80 | ((c >> (6 * k)) & 0x3F));
}

bool TextTyper::Type(const KeystrokeOwner& owner, const std::vector<TypedPiece>& pieces) {
    if (keys_.OwnWindowInForeground(owner.window.load(std::memory_order_acquire))) return false;
    if (owner.portOpen.load(std::memory_order_acquire) == 0) return false;
    const std::int32_t ms = owner.keyDelay.load(std::memory_order_relaxed);
    keyDelay_ = std::chrono::milliseconds(ms > 0 && ms <= 1000 ? ms : 0);
    method_ = owner.typingMethod.load(std::memory_order_relaxed);
    stopped_ = false;
    for (const TypedPiece& piece : pieces) {
        switch (piece.kind) {
            case TypedPiece::Kind::Text:
                TypeText(piece.text);
                break;
            case TypedPiece::Kind::Tab:
                PressAndRelease(Vk::Tab, false, 0);
                break;
            case TypedPiece::Kind::Enter:
                PressAndRelease(Vk::Return, false, 0);
                break;
        }
    }
    Flush();
    return true;
}

void TextTyper::TypeText(const std::string& utf8) {
    for (const char32_t c : DecodeUtf8(utf8)) {
        // Control characters within text are dropped; Tab and Enter are typed only as pieces of
        // their own.
        if (c < 0x20 || c == 0x7F) continue;
        const KeyForByte key =
            c < 0x7F ? KeyForByteValue(static_cast<std::uint8_t>(c)) : KeyForByte{};
        // A character without a US key goes out as itself even when US keys are asked for.
        PressAndRelease(key.virtualKey, key.shift, c);
    }
}

void TextTyper::PressAndRelease(std::uint8_t vk, bool shift, char32_t character) {
    if (stopped_) return;
    // The wait counts from the last key sent, even one from an earlier call. Once it fails,
    // `stopped_` drops the remaining keys until the next Type.
    if (keyDelay_.count() != 0 && !PauseTypingUntil(lastKeySent_ + keyDelay_)) {
        stopped_ = true;
        return;
    }
    std::uint32_t press = 0;
    // Tab and Enter bring character 0 and skip both branches. With TypeUsKeys, 'A' goes as its key
    // alone, while 'é' has no key and takes the Unicode flag. With TypeByLayout the character
    // stays in the event without that flag.
    if (character != 0 && method_ == TypeUsKeys && vk != 0) {
        character = 0;  // the US key as it stands, as for a received byte
    } else if (character != 0 && (method_ == TypeAsUnicode || vk == 0)) {
        press = method_ == TypeAsUnicode || method_ == TypeUsKeys ? KeyFlag::Unicode : 0;
    }
    const std::uint32_t release = press | KeyFlag::KeyUp;
    // Shift goes down before the key and comes up after it, so a shifted key queues four events.
    if (shift) pending_.push_back({Vk::Shift, 0, press, 0, character});
    pending_.push_back({vk, 0, press, 0, character});
    pending_.push_back({vk, 0, release, 0, character});
    if (shift) pending_.push_back({Vk::Shift, 0, release, 0, character});
    if (keyDelay_.count() != 0) {
        Flush();
        lastKeySent_ = std::chrono::steady_clock::now();
    }
}

void TextTyper::Flush() {
    if (pending_.empty()) return;
    keys_.SendKeySequence(pending_.data(), pending_.size());
    pending_.clear();
}

}  // namespace vantrel
