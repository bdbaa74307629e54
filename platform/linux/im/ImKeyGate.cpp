// ImKeyGate: keys go out one by one against the count of the input method's answers.
#include "ImKeyGate.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "ImKeyWatch.h"
#include "ImTrace.h"

namespace vantrel {
namespace {
// An answer takes well under a millisecond on an idle machine; a window that does not pass its
// keys to the input method (xterm, an application started before it) never gives one. On a
// loaded machine (two cores, builds beside it) Firefox passed keys to Fcitx 5 200 to 500 ms
// after they were sent: with a bound of 150 ms the keys it was still to pass were counted as
// kept from the input method, the next went out unwaited and reached it after the way back
// to pinyin, which converted them and took the reading's Enter.
constexpr auto kAnswerBound = std::chrono::milliseconds(1000);
// Until a batch's first answer the wait is longer still: with a bound of 150 ms a window that read
// its first keys late was taken for one that never passes them on, and every reading was lost.
constexpr auto kFirstAnswerBound = std::chrono::milliseconds(2000);
// The window's call after it has taken a character comes about a millisecond after the answer on
// an idle machine, but tens of milliseconds late on a busy one, also for a window's first
// characters; a window that makes none is known after two characters, once.
constexpr auto kFirstFollowUpBound = std::chrono::milliseconds(150);
// Once a window has made that call, the answer alone does not say it has taken the character:
// GTK 4 with IBus, eight copies of its tests side by side, made it more than 20 ms after the
// answer 78 times, and in 14 of 48 runs the character typed after such a wait overtook the one
// before it (`ST,GS` arriving as `S,TGS`, its key log in order). So the wait ends by time only for
// a window that has stopped answering.
constexpr auto kStalledBound = std::chrono::seconds(2);
constexpr int kFollowUpsMissedForGood = 2;
// Two readings in a row, not one, whose keys the window did not hand over: a window that does, but
// read the first keys late on a busy machine, would have none of its keys waited for.
constexpr int kUnansweredBatchesForGood = 2;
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
    // IBus's XIM bridge hands the keys on over the bus, which counts them already.
    XimAnswers xim;
    if (reading_.kind == InputMethodKind::Fcitx5 && findXimAnswers_) xim = findXimAnswers_();
    watch_->AlsoCount(xim.descriptor, xim.descriptor >= 0 ? std::move(xim.take) : nullptr);
    stopXimAnswers_ = std::move(xim.stop);
    watch_->Start();
    watching_ = true;
    focus_ = focus;
    base_ = watch_->Answered();
    baseKeys_ = watch_->Answered(ImKeyWatch::Counted::ModifiersApart);
    missed_ = 0;
    seenAnswer_ = false;
    active_ = true;
    ImTrace::Line("gate: begin, window 0x%lx, %llu answered so far", focus,
                  static_cast<unsigned long long>(base_));
    return true;
}

void ImKeyGate::End() {
    switch_.End();
    if (watching_) watch_->Stop();
    if (stopXimAnswers_) stopXimAnswers_();
    stopXimAnswers_ = nullptr;
    watching_ = false;
    active_ = false;
}

void ImKeyGate::AfterSent(std::uint64_t sent) {
    AwaitAnswers(sent, ImKeyWatch::Counted::AllKeys);
}

// The portal's desktop presses a Shift or AltGr of its own where its layout needs one for the
// symbol, which the sink cannot foresee: a French layout's digits need Shift where a US layout's
// do not. Counted with them as on a US layout, GNOME Shell's answers ran ahead of the count, keys
// went out unwaited, and a digit reached the entry after its Shift had been let go (`1` as `&`).
void ImKeyGate::AfterKeysymsSent(std::uint64_t sent) {
    AwaitAnswers(sent, ImKeyWatch::Counted::ModifiersApart);
}

void ImKeyGate::AwaitAnswers(std::uint64_t sent, ImKeyWatch::Counted counted) {
    if (!active_) return;
    counted_ = counted;
    const std::uint64_t base = counted == ImKeyWatch::Counted::AllKeys ? base_ : baseKeys_;
    const std::uint64_t wanted = base + sent - missed_;
    const auto start = std::chrono::steady_clock::now();
    const auto bound = seenAnswer_ ? kAnswerBound : kFirstAnswerBound;
    bool answered = watch_->WaitForAnswered(wanted, start + bound, counted);
    if (!answered) answered = WaitForLateAnswers(wanted, start);
    const std::uint64_t now = watch_->Answered(counted);
    ImTrace::Line("gate: after %llu sent, %llu of %llu answered%s",
                  static_cast<unsigned long long>(sent),
                  static_cast<unsigned long long>(now - base),
                  static_cast<unsigned long long>(wanted - base), answered ? "" : ": timed out");
    seenAnswer_ |= now > base;
    if (answered) return;
    if (!seenAnswer_) {
        // Not one key of this batch reached the input method: the window takes its keys
        // directly, or, on a busy machine, had not read them yet.
        if (++batchesUnanswered_[focus_] >= kUnansweredBatchesForGood) unserved_.insert(focus_);
        active_ = false;
        return;
    }
    missed_ = base + sent - now;  // keys the window kept from the input method
}

// On a busy machine a window reads its keys and the input method answers them long after the
// bound (GTK 4 with IBus, 32 copies of its tests side by side: 138 ms from one character taken to
// the next one's first key handed over). A window known to hand over every key is waited for,
// and any window for the keys it has handed over: those are always answered. Counting a late key
// as kept back would let the rest of the batch run ahead of the answers.
bool ImKeyGate::WaitForLateAnswers(std::uint64_t wanted,
                                   std::chrono::steady_clock::time_point start) {
    const auto deadline = start + kStalledBound;
    if (withFollowUps_.count(focus_) != 0)
        return watch_->WaitForAnswered(wanted, deadline, counted_);
    const std::uint64_t handed = watch_->Answered(counted_) + watch_->Unanswered(counted_);
    return watch_->WaitForAnswered(handed, deadline, counted_) &&
           watch_->Answered(counted_) >= wanted;
}

void ImKeyGate::AfterCharacter() {
    if (!active_ || withoutFollowUps_.count(focus_) != 0) return;
    const bool known = withFollowUps_.count(focus_) != 0;
    const auto deadline =
        std::chrono::steady_clock::now() + (known ? kStalledBound : kFirstFollowUpBound);
    const bool seen = watch_->WaitForFollowUps(1, deadline);
    ImTrace::Line("gate: follow-up %s", seen ? "seen" : "timed out");
    if (seen) {
        withFollowUps_.insert(focus_);
    } else if (!known && ++followUpsMissed_[focus_] >= kFollowUpsMissedForGood) {
        withoutFollowUps_.insert(focus_);
    }
}

// GNOME Shell hands the keys of every application with an input field to IBus through one input
// context per application; an application without one (an X client without input method
// support) leaves IBus with its own stand-in context. Learnt under one number for all, "keys go
// to the application unanswered" after two readings into the latter left every later reading
// ungated: capitals lost in a GTK application typed into afterwards (0 of 8 exact).
unsigned long ImKeyGate::FocusedContextId() {
    if (reading_.kind != InputMethodKind::IBus) return 0;
    return static_cast<unsigned long>(std::hash<std::string>{}(switch_.IbusFocusedContext()));
}

bool ImKeyGate::WaitsForEachKeyEvent() const {
    return active_ && withoutFollowUps_.count(focus_) != 0;
}

void ImKeyGate::BeforeRepeatedPress() {
    if (WaitsForEachKeyEvent()) {
        ImTrace::Line("gate: pause before a repeated press");
        std::this_thread::sleep_for(kRepeatedPressPause);
    }
}

}  // namespace vantrel
