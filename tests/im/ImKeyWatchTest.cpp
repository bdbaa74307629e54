// What the key watch counts on a bus of the test's own: every key event an application hands the
// input method, or those of modifiers apart, which a desktop handed key symbols adds by itself
// where its layout needs them.
#include <dbus/dbus.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "DbusConnection.h"
#include "ImKeyWatch.h"

namespace vantrel {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint32_t kReleaseBit = 1u << 30;

// dbus-daemon --session on a socket of its own, ended with the object.
class PrivateBus {
  public:
    PrivateBus() {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address=1",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        char line[512] = {};
        FILE* printed = fdopen(out[0], "r");
        if (printed != nullptr && std::fgets(line, sizeof line, printed) != nullptr) {
            address_ = line;
            while (!address_.empty() && address_.back() == '\n') address_.pop_back();
        }
        if (printed != nullptr) std::fclose(printed);
    }
    ~PrivateBus() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const std::string& address() const { return address_; }

  private:
    pid_t pid_ = -1;
    std::string address_;
};

struct Key {
    std::uint32_t keysym;
    bool press;
};

struct CountCase {
    const char* name;
    std::vector<Key> keys;  // as the application hands them over, in order
    std::uint64_t modifiersApart;
};

void PrintTo(const CountCase& c, std::ostream* out) {
    *out << c.name;
}

class ImKeyWatchCount : public ::testing::TestWithParam<CountCase> {
  protected:
    // The application's calls, as IBus's input contexts take them, to the input context.
    void HandOver(const std::vector<Key>& keys) {
        const char* context = dbus_bus_get_unique_name(inputContext.get());
        for (const Key& key : keys) {
            DBusMessage* call = dbus_message_new_method_call(
                context, "/org/freedesktop/IBus/InputContext_1",
                "org.freedesktop.IBus.InputContext", "ProcessKeyEvent");
            const dbus_uint32_t keysym = key.keysym, keycode = 0;
            const dbus_uint32_t state = key.press ? 0 : kReleaseBit;
            dbus_message_append_args(call, DBUS_TYPE_UINT32, &keysym, DBUS_TYPE_UINT32, &keycode,
                                     DBUS_TYPE_UINT32, &state, DBUS_TYPE_INVALID);
            dbus_connection_send(application.get(), call, nullptr);
            dbus_message_unref(call);
        }
        dbus_connection_flush(application.get());
    }

    // The input method's answers, once it has all `count` calls.
    void AnswerAll(std::size_t count) {
        std::vector<DBusMessage*> calls;
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (calls.size() < count && Clock::now() < deadline) {
            dbus_connection_read_write(inputContext.get(), 100);
            while (DBusMessage* message = dbus_connection_pop_message(inputContext.get())) {
                if (dbus_message_is_method_call(message, "org.freedesktop.IBus.InputContext",
                                                "ProcessKeyEvent")) {
                    calls.push_back(message);
                } else {
                    dbus_message_unref(message);
                }
            }
        }
        ASSERT_EQ(calls.size(), count);
        for (DBusMessage* call : calls) {
            DBusMessage* reply = dbus_message_new_method_return(call);
            const dbus_bool_t handled = FALSE;
            dbus_message_append_args(reply, DBUS_TYPE_BOOLEAN, &handled, DBUS_TYPE_INVALID);
            dbus_connection_send(inputContext.get(), reply, nullptr);
            dbus_message_unref(reply);
            dbus_message_unref(call);
        }
        dbus_connection_flush(inputContext.get());
    }

    PrivateBus bus;
    DbusConnection application{bus.address()};
    DbusConnection inputContext{bus.address()};
};

TEST_P(ImKeyWatchCount, CountsModifiersApartWhereAsked) {
    const CountCase& c = GetParam();
    ASSERT_TRUE(application.Connected()) << "no dbus-daemon";
    ImKeyWatch watch(bus.address());
    ASSERT_TRUE(watch.Listening());
    watch.Start();
    HandOver(c.keys);
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (watch.Unanswered() < c.keys.size() && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(watch.Unanswered(), c.keys.size());
    EXPECT_EQ(watch.Unanswered(ImKeyWatch::Counted::ModifiersApart), c.modifiersApart);
    AnswerAll(c.keys.size());
    EXPECT_TRUE(watch.WaitForAnswered(c.keys.size(), Clock::now() + std::chrono::seconds(5)));
    EXPECT_EQ(watch.Answered(ImKeyWatch::Counted::ModifiersApart), c.modifiersApart);
    EXPECT_EQ(watch.Unanswered(ImKeyWatch::Counted::ModifiersApart), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ImKeyWatchCount,
    ::testing::Values(
        // A US layout's `1`: no modifier.
        CountCase{"DigitUnshifted", {{0x31, true}, {0x31, false}}, 2},
        // A French layout's `1`, the desktop's own Shift around it.
        CountCase{
            "DigitWithShift", {{0xffe1, true}, {0x31, true}, {0x31, false}, {0xffe1, false}}, 2},
        // A German layout's `@`: AltGr (ISO_Level3_Shift).
        CountCase{"AtWithAltGr", {{0xfe03, true}, {0x40, true}, {0x40, false}, {0xfe03, false}}, 2},
        // Shift on its right, then Control: modifiers alone, nothing else.
        CountCase{"ModifiersOnly",
                  {{0xffe2, true}, {0xffe2, false}, {0xffe3, true}, {0xffe3, false}},
                  0}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel
