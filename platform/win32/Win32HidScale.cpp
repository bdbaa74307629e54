// CreateFile with FILE_FLAG_OVERLAPPED, capabilities from the preparsed data, and ReadFile
// that waits on the read and the wake together; a read given up is cancelled and awaited so
// the driver never writes into a buffer that is gone.
#include "Win32HidScale.h"

#include "SystemErrorText.h"
#include "Win32HidApi.h"
#include "hid/HidScaleDescriptor.h"

namespace vantrel {

Win32HidScale::Win32HidScale()
    : readDone_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      wake_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

Win32HidScale::~Win32HidScale() {
    Close();
    if (readDone_ != nullptr) CloseHandle(readDone_);
    if (wake_ != nullptr) CloseHandle(wake_);
}

bool Win32HidScale::Fail(const std::string& what) {
    const DWORD error = GetLastError();
    openFailure_ = what + (error != 0 ? ": " + SystemErrorText(error) : std::string());
    Close();
    return false;
}

bool Win32HidScale::Open(const std::wstring& path, const std::string& name) {
    Close();
    name_ = name;
    openFailure_.clear();
    ResetEvent(wake_);
    // Written to as well: zeroing the scale is an output report; a device that refuses writers
    // is still read.
    for (const DWORD access : {GENERIC_READ | GENERIC_WRITE, DWORD{GENERIC_READ}}) {
        device_ = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
        if (device_ != INVALID_HANDLE_VALUE || GetLastError() != ERROR_ACCESS_DENIED) break;
    }
    if (device_ == INVALID_HANDLE_VALUE) return Fail("cannot open the HID scale " + name_);
    PHIDP_PREPARSED_DATA preparsed = nullptr;
    if (!HidD_GetPreparsedData(device_, &preparsed)) {
        return Fail("cannot read the capabilities of the HID scale " + name_);
    }
    HIDP_CAPS caps{};
    const bool read = HidP_GetCaps(preparsed, &caps) == HIDP_STATUS_SUCCESS;
    HidD_FreePreparsedData(preparsed);
    if (!read || caps.UsagePage != kHidScaleUsagePage || caps.Usage != kHidScaleUsage ||
        caps.InputReportByteLength == 0) {
        SetLastError(0);
        return Fail("the HID device " + name_ +
                    " is not a scale (its top collection is not "
                    "Scales, usage page 0x8D)");
    }
    report_.assign(caps.InputReportByteLength, 0);
    outputLength_ = caps.OutputReportByteLength;
    return true;
}

HidReadResult Win32HidScale::Read(std::uint8_t* buffer, std::size_t capacity) {
    if (device_ == INVALID_HANDLE_VALUE) return {HidReadResult::Failed, 0, ERROR_INVALID_HANDLE};
    if (WaitForSingleObject(wake_, 0) == WAIT_OBJECT_0) return {};
    overlapped_ = OVERLAPPED{};
    overlapped_.hEvent = readDone_;
    ResetEvent(readDone_);
    if (!ReadFile(device_, report_.data(), static_cast<DWORD>(report_.size()), nullptr,
                  &overlapped_) &&
        GetLastError() != ERROR_IO_PENDING) {
        return {HidReadResult::Failed, 0, GetLastError()};
    }
    const HANDLE waits[2] = {readDone_, wake_};
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
        CancelIoEx(device_, &overlapped_);
        DWORD ignored = 0;
        GetOverlappedResult(device_, &overlapped_, &ignored, TRUE);
        return {};
    }
    return FinishRead(buffer, capacity);
}

HidReadResult Win32HidScale::FinishRead(std::uint8_t* buffer, std::size_t capacity) {
    DWORD count = 0;
    if (!GetOverlappedResult(device_, &overlapped_, &count, FALSE)) {
        return {HidReadResult::Failed, 0, GetLastError()};
    }
    if (count == 0) return {HidReadResult::Failed, 0, ERROR_DEVICE_NOT_CONNECTED};
    const std::size_t size = count < capacity ? count : capacity;
    CopyMemory(buffer, report_.data(), size);
    return {HidReadResult::Report, size, 0};
}

void Win32HidScale::Wake() {
    SetEvent(wake_);
}

bool Win32HidScale::WriteReport(const std::uint8_t* report, std::size_t size) {
    if (device_ == INVALID_HANDLE_VALUE || size == 0 || size > outputLength_) return false;
    std::vector<std::uint8_t> padded(report, report + size);
    padded.resize(outputLength_, 0);
    return HidD_SetOutputReport(device_, padded.data(), static_cast<ULONG>(padded.size())) != FALSE;
}

void Win32HidScale::Close() {
    if (device_ != INVALID_HANDLE_VALUE) CloseHandle(device_);
    device_ = INVALID_HANDLE_VALUE;
}

}  // namespace vantrel
