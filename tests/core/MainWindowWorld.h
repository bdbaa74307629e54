// What a main window's unit test runs on: a recording view, an in-memory profile, tray, devices.
#pragma once

#include <memory>
#include <optional>

#include "FakeSerialDevice.h"
#include "MemoryProfile.h"
#include "RecordingMainView.h"
#include "RecordingNotificationArea.h"
#include "app/CVantrelDlg.h"

namespace vantrel::test {

// The dialog is made late (`dlg.emplace(view, profile, area, serial)`), so that a test can set
// up the profile and the world first.
struct MainWindowWorld {
    RecordingMainView view;
    MemoryProfile profile;
    RecordingNotificationArea area;
    std::shared_ptr<FakeLines> lines = std::make_shared<FakeLines>();
    FakeSerialPlatform serial{lines};
    std::optional<CVantrelDlg> dlg;
};

}  // namespace vantrel::test
