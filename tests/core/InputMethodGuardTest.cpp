// Direct input around readings: what is closed, what is opened again, and what a later run repairs.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "FakeImeOpenState.h"
#include "MemoryImeMarker.h"
#include "keys/DirectInputForKeys.h"
#include "keys/InputMethodGuard.h"

namespace vantrel::test {
namespace {

// Runs the guard against a fake input method state and a marker kept in memory. BeforeKeys closes
// the focused window's input method if it is open and notes it in the marker; Restore opens it
// again and clears the note. The fake logs the calls that close or open, so a needless call fails
// a test just as a missing one does. A later run is played by a second guard over the same state
// and marker.
constexpr ImeContext kEditor{0x1234, 7};
constexpr ImeContext kSheet{0x5678, 9};

class InputMethodGuardTest : public testing::Test {
  protected:
    void Focus(const ImeContext& context, FakeIme ime) {
        state.focused = context;
        state.imes[context.window] = ime;
    }
    bool OpenNow(const ImeContext& context) { return state.imes.at(context.window).open; }

    FakeImeOpenState state;
    MemoryImeMarker marker;
    int told = 0;
    // Stays the last member: it is built from state and marker, and its callback counts in told,
    // so these must exist before it and outlive it.
    InputMethodGuard guard{state, marker, [this] { ++told; }};
};

struct StateCase {
    const char* name;
    FakeIme ime;
    bool closedDuringKeys;
    std::vector<std::string> calls;
};

TEST_F(InputMethodGuardTest, LeavesEachStateAsItFoundIt) {
    // The log names windows in decimal: 0x1234 is 4660. The closed one must cause no call at all,
    // or Restore would open what the user had closed. The hung one does not answer, so it stays
    // open during the keys.
    const std::vector<StateCase> cases = {
        {"open", {.open = true}, true, {"4660 close", "4660 open"}},
        {"closed", {.open = false}, true, {}},
        {"hung", {.open = true, .answers = false}, false, {}},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        state.calls.clear();
        Focus(kEditor, c.ime);
        const bool before = OpenNow(kEditor);
        guard.BeforeKeys();
        if (c.closedDuringKeys) {
            EXPECT_FALSE(OpenNow(kEditor));
        }
        guard.Restore();
        EXPECT_EQ(OpenNow(kEditor), before);
        EXPECT_EQ(state.calls, c.calls);
        EXPECT_FALSE(marker.stored);
        EXPECT_EQ(told, 0);
    }
}

TEST_F(InputMethodGuardTest, WithoutAnInputMethodNothingIsAsked) {
    guard.BeforeKeys();
    guard.Restore();
    EXPECT_TRUE(state.calls.empty());
    EXPECT_FALSE(marker.stored);
}

TEST_F(InputMethodGuardTest, NotesTheClosedInputMethodUntilItIsOpenAgain) {
    Focus(kEditor, {.open = true});
    guard.BeforeKeys();
    ASSERT_TRUE(marker.stored);
    EXPECT_EQ(*marker.stored, kEditor);
    EXPECT_TRUE(guard.HoldsClosed());
    guard.Restore();
    EXPECT_FALSE(marker.stored);
    EXPECT_FALSE(guard.HoldsClosed());
}

TEST_F(InputMethodGuardTest, AFailureHalfWayStillOpensItAgain) {
    Focus(kEditor, {.open = true});
    // The guard object closes the input method when built and goes out of scope as the exception
    // leaves the block, so it is open again by the checks below.
    EXPECT_THROW(
        {
            DirectInputForKeys keys(guard);
            EXPECT_FALSE(OpenNow(kEditor));
            throw std::runtime_error("typing failed");
        },
        std::runtime_error);
    EXPECT_TRUE(OpenNow(kEditor));
    EXPECT_FALSE(marker.stored);
}

TEST_F(InputMethodGuardTest, KeysInSeveralBatchesCloseItOnce) {
    Focus(kEditor, {.open = true});
    guard.BeforeKeys();
    guard.BeforeKeys();
    guard.BeforeKeys();
    guard.Restore();
    EXPECT_EQ(state.calls, (std::vector<std::string>{"4660 close", "4660 open"}));
}

TEST_F(InputMethodGuardTest, TheUserOpeningItBetweenBatchesIsClosedAgain) {
    Focus(kEditor, {.open = true});
    guard.BeforeKeys();
    // Changes the fake directly, as a user would, without a logged call. The second BeforeKeys
    // must look at the real state again instead of relying on having closed it.
    state.imes[kEditor.window].open = true;
    guard.BeforeKeys();
    EXPECT_FALSE(OpenNow(kEditor));
    guard.Restore();
    EXPECT_TRUE(OpenNow(kEditor));
}

TEST_F(InputMethodGuardTest, AFocusMovedToAnotherWindowGetsItsOwnBackFirst) {
    Focus(kEditor, {.open = true});
    guard.BeforeKeys();
    Focus(kSheet, {.open = true});
    // The marker holds one window, so the editor is opened again before the sheet is closed and
    // noted. The log below proves that order; 22136 is 0x5678.
    guard.BeforeKeys();
    EXPECT_TRUE(OpenNow(kEditor));
    EXPECT_FALSE(OpenNow(kSheet));
    ASSERT_TRUE(marker.stored);
    EXPECT_EQ(*marker.stored, kSheet);
    guard.Restore();
    EXPECT_TRUE(OpenNow(kSheet));
    EXPECT_EQ(state.calls,
              (std::vector<std::string>{"4660 close", "4660 open", "22136 close", "22136 open"}));
}

TEST_F(InputMethodGuardTest, WhatTheUserChangedMeanwhileIsLeftAlone) {
    Focus(kEditor, {.open = true});
    guard.BeforeKeys();
    // Once it no longer exists, Restore makes no open call but still clears the note, so a next
    // run has nothing to act on.
    state.imes[kEditor.window].exists = false;
    guard.Restore();
    EXPECT_EQ(state.calls, (std::vector<std::string>{"4660 close"}));
    EXPECT_FALSE(marker.stored);
}

TEST_F(InputMethodGuardTest, OneThatCannotBeClosedIsToldOnceAndNoted) {
    Focus(kEditor, {.open = true, .closable = false});
    for (int reading = 0; reading < 3; ++reading) {
        guard.BeforeKeys();
        guard.Restore();
    }
    // Each of the three readings tries to close it again, but the user is told only at the first
    // failure. A failed close leaves neither a hold nor a note, so Restore makes no open call.
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(OpenNow(kEditor));
    EXPECT_FALSE(guard.HoldsClosed());
    EXPECT_FALSE(marker.stored);
    EXPECT_EQ(state.calls, (std::vector<std::string>{"4660 close", "4660 close", "4660 close"}));
}

struct EarlierRunCase {
    const char* name;
    FakeIme left;
    bool openAfter;
};

TEST_F(InputMethodGuardTest, ANextRunOpensOnlyWhatIsStillThereAndClosed) {
    const std::vector<EarlierRunCase> cases = {
        {"still closed", {.open = false}, true},
        {"opened by the user", {.open = true}, true},
        {"window gone", {.open = false, .exists = false}, false},
    };
    for (const EarlierRunCase& c : cases) {
        SCOPED_TRACE(c.name);
        state.calls.clear();
        state.imes[kEditor.window] = c.left;
        // Stands for a run that ended while it held the input method closed: the note is there,
        // but no guard remembers it. The window is not given the focus, so the repair has to go by
        // the note.
        marker.Save(kEditor);
        InputMethodGuard nextRun(state, marker, [] {});
        nextRun.RestoreAfterEarlierRun();
        EXPECT_EQ(OpenNow(kEditor), c.openAfter);
        // Only the first case gets a call, its open; the other two need none, and the note is
        // cleared in all three.
        EXPECT_EQ(state.calls.size(), c.left.exists && !c.left.open ? 1u : 0u);
        EXPECT_FALSE(marker.stored);
    }
}

TEST_F(InputMethodGuardTest, ANextRunWithoutANoteTouchesNothing) {
    Focus(kEditor, {.open = false});
    // A closed input method alone is no reason to open it: without a note, it may be the user's
    // choice.
    guard.RestoreAfterEarlierRun();
    EXPECT_TRUE(state.calls.empty());
    EXPECT_FALSE(OpenNow(kEditor));
}

}  // namespace
}  // namespace vantrel::test
