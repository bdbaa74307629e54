// The desktop tests' fixture with a USB HID scale served by FUSE, which the program finds
// through VANTREL_HID_ROOT.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include "FakeHidScaleRun.h"
#include "VantrelDesktop.h"

namespace vantrel::desktoptest {

class HidScaleDesktop : public VantrelDesktop {
  protected:
    void SetUp() override {
        if (access("/dev/fuse", R_OK | W_OK) != 0) GTEST_SKIP() << "no /dev/fuse to serve a scale";
        VantrelDesktop::SetUp();
        setenv("VANTREL_HID_ROOT", scale.root().c_str(), 1);
    }
    void TearDown() override { unsetenv("VANTREL_HID_ROOT"); }

    test::FakeHidScaleRun scale;
};

}  // namespace vantrel::desktoptest
