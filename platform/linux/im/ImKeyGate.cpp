// ImKeyGate: keys go out one by one against the count of the input method's answers.
#include "ImKeyGate.h"

#include <chrono>
#include <thread>

#include "ImKeyWatch.h"

namespace vantrel {
namespace {
// An answer takes well under a millisecond on an idle machine; a window that does not pass its
// keys to the input method (xterm, an application started before it) never gives one. On a
// loaded machine (two cores, builds beside it) Firefox passed keys to Fcitx 5 200 to 500 ms
// after they were sent: with a bound of 150 ms the keys it was still to pass were counted as
// kept from the input method, the next went out unwaited and reached it after the way back
// to pinyin, which converted them and took the reading's Enter.
constexpr auto kAnswerBound = std::chrono::milliseconds(1000);
// Until a batch's first answer the wait is longer still: the verdict that a window never
// passes its keys on holds for good, and with a bound of 150 ms every reading of a run was lost.
constexpr auto kFirstAnswerBound = std::chrono::milliseconds(2000);
// The window's call after it has taken a character comes about a millisecond after the answer;
// a window that makes none is known after two characters.
constexpr auto kFollowUpBound = std::chrono::milliseconds(20);
constexpr int kFollowUpsMissedForGood = 2;
// Firefox with IBus, each key event sent once the one before was answered, nine copies running
// side by side: 3 of 192 readings lost a repeated key with no pause, none with this one (with
// the events of a character sent together: one in 128 with 4 ms, none in 192 with 8 ms). With
// Fcitx 5 none of 96 was lost without a pause, but one was in a later run beside the other test
// suites (Chinese input, `+00011.00` arrived as `+0011.00`): the pause holds for both.
constexpr auto kRepeatedPressPause = std::chrono::milliseconds(8);
}  // namespace

ImKeyGate::ImKeyGate(const std::string& display) : switch_(display) {}

ImKeyGate::~ImKeyGate() = default;

bool ImKeyGate::Begin(const std::function<unsigned long()>& focusWindow) {
    reading_ = switch_.Begin();
    active_ = false;
    if (reading_.kind == InputMethodKind::Absent) return false;
    const unsigned long focus = focusWindow();
    if (unserved_.count(focus) != 0) return false;
    if (watch_ == nullptr || watch_->address() != reading_.keyBusAddress || !watch_->Listening()) {
        watch_ = std::make_unique<ImKeyWatch>(reading_.keyBusAddress);
    }
    if (!watch_->Listening()) return false;
    watch_->Start();
    watching_ = true;
    focus_ = focus;
    base_ = watch_->Answered();
    missed_ = 0;
    seenAnswer_ = false;
    active_ = true;
    return true;
}

void ImKeyGate::End() {
    switch_.End();
    if (watching_) watch_->Stop();
    watching_ = false;
    active_ = false;
}

void ImKeyGate::AfterSent(std::uint64_t sent) {
    if (!active_) return;
    const std::uint64_t wanted = base_ + sent - missed_;
    const auto bound = seenAnswer_ ? kAnswerBound : kFirstAnswerBound;
    const bool answered = watch_->WaitForAnswered(wanted, std::chrono::steady_clock::now() + bound);
    const std::uint64_t now = watch_->Answered();
    seenAnswer_ |= now > base_;
    if (answered) return;
    if (!seenAnswer_) {
        // Not one key of this batch reached the input method: the window takes its keys
        // directly.
        unserved_.insert(focus_);
        active_ = false;
        return;
    }
    missed_ = base_ + sent - now;  // keys the window kept from the input method
}

void ImKeyGate::AfterCharacter() {
    if (active_ && withoutFollowUps_.count(focus_) == 0) {
        const auto deadline = std::chrono::steady_clock::now() + kFollowUpBound;
        if (watch_->WaitForFollowUps(1, deadline)) {
            followUpSeen_ = true;
        } else if (!followUpSeen_ && ++followUpsMissed_ >= kFollowUpsMissedForGood) {
            withoutFollowUps_.insert(focus_);
        }
    }
}

bool ImKeyGate::WaitsForEachKeyEvent() const {
    return active_ && withoutFollowUps_.count(focus_) != 0;
}

void ImKeyGate::BeforeRepeatedPress() {
    if (WaitsForEachKeyEvent()) {
        std::this_thread::sleep_for(kRepeatedPressPause);
    }
}

}  // namespace vantrel
