// The port list's tool tips: when a tip shows, moves, hides, and what is notified.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/TipListLogic.h"

namespace vantrel::test {
namespace {

using Calls = std::vector<std::string>;

// A drop-down 100 pixels wide with items 16 pixels high; item i's text is texts[i], one pixel
// per character. The list sits at screen 500,300.
class RecordingTipList : public TipListPlatform {
  public:
    // Five rows of 16 pixels, but just three items: y from 48 to 79 is the empty part below the
    // list.
    Rect ClientRect() override { return {0, 0, 100, 16 * 5}; }
    // Below the last item the hit names that last item and sets the second field. With y 60 the
    // row is 3, past item 2, so the answer is item 2 and true.
    ItemHit ItemFromPoint(Point p) override {
        const std::int32_t index = p.y / 16;
        const std::int32_t last = static_cast<std::int32_t>(texts.size()) - 1;
        return index > last ? ItemHit{last, true} : ItemHit{index, false};
    }
    Rect ItemScreenRect(std::int32_t index) override {
        return {500, 300 + 16 * index, 600, 316 + 16 * index};
    }
    // Recorded so that a test can tell whether a text was fetched again for a move. A bad index
    // throws from at.
    std::string ItemText(std::int32_t index) override {
        calls.push_back("text " + std::to_string(index));
        return texts.at(static_cast<std::size_t>(index));
    }
    std::int32_t TextWidth(const std::string& text) override {
        return static_cast<std::int32_t>(text.size());
    }
    Point CursorClientPos() override { return cursor; }
    bool ListVisible() override { return visible; }
    // Three characters are enough to tell the texts apart and keep the expected lists readable.
    void ShowTip(const std::string& text, Point at) override {
        calls.push_back("show " + text.substr(0, 3) + " at " + std::to_string(at.x) + "," +
                        std::to_string(at.y));
    }
    void HideTip() override { calls.push_back("hide"); }
    void StartTimer(std::uint32_t id, std::uint32_t ms) override {
        calls.push_back("start " + std::to_string(id) + " " + std::to_string(ms));
    }
    void StopTimer(std::uint32_t id) override { calls.push_back("stop " + std::to_string(id)); }
    void Notify(std::uintptr_t w, std::intptr_t l) override {
        calls.push_back("notify " + std::to_string(w) + "," + std::to_string(l));
    }

    // Item 0 fits exactly (width - 3 = 97), item 1 is one pixel too wide, item 2 is short.
    std::vector<std::string> texts{std::string(97, 'a'), std::string(98, 'b'), "COM3"};
    // Separate from the points given to Move; the timer test changes it to put the pointer
    // outside.
    Point cursor{50, 20};
    bool visible = true;
    Calls calls;
};

class TipListLogicTest : public ::testing::Test {
  protected:
    // Clears the record first, so the result holds the calls of this one move and no earlier ones.
    Calls Move(std::int32_t x, std::int32_t y) {
        list.calls.clear();
        logic.OnMouseMove(list, {x, y});
        return list.calls;
    }

    RecordingTipList list;
    TipListLogic logic;
};

TEST_F(TipListLogicTest, TipOnlyForTextWiderThanTheItemLessThree) {
    // Item 0 is 97 wide and the limit is 100 - 3 = 97, so it fits and an old tip is hidden. Item 1
    // with 98 is over the limit and gets a tip at the item's top left corner.
    EXPECT_EQ(Move(10, 5), (Calls{"notify 1,0", "text 0", "hide"}));
    EXPECT_EQ(Move(10, 20), (Calls{"notify 1,1", "text 1", "show bbb at 500,316", "start 1 80"}));
    EXPECT_EQ(logic.lastItem, 1);
}

TEST_F(TipListLogicTest, MovingWithinOneItemNeitherNotifiesNorMeasures) {
    Move(10, 20);
    // y 20 and y 30 both fall in row 1, so nothing is done.
    EXPECT_EQ(Move(60, 30), Calls{});
}

TEST_F(TipListLogicTest, EmptyPartBelowKeepsTheTipAndComingBackShowsItAgain) {
    Move(10, 40);  // item 2, short
    Move(10, 20);  // item 1, shown
    // Row 3 is empty: the notice carries 0 and the last item's index 2, and there is no hide.
    EXPECT_EQ(Move(10, 60), Calls{"notify 0,2"});
    // Forgetting the item is what makes the return to item 1 count as a new one.
    EXPECT_EQ(logic.lastItem, -1);
    EXPECT_EQ(Move(10, 20), (Calls{"notify 1,1", "text 1", "show bbb at 500,316", "start 1 80"}));
}

TEST_F(TipListLogicTest, LeavingTheClientAreaHides) {
    Move(10, 20);
    EXPECT_EQ(Move(100, 20), (Calls{"notify 0,0", "hide"}));  // right edge is outside
    EXPECT_EQ(logic.lastItem, -1);
}

TEST_F(TipListLogicTest, TimerHidesOnlyOnceThePointerHasLeftOrTheListIsHidden) {
    Move(10, 20);
    list.calls.clear();
    logic.OnTimer(list, 1);
    // Pointer inside and list visible: the timer is not stopped either, so it can check again.
    EXPECT_EQ(list.calls, Calls{});
    list.cursor = {50, -1};
    logic.OnTimer(list, 1);
    EXPECT_EQ(list.calls, (Calls{"stop 1", "hide"}));
    list.calls.clear();
    // The pointer is back inside, so the hidden list is the one reason left for hiding the tip.
    list.cursor = {50, 20};
    list.visible = false;
    logic.OnTimer(list, 7);  // whatever the id, that id is stopped
    EXPECT_EQ(list.calls, (Calls{"stop 7", "hide"}));
}

TEST_F(TipListLogicTest, HidingTheListHidesTheTipShowingOnlyNotifies) {
    logic.OnShowWindow(list, false);
    logic.OnShowWindow(list, true);
    EXPECT_EQ(list.calls, (Calls{"hide", "notify 0,0", "notify 0,0"}));
}

TEST(TipListAttachTest, AttachesOnceAndOnlyForAListBox) {
    TipListLogic logic;
    EXPECT_FALSE(logic.OnColorRequest(1));  // an edit control's request
    EXPECT_FALSE(logic.Attached());
    EXPECT_TRUE(logic.OnColorRequest(kColorTypeListBox));
    // A second request does not attach again, yet Attached stays true.
    EXPECT_FALSE(logic.OnColorRequest(kColorTypeListBox));
    EXPECT_TRUE(logic.Attached());
}

}  // namespace
}  // namespace vantrel::test
