// When the port list's drop-down shows a tool tip over an item too wide for it, and when not.
#include "TipListLogic.h"

namespace vantrel {

bool TipListLogic::OnColorRequest(int colorType) {
    if (colorType != kColorTypeListBox || attached_) return false;
    attached_ = true;
    return true;
}

void TipListLogic::OnMouseMove(TipListPlatform& list, Point client) {
    if (!list.ClientRect().Contains(client)) {
        lastItem = -1;
        list.Notify(0, 0);
        list.HideTip();
        return;
    }
    const ItemHit hit = list.ItemFromPoint(client);
    if (hit.outside) {
        // Below the last item the tip stays as it is; coming back onto the item decides anew.
        lastItem = -1;
        list.Notify(0, hit.index);
        return;
    }
    // Text is fetched and measured only when the pointer reaches another item.
    if (hit.index == lastItem) return;
    lastItem = hit.index;
    list.Notify(1, hit.index);
    const std::string text = list.ItemText(hit.index);
    const Rect item = list.ItemScreenRect(hit.index);
    if (list.TextWidth(text) > item.Width() - 3) {
        list.ShowTip(text, {item.left, item.top});
        list.StartTimer(kTipTimerId, kTipTimerMilliseconds);
    } else {
        list.HideTip();
    }
}

void TipListLogic::OnTimer(TipListPlatform& list, std::uint32_t timerId) {
    if (list.ClientRect().Contains(list.CursorClientPos()) && list.ListVisible()) return;
    list.StopTimer(timerId);
    list.HideTip();
}

void TipListLogic::OnShowWindow(TipListPlatform& list, bool shown) {
    if (!shown) list.HideTip();
    list.Notify(0, 0);
}

}  // namespace vantrel
