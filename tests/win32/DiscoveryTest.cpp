// Port discovery against a serial-enumerator tree written into the (Wine) registry.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Utf8.h"
#include "Win32Api.h"
#include "Win32PortDiscovery.h"
#include "serial/PortDiscovery.h"

namespace vantrel::win32 {
namespace {

// A test writes a small tree into HKEY_LOCAL_MACHINE, then has EnumerateSerialPorts read it back
// through the registry. Write lays down the service key's Enum list and one device key per entry;
// Rows carries the found names on to the list the user would pick from. TearDown deletes both
// keys, since a tree left behind would show up in the next test. The registry is shared state, so
// these tests must not run side by side on one Wine prefix.
constexpr const wchar_t* kServiceKey = L"SYSTEM\\CurrentControlSet\\Services\\serenum";
constexpr const wchar_t* kDeviceRoot = L"SYSTEM\\CurrentControlSet\\Enum\\VantrelTest";

struct Device {
    std::wstring instance;  // below Enum\VantrelTest
    std::string friendlyName;
};

// Writes the tree for the test and removes it again afterwards.
class SerenumTree : public testing::Test {
  protected:
    // RegDeleteTreeW returns an error when a key does not exist; that is ignored here, because the
    // test without a service key writes nothing.
    void TearDown() override {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, kServiceKey);
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, kDeviceRoot);
    }

    // The count is passed apart from the devices so that a test can claim more entries than it
    // writes. A failed ASSERT leaves only this method, not the test that called it.
    void Write(const std::vector<Device>& devices, DWORD count) {
        HKEY enumKey = nullptr;
        const std::wstring enumPath = std::wstring(kServiceKey) + L"\\Enum";
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, enumPath.c_str(), 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &enumKey, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(enumKey, L"Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count),
                       sizeof count);
        for (std::size_t i = 0; i < devices.size(); ++i) {
            // The value "0" holds "VantrelTest\A", and the same path below Enum is the device's
            // own key, where its FriendlyName lies.
            const std::wstring instance = L"VantrelTest\\" + devices[i].instance;
            SetString(enumKey, std::to_wstring(i), instance);
            HKEY device = nullptr;
            const std::wstring devicePath = L"SYSTEM\\CurrentControlSet\\Enum\\" + instance;
            ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, devicePath.c_str(), 0, nullptr, 0,
                                      KEY_ALL_ACCESS, nullptr, &device, nullptr),
                      ERROR_SUCCESS);
            SetString(device, L"FriendlyName", Widen(devices[i].friendlyName));
            RegCloseKey(device);
        }
        RegCloseKey(enumKey);
    }

    static void SetString(HKEY key, const std::wstring& name, const std::wstring& value) {
        // The size is in bytes and includes the closing null: "A" takes (1 + 1) * 2 = 4.
        RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }

    static std::vector<std::string> Rows() {
        const std::vector<std::string> names = EnumerateSerialPorts();
        return FillPortList(names, PortNumbersFromNames(names));
    }
};

TEST_F(SerenumTree, WithoutTheServiceKeyTheListHoldsCom1ToCom20) {
    EXPECT_TRUE(EnumerateSerialPorts().empty());
    const std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows.front(), "COM1");
    EXPECT_EQ(rows.back(), "COM20");
}

// Discovery keeps the order of the registry values, while the rows go by port number: COM12 is
// found first but lands in rows[11].
TEST_F(SerenumTree, FriendlyNamesTakeTheRowsOfTheirPorts) {
    Write({{L"A", "USB Serial Device (COM12)"}, {L"B", "Communications Port (COM1)"}}, 2);
    EXPECT_EQ(EnumerateSerialPorts(), (std::vector<std::string>{"USB Serial Device (COM12)",
                                                                "Communications Port (COM1)"}));
    const std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows[0], "Communications Port (COM1)");
    EXPECT_EQ(rows[1], "COM2");
    EXPECT_EQ(rows[11], "USB Serial Device (COM12)");
}

TEST_F(SerenumTree, DigitsOutsideThePortNumberDoNotMoveTheRow) {
    // Gluing every digit together would make this port 24.
    Write({{L"A", "Adapter X2 (COM4)"}}, 1);
    const std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows[3], "Adapter X2 (COM4)");
}

TEST_F(SerenumTree, ALongInstancePathDoesNotEndDiscovery) {
    // 200 characters: past half the buffer, which the query is told in full.
    const std::wstring longInstance(200, L'x');
    Write({{longInstance, "Long Path Port (COM3)"}, {L"B", "Next Port (COM5)"}}, 2);
    EXPECT_EQ(EnumerateSerialPorts(),
              (std::vector<std::string>{"Long Path Port (COM3)", "Next Port (COM5)"}));
}

TEST_F(SerenumTree, ACountPastTheValuesStopsAtTheFirstMissingOne) {
    // Only the values "0" and "1" exist, so the lookup of "2" ends the search although Count says
    // 5. COM35 also stretches the list past its usual 20 rows.
    Write({{L"A", "First (COM2)"}, {L"B", "Second (COM35)"}}, 5);
    EXPECT_EQ(EnumerateSerialPorts().size(), 2u);
    const std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 35u);
    EXPECT_EQ(rows[1], "First (COM2)");
    EXPECT_EQ(rows[34], "Second (COM35)");
}

}  // namespace
}  // namespace vantrel::win32
