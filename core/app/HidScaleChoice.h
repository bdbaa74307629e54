// The port list's rows of the HID scales plugged in, the one the profile remembers, and the
// reader of the one opened.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hid/HidScaleListing.h"
#include "hid/HidScaleReader.h"

namespace vantrel {

class KeystrokeOwner;
class MainWindowView;
class ProfileStore;

inline constexpr const char* kHidScaleEntry = "HidScale";

class HidScaleChoice {
  public:
    // Both must outlive this object.
    HidScaleChoice(MainWindowView& view, ProfileStore& profile) : view_(view), profile_(profile) {}

    // Lists the scales plugged in now as rows after `rows`.
    void AppendRows(std::vector<std::string>& rows);
    // The scale a port list row shows; -1 for a row of another kind.
    std::int32_t ScaleOfRow(std::int32_t row) const;
    // The row of the scale the profile remembers; -1 when none is remembered or it is not
    // plugged in.
    std::int32_t RememberedRow() const;
    // The row of the first scale listed; -1 when none is.
    std::int32_t FirstRow() const { return scales_.empty() ? -1 : firstRow_; }
    // The profile's choice from now on: `scale`, or (-1) no HID scale.
    void Remember(std::int32_t scale);
    const HidScaleListing& Scale(std::int32_t scale) const { return scales_[scale]; }

    // Starts reading `scale`; its settled parcels are typed for `owner`. False with the
    // failure, which names the device and the fix.
    bool Open(std::int32_t scale, KeystrokeOwner& owner, std::string& failure);
    void Close();

  private:
    MainWindowView& view_;
    ProfileStore& profile_;
    std::vector<HidScaleListing> scales_;
    std::int32_t firstRow_ = 0;
    std::unique_ptr<HidScaleReader> reader_;
};

}  // namespace vantrel
