// SetupDi over the HID interface class; each device is opened without access rights, which
// is enough to read its attributes, strings and capabilities while another program reads it.
#include "Win32HidDiscovery.h"

#include <optional>

#include "Utf8.h"
#include "Win32HidApi.h"
#include "hid/HidScaleDescriptor.h"

namespace vantrel {
namespace {

// The device's string as the HID class driver gives it (at most 126 characters and the end).
template <typename Getter>
std::wstring DeviceString(HANDLE device, Getter getter) {
    wchar_t text[127] = {};
    if (!getter(device, text, sizeof text - sizeof text[0])) return L"";
    return text;
}

std::optional<Win32HidScaleEntry> AskDevice(const std::wstring& path) {
    const HANDLE device = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    if (device == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<Win32HidScaleEntry> entry;
    PHIDP_PREPARSED_DATA preparsed = nullptr;
    HIDP_CAPS caps{};
    HIDD_ATTRIBUTES attributes{};
    attributes.Size = sizeof attributes;
    if (HidD_GetAttributes(device, &attributes) && HidD_GetPreparsedData(device, &preparsed)) {
        const bool scale = HidP_GetCaps(preparsed, &caps) == HIDP_STATUS_SUCCESS &&
                           caps.UsagePage == kHidScaleUsagePage && caps.Usage == kHidScaleUsage;
        HidD_FreePreparsedData(preparsed);
        if (scale) {
            entry.emplace();
            entry->devicePath = path;
            entry->vendor = attributes.VendorID;
            entry->product = attributes.ProductID;
            const std::wstring maker = DeviceString(device, HidD_GetManufacturerString);
            const std::wstring product = DeviceString(device, HidD_GetProductString);
            entry->name =
                Narrow(maker.empty() || product.empty() ? maker + product : maker + L" " + product);
            entry->serial = Narrow(DeviceString(device, HidD_GetSerialNumberString));
        }
    }
    CloseHandle(device);
    return entry;
}

// The path of interface `index` of `set`; empty past the last one.
bool InterfacePath(HDEVINFO set, const GUID& hidClass, DWORD index, std::wstring& path) {
    SP_DEVICE_INTERFACE_DATA interface {};
    interface.cbSize = sizeof interface;
    if (!SetupDiEnumDeviceInterfaces(set, nullptr, &hidClass, index, &interface)) return false;
    DWORD size = 0;
    SetupDiGetDeviceInterfaceDetailW(set, &interface, nullptr, 0, &size, nullptr);
    std::vector<std::uint8_t> buffer(size + sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W));
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
    detail->cbSize = sizeof *detail;
    path.clear();
    if (SetupDiGetDeviceInterfaceDetailW(set, &interface, detail, size, nullptr, nullptr)) {
        path = detail->DevicePath;
    }
    return true;
}

}  // namespace

std::vector<Win32HidScaleEntry> ListWin32HidScales() {
    GUID hidClass;
    HidD_GetHidGuid(&hidClass);
    std::vector<Win32HidScaleEntry> scales;
    const HDEVINFO set =
        SetupDiGetClassDevsW(&hidClass, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE) return scales;
    std::wstring path;
    for (DWORD index = 0; InterfacePath(set, hidClass, index, path); ++index) {
        if (path.empty()) continue;
        if (auto scale = AskDevice(path)) scales.push_back(std::move(*scale));
    }
    SetupDiDestroyDeviceInfoList(set);
    return scales;
}

}  // namespace vantrel
