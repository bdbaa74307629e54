// The port list's rows of the HID scales plugged in, the one the profile remembers, and the
// reader of the one opened.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hid/HidScaleListing.h"
#include "hid/HidScaleReader.h"

namespace vantrel {

class KeystrokeOwner;
class MainWindowView;
class ProfileStore;

inline constexpr const char* kHidScaleEntry = "HidScale";
// Its name as the port list showed it, for the notice while it is not plugged in.
inline constexpr const char* kHidScaleNameEntry = "HidScaleName";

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

    // The name of the scale the profile remembers when it is not plugged in; none when none is
    // remembered or it is plugged in.
    std::optional<std::string> AbsentRememberedName() const;
    // Waits for that scale and reads it once it is plugged in, with a notice now that names it
    // and one when it comes.
    void AwaitRemembered(KeystrokeOwner& owner);
    // Starts reading `scale`; its readings are typed for `owner` by the rule in force. False with
    // the failure, which names the device and the fix.
    bool Open(std::int32_t scale, KeystrokeOwner& owner, std::string& failure);
    void Close();
    // A HID scale is being read (or waited for while unplugged).
    bool IsOpen() const { return reader_ != nullptr; }
    // How the weight is typed, for the scale being read and the ones opened later: see
    // HidScaleReader::SetAsking.
    void SetAsking(bool onRequest, std::chrono::milliseconds interval);
    // The hot key asks the scale being read for its weight.
    void Ask() {
        if (reader_ != nullptr) reader_->Ask();
    }
    // The scale being read is plugged in.
    bool Plugged() const { return reader_ != nullptr && reader_->Plugged(); }
    // Zeroes the scale being read; false when none is or it does not take the report.
    bool Zero() { return reader_ != nullptr && reader_->Zero(); }

  private:
    HidScaleWatch WatchFor(const std::string& key, const std::string& name, KeystrokeOwner& owner);

    MainWindowView& view_;
    ProfileStore& profile_;
    std::vector<HidScaleListing> scales_;
    std::int32_t firstRow_ = 0;
    std::unique_ptr<HidScaleReader> reader_;
    bool onRequest_ = false;
    std::chrono::milliseconds interval_{0};
};

}  // namespace vantrel
