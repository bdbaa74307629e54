// The version resource carries the project's version and the product's name and description.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads the version resource of the running test program and compares it with the VANTREL_VERSION
// macros. OwnVersionBlock copies the resource out, and VerQueryValueW then returns pointers into
// that copy, so the block must stay alive and unresized while they are used. An empty block means
// the resource was not found and ends the test.
std::vector<char> OwnVersionBlock() {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(VS_VERSION_INFO), RT_VERSION);
    if (found == nullptr) return {};
    const char* data = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
    // VerQueryValue may write into the block, so it works on a copy.
    return std::vector<char>(data, data + SizeofResource(nullptr, found));
}

// 040904b0 names the table for US English (0409) in Unicode (04b0, code page 1200). A missing name
// or another table gives an empty string, which fails the comparison.
std::wstring StringValue(std::vector<char>& block, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
    if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0) return {};
    return static_cast<const wchar_t*>(value);
}

TEST(VersionResource, FixedAndStringVersionsMatchTheProject) {
    std::vector<char> block = OwnVersionBlock();
    ASSERT_FALSE(block.empty());
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // Two 16-bit numbers share one DWORD, the major version in the upper half: 2.3 would be
    // 0x00020003.
    const DWORD expectedMs = (VANTREL_VERSION_MAJOR << 16) | VANTREL_VERSION_MINOR;
    EXPECT_EQ(fixed->dwFileVersionMS, expectedMs);
    // The lower half, the fourth number, must be zero, which matches the ".0" that ends the text
    // form below.
    EXPECT_EQ(fixed->dwFileVersionLS, DWORD{VANTREL_VERSION_PATCH} << 16);
    EXPECT_EQ(fixed->dwProductVersionMS, expectedMs);
    EXPECT_EQ(fixed->dwFileType, DWORD{VFT_APP});

    const std::wstring text = std::to_wstring(VANTREL_VERSION_MAJOR) + L"." +
                              std::to_wstring(VANTREL_VERSION_MINOR) + L"." +
                              std::to_wstring(VANTREL_VERSION_PATCH) + L".0";
    EXPECT_EQ(StringValue(block, L"FileVersion"), text);
    EXPECT_EQ(StringValue(block, L"ProductVersion"), text);
    EXPECT_EQ(StringValue(block, L"ProductName"), L"Vantrel");
    EXPECT_EQ(StringValue(block, L"FileDescription"), L"Vantrel - serial scale keyboard wedge");
    EXPECT_EQ(StringValue(block, L"OriginalFilename"), L"vantrel.exe");
}

}  // namespace
