// Win32SerialDevice: overlapped ReadFile of up to one buffer, ended by the driver's 100 ms read
// interval (or, under the line-end rule, at a line end), and woken by a manual-reset close event
// through WaitForMultipleObjects.
#include "Win32SerialDevice.h"

#include <algorithm>
#include <cstdio>

#include "SystemErrorText.h"
#include "serial/CSerialException.h"

namespace vantrel {
namespace {

constexpr DWORD kQueueSize = 4096;
constexpr DWORD kPurgeAll = PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR;
constexpr DWORD kReadIntervalMs = 100;
constexpr char kXon = 0x11;
constexpr char kXoff = 0x13;

void SetFraming(DCB& dcb, const LineSettings& line) {
    static constexpr BYTE kParity[kParityCount] = {NOPARITY, EVENPARITY, ODDPARITY, MARKPARITY,
                                                   SPACEPARITY};
    dcb.ByteSize = line.dataBits == 7 ? 7 : 8;
    dcb.Parity = kParity[static_cast<int>(line.parity)];
    // A byte with a parity error is kept as it came (no error character) and counted; an
    // error must not stop the reads either.
    dcb.fParity = line.parity != Parity::NoParity ? 1 : 0;
    dcb.fErrorChar = 0;
    dcb.fAbortOnError = 0;
    dcb.StopBits = line.stopBits == 2 ? TWOSTOPBITS : ONESTOPBIT;
}

// Without a choice of the user, DTR and RTS stay as the driver has them, except that an RTS
// handshake left by an earlier opening ends when the flow control is no longer RTS/CTS.
void SetFlowAndModemLines(DCB& dcb, const LineSettings& line) {
    const bool rtsCts = line.flow == FlowControl::RtsCts;
    const bool xonXoff = line.flow == FlowControl::XonXoff;
    dcb.fOutxCtsFlow = rtsCts ? 1 : 0;
    dcb.fOutxDsrFlow = 0;
    dcb.fDsrSensitivity = 0;
    dcb.fOutX = xonXoff ? 1 : 0;
    dcb.fInX = xonXoff ? 1 : 0;
    if (xonXoff) {
        dcb.XonChar = kXon;
        dcb.XoffChar = kXoff;
        dcb.XonLim = kQueueSize / 4;
        dcb.XoffLim = kQueueSize / 4;
    }
    if (rtsCts) {
        dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
    } else if (line.raiseDtrRts || dcb.fRtsControl == RTS_CONTROL_HANDSHAKE) {
        dcb.fRtsControl = RTS_CONTROL_ENABLE;
    }
    if (line.raiseDtrRts) dcb.fDtrControl = DTR_CONTROL_ENABLE;
}

// A read whose total time-out passed: Windows completes it as a read of what came (perhaps
// nothing); Wine completes one that got no byte as a failure with ERROR_TIMEOUT. Both are the
// end of the wait, not of the line.
bool EndedByTimeOut(DWORD error) {
    return error == ERROR_TIMEOUT;
}

}  // namespace

Win32SerialDevice::Win32SerialDevice()
    : closeEvent_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      readEvent_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      writeEvent_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

Win32SerialDevice::~Win32SerialDevice() {
    Close();
    if (closeEvent_ != nullptr) CloseHandle(closeEvent_);
    if (readEvent_ != nullptr) CloseHandle(readEvent_);
    if (writeEvent_ != nullptr) CloseHandle(writeEvent_);
}

std::wstring Win32SerialDevice::DevicePath(int portNumber) {
    wchar_t path[32];
    std::swprintf(path, 32, L"\\\\.\\COM%d", portNumber);
    return path;
}

std::string Win32SerialDevice::PortName() const {
    return "COM" + std::to_string(portNumber_);
}

bool Win32SerialDevice::IsOpen() const {
    std::lock_guard lock(mutex_);
    return handle_ != INVALID_HANDLE_VALUE;
}

void Win32SerialDevice::Fail(const char* step) const {
    const DWORD code = GetLastError();
    ThrowSerialException(code, std::string(step) + " " + PortName(), SystemErrorText(code));
}

bool Win32SerialDevice::Open(int portNumber) {
    std::lock_guard lock(mutex_);
    portNumber_ = portNumber;
    if (closeEvent_ == nullptr || readEvent_ == nullptr || writeEvent_ == nullptr) {
        openFailure_ = "Opening " + PortName() + ": " + SystemErrorText(GetLastError());
        return false;
    }
    const HANDLE h =
        CreateFileW(DevicePath(portNumber).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                    OPEN_EXISTING, FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        openFailure_ = "Opening " + PortName() + ": " + SystemErrorText(GetLastError());
        return false;
    }
    handle_ = h;
    ResetEvent(closeEvent_);
    openFailure_.clear();
    return true;
}

void Win32SerialDevice::Configure(std::uint32_t baudRate, const LineSettings& line) {
    std::lock_guard lock(mutex_);
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(handle_, &dcb)) Fail("Reading the line settings of");
    dcb.BaudRate = baudRate;
    SetFraming(dcb, line);
    SetFlowAndModemLines(dcb, line);
    if (!SetCommState(handle_, &dcb)) Fail("Configuring");
    filter_.Reset(line, false);
}

