// The note of a closed input method in the profile: read back as written, anything else is none.
#include <gtest/gtest.h>

#include "MemoryProfile.h"
#include "keys/ProfileImeMarker.h"

namespace vantrel::test {
namespace {

TEST(ProfileImeMarker, ReadsBackWhatItSaved) {
    MemoryProfile profile;
    ProfileImeMarker marker(profile);
    const ImeContext saved{static_cast<std::uintptr_t>(0xFFFF'FFF0u), 0x8000'0001u};
    marker.Save(saved);
    const std::optional<ImeContext> loaded = ProfileImeMarker(profile).Load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, saved);
    marker.Clear();
    EXPECT_FALSE(ProfileImeMarker(profile).Load());
}

TEST(ProfileImeMarker, AnUnreadableNoteIsNone) {
    for (const char* text : {"", "12", "0 5", "12 zz", "12 5 extra", "window thread"}) {
        SCOPED_TRACE(text);
        MemoryProfile profile;
        profile.WriteProfileText(kProfileSection, "ClosedInputMethod", text);
        EXPECT_FALSE(ProfileImeMarker(profile).Load());
    }
}

}  // namespace
}  // namespace vantrel::test
