// Port discovery against a made-up sysfs and /proc: which devices count and what they are called.
#include <gtest/gtest.h>

#include <fstream>

#include "LinuxPortDiscovery.h"

namespace vantrel {
namespace {

class Discovery : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/vantrel-sys-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        std::filesystem::create_directories(root_ / "dev");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    void Put(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories((root_ / file).parent_path());
        std::ofstream(root_ / file) << text;
    }
    // A device node stand-in: only its existence and name count.
    std::filesystem::path Device(const std::string& name) {
        Put("dev/" + name, "");
        return root_ / "dev" / name;
    }
    std::string Describe(const std::string& tty) {
        return DescribeSerialDevice(Device(tty), root_ / "sys", root_ / "proc");
    }
    // A USB device with an interface below it and the tty below that, as sysfs lays them out.
    void UsbTty(const std::string& tty, const std::string& maker, const std::string& product) {
        const std::filesystem::path usb = "sys/devices/usb1/1-1";
        if (!maker.empty()) Put(usb / "manufacturer", maker + "\n");
        Put(usb / "product", product + "\n");
        std::filesystem::create_directories(root_ / usb / "1-1:1.0" / tty);
        std::filesystem::create_directories(root_ / "sys/class/tty" / tty);
        std::filesystem::create_directory_symlink(root_ / usb / "1-1:1.0",
                                                  root_ / "sys/class/tty" / tty / "device");
    }

    std::filesystem::path root_;
};

TEST_F(Discovery, OnBoardUartCountsOnlyWhenFitted) {
    Put("sys/class/tty/ttyS0/type", "4\n");
    Put("sys/class/tty/ttyS1/type", "0\n");
    EXPECT_EQ(Describe("ttyS0"), "Communications Port");
    EXPECT_EQ(Describe("ttyS1"), "");
    // Without sysfs type files the kernel's serial driver table decides.
    Put("proc/tty/driver/serial",
        "serinfo:1.0 driver revision:\n2: uart:16550A port:000003E8 irq:4\n"
        "3: uart:unknown port:000002E8 irq:3\n");
    EXPECT_EQ(Describe("ttyS2"), "Communications Port");
    EXPECT_EQ(Describe("ttyS3"), "");
    EXPECT_EQ(Describe("ttyS4"), "");  // in neither list
}

TEST_F(Discovery, UsbAdapterShowsMakerAndProduct) {
    UsbTty("ttyUSB0", "FTDI", "FT232R USB UART");
    EXPECT_EQ(Describe("ttyUSB0"), "FTDI FT232R USB UART");
    EXPECT_EQ(Describe("ttyACM0"), "USB Serial Device");  // no sysfs entry to ask
    EXPECT_EQ(DescribeSerialDevice(root_ / "dev" / "missing", root_ / "sys", root_ / "proc"), "");
}

TEST_F(Discovery, LinkedPortsComeInPortNumberOrderWithTheirComNumber) {
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    const auto links = root_ / "config" / "MarloVantrel" / "ports";
    std::filesystem::create_directories(links);
    UsbTty("ttyUSB7", "", "CP2102 Bridge");
    std::filesystem::create_symlink(Device("ttyUSB7"), links / "com12");
    std::filesystem::create_symlink(Device("ttyS9"), links / "com2");  // UART not fitted
    std::filesystem::create_symlink(root_ / "dev" / "gone", links / "com5");
    Put("sys/class/tty/ttyS8/type", "4\n");
    std::filesystem::create_symlink(Device("ttyS8"), links / "com7");
    const auto names = EnumerateLinuxSerialPorts(root_ / "sys", root_ / "proc");
    // The machine's own /dev/ttyS*, USB and ACM devices may add rows between them.
    std::vector<std::string> linked;
    for (const auto& n : names) {
        if (n.find("(COM7)") != std::string::npos || n.find("(COM12)") != std::string::npos ||
            n.find("(COM2)") != std::string::npos || n.find("(COM5)") != std::string::npos) {
            linked.push_back(n);
        }
    }
    EXPECT_EQ(linked,
              (std::vector<std::string>{"Communications Port (COM7)", "CP2102 Bridge (COM12)"}));
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace vantrel