void Win32SerialDevice::PrepareReceive() {
    std::lock_guard lock(mutex_);
    if (!SetupComm(handle_, kQueueSize, kQueueSize)) Fail("Setting the queues of");
    if (!PurgeComm(handle_, kPurgeAll)) Fail("Purging");
    COMMTIMEOUTS timeouts{};
    if (!GetCommTimeouts(handle_, &timeouts)) Fail("Reading the time-outs of");
    // Only the gap between bytes ends a read: one burst of the scale becomes one chunk.
    timeouts.ReadIntervalTimeout = kReadIntervalMs;
    if (!SetCommTimeouts(handle_, &timeouts)) Fail("Setting the time-outs of");
    silenceTimeouts_ = timeouts;
    timeouts_ = Timeouts::Silence;
}

void Win32SerialDevice::FinishPendingRead() {
    if (!readPending_) return;
    (void)CancelIoEx(handle_, &readOverlapped_);
    DWORD ignored = 0;
    // The driver may still write into the caller's buffer until the cancelled read completes.
    (void)GetOverlappedResult(handle_, &readOverlapped_, &ignored, TRUE);
    readPending_ = false;
}

void Win32SerialDevice::FinishPendingWrite() {
    if (!writePending_) return;
    (void)CancelIoEx(handle_, &writeOverlapped_);
    DWORD ignored = 0;
    (void)GetOverlappedResult(handle_, &writeOverlapped_, &ignored, TRUE);
    writePending_ = false;
}

ReadResult Win32SerialDevice::ReadChunk(std::uint8_t* buffer, std::uint32_t capacity) {
    const bool lines = chunkAtLineEnd_;
    chunker_.SetEnabled(lines);
    if (lines) return ReadUpToLineEnd(buffer, capacity);
    if (DWORD error = 0; !UseTimeouts(Timeouts::Silence, error)) {
        return {ReadResult::Failed, 0, error};
    }
    // Held bytes from before the rule was switched off come out first, as a chunk of their own.
    const std::uint32_t held = chunker_.TakeHeld(buffer, capacity);
    if (held != 0) return {ReadResult::Data, held, 0};
    return ReadOnce(buffer, capacity, false);
}

ReadResult Win32SerialDevice::ReadUpToLineEnd(std::uint8_t* buffer, std::uint32_t capacity) {
    std::uint32_t count = chunker_.TakeHeld(buffer, capacity);
    for (;;) {
        if (count != 0) {
            if (const std::uint32_t line = chunker_.CutAtLineEnd(buffer, count); line != 0) {
                return {ReadResult::Data, line, 0};
            }
            if (count == capacity) return {ReadResult::Data, count, 0};
        }
        // Before the first byte the read waits as long as it takes; inside a chunk, for 100 ms.
        DWORD error = 0;
        if (!UseTimeouts(count == 0 ? Timeouts::FirstByte : Timeouts::NextByte, error)) {
            return {ReadResult::Failed, 0, error};
        }
        // What has arrived is taken at once; with nothing there, the read ends at the next byte.
        const std::uint32_t wanted = std::clamp<std::uint32_t>(QueuedBytes(), 1, capacity - count);
        const ReadResult r = ReadOnce(buffer + count, wanted, true);
        if (r.kind != ReadResult::Data) return r;
        // 100 ms without a byte ends the chunk, as without the rule.
        if (r.count == 0 && count != 0) return {ReadResult::Data, count, 0};
        count += r.count;
    }
}

std::uint32_t Win32SerialDevice::QueuedBytes() {
    std::lock_guard lock(mutex_);
    if (handle_ == INVALID_HANDLE_VALUE) return 0;
    DWORD errors = 0;
    COMSTAT status{};
    if (!ClearCommError(handle_, &errors, &status)) return 0;
    NoteLineErrors(errors);
    return status.cbInQue;
}

bool Win32SerialDevice::UseTimeouts(Timeouts wanted, DWORD& error) {
    if (wanted == timeouts_) return true;
    std::lock_guard lock(mutex_);
    if (handle_ == INVALID_HANDLE_VALUE) return true;  // the read that follows says Woken
    COMMTIMEOUTS timeouts = silenceTimeouts_;
    if (wanted != Timeouts::Silence) {
        // Reads of exactly what is wanted: no interval; a total limit only between bytes.
        timeouts.ReadIntervalTimeout = 0;
        timeouts.ReadTotalTimeoutMultiplier = 0;
        timeouts.ReadTotalTimeoutConstant = wanted == Timeouts::NextByte ? kReadIntervalMs : 0;
    }
    if (!SetCommTimeouts(handle_, &timeouts)) {
        error = GetLastError();
        return false;
    }
    timeouts_ = wanted;
    return true;
}

