// The own format in use, swapped under a lock held only to copy the pointer.
#include "OwnFormatInUse.h"

#include <mutex>

namespace vantrel {
namespace {

std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

std::shared_ptr<const OwnFormat>& InUse() {
    static std::shared_ptr<const OwnFormat> format;
    return format;
}

}  // namespace

void UseOwnFormat(std::shared_ptr<const OwnFormat> format) {
    const std::lock_guard<std::mutex> hold(Lock());
    InUse().swap(format);
}

std::shared_ptr<const OwnFormat> OwnFormatInUse() {
    const std::lock_guard<std::mutex> hold(Lock());
    return InUse();
}

}  // namespace vantrel
