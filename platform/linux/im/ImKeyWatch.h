// Sees the keys that applications hand an input method, and the input method's answers.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace vantrel {

class DbusConnection;

// An application served by an input method passes each key event it gets from the X server to
// the input method over a bus and acts on the key once the answer is back. Counting the answers
// on that bus tells when the application has taken a key, whatever the load on the machine.
class ImKeyWatch {
  public:
    // Listens on the bus at `address` (the session bus for Fcitx 5, IBus's own bus).
    explicit ImKeyWatch(const std::string& address);
    ~ImKeyWatch();
    ImKeyWatch(const ImKeyWatch&) = delete;
    ImKeyWatch& operator=(const ImKeyWatch&) = delete;

    bool Listening() const;
    // Listens from the moment this returns until Stop(): between readings the keys the user
    // types are none of the program's business, and unread they would pile up.
    void Start();
    void Stop();
    const std::string& address() const { return address_; }
    // Answers that come another way than the bus (an input method serving XIM in its own
    // process): `descriptor` becomes readable when there may be some, `take` counts the new ones.
    void AlsoCount(int descriptor, std::function<std::uint64_t()> take);

    // Which key events a count takes in: all, or all but the modifiers' own (Shift, AltGr...).
    enum class Counted { AllKeys, ModifiersApart };
    // A key call seen: a press or a release, and whether of a modifier.
    struct Call {
        bool press;
        bool modifier;
    };

    // Takes what has come so far; returns the count of answered key events since the start.
    std::uint64_t Answered(Counted counted = Counted::AllKeys);
    // Takes what has come so far; returns the count of key events handed over and not answered.
    std::uint64_t Unanswered(Counted counted = Counted::AllKeys);
    // Waits until `count` key events have been answered, or until `deadline`; false then.
    bool WaitForAnswered(std::uint64_t count, std::chrono::steady_clock::time_point deadline,
                         Counted counted = Counted::AllKeys);
    // The count of other calls the applications made to the input method since the answer to the
    // last press they handed it (IBus: SetCursorLocation once the entry has taken a character): a
    // sign that an application has acted on an answer, not just received it.
    std::uint64_t FollowUps();
    bool WaitForFollowUps(std::uint64_t count, std::chrono::steady_clock::time_point deadline);

  private:
    void Take(int timeoutMs);
    void WaitForEither(int timeoutMs);
    bool WaitFor(const std::uint64_t& counter, std::uint64_t count,
                 std::chrono::steady_clock::time_point deadline);

    std::string address_;
    std::unique_ptr<DbusConnection> bus_;
    void TakeAnswer(const char* destination, std::uint32_t serial);

    // The calls not answered yet, by (sender, serial).
    std::map<std::pair<std::string, std::uint32_t>, Call> pending_;
    std::set<std::string> keySenders_;
    std::uint64_t answered_ = 0;
    std::uint64_t answeredKeys_ = 0;  // of them, those not of a modifier
    std::uint64_t followUps_ = 0;
    int otherDescriptor_ = -1;
    std::function<std::uint64_t()> takeOther_;
};

}  // namespace vantrel
