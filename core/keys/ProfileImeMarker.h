// The note of an input method this program closed, kept in the user's profile.
#pragma once

#include "ImeClosedMarker.h"
#include "app/Profile.h"

namespace vantrel {

class ProfileImeMarker : public ImeClosedMarker {
  public:
    explicit ProfileImeMarker(ProfileStore& profile) : profile_(profile) {}

    void Save(const ImeContext& context) override;
    std::optional<ImeContext> Load() override;
    void Clear() override;

  private:
    ProfileStore& profile_;
};

}  // namespace vantrel