WriteResult Win32SerialDevice::Write(const std::uint8_t* bytes, std::uint32_t count) {
    {
        std::lock_guard lock(mutex_);
        if (handle_ == INVALID_HANDLE_VALUE) return {WriteResult::Woken, 0};
        if (WaitForSingleObject(closeEvent_, 0) == WAIT_OBJECT_0) return {WriteResult::Woken, 0};
        writeOverlapped_ = OVERLAPPED{};
        writeOverlapped_.hEvent = writeEvent_;
        ResetEvent(writeEvent_);
        DWORD n = 0;
        if (WriteFile(handle_, bytes, count, &n, &writeOverlapped_)) {
            return n == count ? WriteResult{WriteResult::Written, 0}
                              : WriteResult{WriteResult::Failed, ERROR_WRITE_FAULT};
        }
        const DWORD error = GetLastError();
        if (error != ERROR_IO_PENDING) return {WriteResult::Failed, error};
        writePending_ = true;
    }
    const HANDLE waits[2] = {closeEvent_, writeEvent_};
    const DWORD woke = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    std::lock_guard lock(mutex_);
    if (!writePending_) return {WriteResult::Woken, 0};  // Close finished it
    if (woke != WAIT_OBJECT_0 + 1) {
        const DWORD error = woke == WAIT_FAILED ? GetLastError() : 0;
        FinishPendingWrite();
        if (error != 0) return {WriteResult::Failed, error};
        return {WriteResult::Woken, 0};
    }
    DWORD n = 0;
    const BOOL done = GetOverlappedResult(handle_, &writeOverlapped_, &n, TRUE);
    writePending_ = false;
    if (!done) return {WriteResult::Failed, GetLastError()};
    if (n != count) return {WriteResult::Failed, ERROR_WRITE_FAULT};
    return {WriteResult::Written, 0};
}

ReadResult Win32SerialDevice::ReadOnce(std::uint8_t* buffer, std::uint32_t capacity,
                                       bool emptyEnds) {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (handle_ == INVALID_HANDLE_VALUE) return {ReadResult::Woken, 0, 0};
            if (WaitForSingleObject(closeEvent_, 0) == WAIT_OBJECT_0)
                return {ReadResult::Woken, 0, 0};
            readOverlapped_ = OVERLAPPED{};
            readOverlapped_.hEvent = readEvent_;
            ResetEvent(readEvent_);
            DWORD n = 0;
            const BOOL done = ReadFile(handle_, buffer, capacity, &n, &readOverlapped_);
            const DWORD error = done ? 0 : GetLastError();
            if (done || EndedByTimeOut(error)) {
                if (n > 0 || emptyEnds) return Delivered(buffer, n);
                continue;  // an empty completion is no chunk; ask again
            }
            if (error != ERROR_IO_PENDING) return {ReadResult::Failed, 0, error};
            readPending_ = true;
        }
        for (;;) {
            const HANDLE waits[2] = {closeEvent_, readEvent_};
            const DWORD woke = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
            std::lock_guard lock(mutex_);
            if (woke != WAIT_OBJECT_0 + 1 || handle_ == INVALID_HANDLE_VALUE) {
                const DWORD error = woke == WAIT_FAILED ? GetLastError() : 0;
                if (handle_ != INVALID_HANDLE_VALUE) FinishPendingRead();
                if (error != 0) return {ReadResult::Failed, 0, error};
                return {ReadResult::Woken, 0, 0};
            }
            DWORD n = 0;
            if (!GetOverlappedResult(handle_, &readOverlapped_, &n, FALSE)) {
                const DWORD error = GetLastError();
                // Not expected once the event is set; never issue a second read over this one.
                if (error == ERROR_IO_INCOMPLETE) {
                    ResetEvent(readEvent_);
                    continue;
                }
                readPending_ = false;
                if (!EndedByTimeOut(error)) return {ReadResult::Failed, 0, error};
            }
            readPending_ = false;
            if (n > 0 || emptyEnds) return Delivered(buffer, n);
            break;  // an empty completion is no chunk; read again
        }
    }
}

ReadResult Win32SerialDevice::Delivered(std::uint8_t* buffer, DWORD n) {
    DWORD errors = 0;
    COMSTAT status{};
    if (ClearCommError(handle_, &errors, &status)) NoteLineErrors(errors);
    return {ReadResult::Data, filter_.Filter(buffer, n), 0};
}

// The driver flags errors, it does not count them: a read that brought any is one error.
void Win32SerialDevice::NoteLineErrors(DWORD errors) {
    if ((errors & (CE_RXPARITY | CE_FRAME)) != 0) filter_.AddErrors(1);
}

void Win32SerialDevice::Wake() {
    if (closeEvent_ != nullptr) SetEvent(closeEvent_);
}

void Win32SerialDevice::Close() {
    Wake();
    std::lock_guard lock(mutex_);
    if (handle_ == INVALID_HANDLE_VALUE) return;
    FinishPendingRead();
    FinishPendingWrite();
    CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
}

}  // namespace vantrel
