// HidScaleChoice: rows, the profile's key, and the reader's way to the typing path.
#include "HidScaleChoice.h"

#include "CVantrelDlg.h"
#include "Profile.h"
#include "keys/TypeReceivedData.h"

namespace vantrel {
namespace {

// `text` with %1 the scale's name and %2 `reason`.
std::string FillIn(std::string text, const std::string& scale, const std::string& reason = "") {
    // Each mark is replaced once, at its first place, and a mark the text lacks is passed over.
    // That lets texts without a reason use the empty default. The 2 is the length of a mark.
    for (const auto& [mark, value] : {std::pair{"%1", &scale}, std::pair{"%2", &reason}}) {
        const std::size_t at = text.find(mark);
        if (at != std::string::npos) text.replace(at, 2, *value);
    }
    return text;
}

}  // namespace

// The row count is taken before anything is appended, so a scale's row is firstRow_ plus its
// index: after 4 other rows, two scales get rows 4 and 5. Each call replaces the list, so scale
// indexes from an earlier call no longer hold.
void HidScaleChoice::AppendRows(std::vector<std::string>& rows) {
    firstRow_ = static_cast<std::int32_t>(rows.size());
    scales_ = view_.EnumerateHidScales();
    for (const HidScaleListing& scale : scales_) rows.push_back(scale.name);
}

// With firstRow_ 4 and two scales, row 5 gives scale 1, while row 3 (-1) and row 6 (2) fall
// outside the list and give -1.
std::int32_t HidScaleChoice::ScaleOfRow(std::int32_t row) const {
    const std::int32_t scale = row - firstRow_;
    return scale >= 0 && scale < static_cast<std::int32_t>(scales_.size()) ? scale : -1;
}

// Looks only in the list of the last AppendRows, by key rather than by name; the first match wins
// when two scales share a key.
std::int32_t HidScaleChoice::RememberedRow() const {
    const std::string key = profile_.GetProfileText(kProfileSection, kHidScaleEntry, "");
    if (key.empty()) return -1;
    for (std::size_t i = 0; i < scales_.size(); ++i) {
        if (HidScaleKey(scales_[i]) == key) return firstRow_ + static_cast<std::int32_t>(i);
    }
    return -1;
}

void HidScaleChoice::Remember(std::int32_t scale) {
    const std::string key = scale >= 0 ? HidScaleKey(scales_[scale]) : std::string();
    // A profile that never had a HID scale stays as it was.
    if (key.empty() && profile_.GetProfileText(kProfileSection, kHidScaleEntry, "").empty()) return;
    // For -1 both entries are overwritten with empty text, which RememberedRow and
    // AbsentRememberedName take as no scale remembered. Key and name are written together so that
    // they speak of the same scale.
    profile_.WriteProfileText(kProfileSection, kHidScaleEntry, key);
    profile_.WriteProfileText(kProfileSection, kHidScaleNameEntry,
                              scale >= 0 ? scales_[scale].name : std::string());
}

// The callbacks outlive this call, so key, name and texts are captured by value. This object and
// `owner` are captured by reference and must live as long as the reader does.
HidScaleWatch HidScaleChoice::WatchFor(const std::string& key, const std::string& name,
                                       KeystrokeOwner& owner) {
    HidScaleWatch watch;
    // On the reader's thread: the list is asked anew, the rows stay as they are.
    watch.find = [this, key]() -> std::optional<std::string> {
        for (const HidScaleListing& now : view_.EnumerateHidScales()) {
            // The key identifies the scale and the path comes from the fresh list, so the reader
            // gets the path valid now; nothing is returned while the scale is not listed.
            if (HidScaleKey(now) == key) return now.path;
        }
        return std::nullopt;
    };
    watch.onReading = [&owner](const ScaleReading& reading) {
        TypeReceivedReading(&owner, reading);
    };
    // The texts are taken here, on the UI thread, in the language in force.
    watch.onLost = [this, text = view_.LoadText(TextId::HidScaleGone), name](
                       const std::string& reason) { view_.PostNotice(FillIn(text, name, reason)); };
    watch.onBack = [this, text = FillIn(view_.LoadText(TextId::HidScaleBack), name)] {
        view_.PostNotice(text);
    };
    return watch;
}

bool HidScaleChoice::Open(std::int32_t scale, KeystrokeOwner& owner, std::string& failure) {
    // The former reader is destroyed before the new one is made, so at most one exists, and a
    // failed start leaves none open.
    Close();
    reader_ = std::make_unique<HidScaleReader>(view_.MakeHidScaleDevice());
    const HidScaleListing listed = scales_[scale];
    // A new reader knows nothing of earlier SetAsking calls, so it is given the kept values before
    // it starts.
    reader_->SetAsking(onRequest_, interval_);
    if (reader_->Start(listed.path, listed.name,
                       WatchFor(HidScaleKey(listed), listed.name, owner))) {
        return true;
    }
    // The text is copied out first, since the reset destroys the reader that holds it.
    failure = reader_->OpenFailure();
    reader_.reset();
    return false;
}

std::optional<std::string> HidScaleChoice::AbsentRememberedName() const {
    const std::string key = profile_.GetProfileText(kProfileSection, kHidScaleEntry, "");
    if (key.empty() || RememberedRow() >= 0) return std::nullopt;
    // A profile from before the name was kept: the vendor and product of the key.
    const std::string name = profile_.GetProfileText(kProfileSection, kHidScaleNameEntry, "");
    // Cuts the key before its second colon: "a:b:c" gives "a:b". A key with fewer than two colons
    // is shown whole, as find then yields npos.
    return name.empty() ? key.substr(0, key.find(':', key.find(':') + 1)) : name;
}

void HidScaleChoice::AwaitRemembered(KeystrokeOwner& owner) {
    const std::optional<std::string> name = AbsentRememberedName();
    // Returns before Close, so a reader already open goes on when there is no absent scale to wait
    // for.
    if (!name) return;
    Close();
    reader_ = std::make_unique<HidScaleReader>(view_.MakeHidScaleDevice());
    reader_->SetAsking(onRequest_, interval_);
    const std::string key = profile_.GetProfileText(kProfileSection, kHidScaleEntry, "");
    // Started under the remembered key, as there is no listing to take a path from. The reader is
    // kept from here on, so IsOpen is true while the scale is still absent.
    reader_->StartAwaiting(*name, WatchFor(key, *name, owner));
    view_.PostNotice(FillIn(view_.LoadText(TextId::HidScaleAwaited), *name));
}

void HidScaleChoice::SetAsking(bool onRequest, std::chrono::milliseconds interval) {
    // Kept even with no reader open, because Open and AwaitRemembered hand these values to the
    // readers they make.
    onRequest_ = onRequest;
    interval_ = interval;
    if (reader_ != nullptr) reader_->SetAsking(onRequest, interval);
}

void HidScaleChoice::Close() {
    reader_.reset();
}

}  // namespace vantrel
