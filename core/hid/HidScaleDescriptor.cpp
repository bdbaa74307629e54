// A walk over the short items of a report descriptor, keeping only what names a collection.
#include "HidScaleDescriptor.h"

namespace vantrel {
namespace {

enum ItemType : std::uint8_t { kMain = 0, kGlobal = 1, kLocal = 2 };
constexpr std::uint8_t kLongItemPrefix = 0xFE;
constexpr std::uint8_t kUsagePageTag = 0x0;   // global
constexpr std::uint8_t kUsageTag = 0x0;       // local
constexpr std::uint8_t kCollectionTag = 0xA;  // main
constexpr std::uint32_t kApplicationCollection = 0x01;

std::uint32_t ItemData(const std::uint8_t* data, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value |= static_cast<std::uint32_t>(data[i]) << (8 * i);
    return value;
}

}  // namespace

bool DescribesHidScale(const std::uint8_t* descriptor, std::size_t size) {
    std::uint32_t usagePage = 0;
    std::uint32_t usage = 0;  // the last usage, its page in the high half
    std::size_t at = 0;
    while (at < size) {
        const std::uint8_t prefix = descriptor[at];
        if (prefix == kLongItemPrefix) {
            if (at + 1 >= size) return false;
            at += 3 + descriptor[at + 1];
            continue;
        }
        const std::size_t dataSize = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (at + 1 + dataSize > size) return false;
        const std::uint32_t data = ItemData(descriptor + at + 1, dataSize);
        const std::uint8_t type = (prefix >> 2) & 3;
        const std::uint8_t tag = prefix >> 4;
        if (type == kGlobal && tag == kUsagePageTag) {
            usagePage = data;
        } else if (type == kLocal && tag == kUsageTag) {
            // A four-byte usage carries its own page.
            usage = dataSize == 4 ? data : (usagePage << 16) | data;
        } else if (type == kMain) {
            const std::uint32_t scales = (std::uint32_t{kHidScaleUsagePage} << 16) | kHidScaleUsage;
            if (tag == kCollectionTag && data == kApplicationCollection && usage == scales) {
                return true;
            }
            usage = 0;  // a main item ends the local items before it
        }
        at += 1 + dataSize;
    }
    return false;
}

}  // namespace vantrel
