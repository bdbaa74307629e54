// LentKeycodeMarker: slot N is the atom _VANTREL_LENT_KEYCODES_N, both a selection and a property
// of the root window. The server drops a selection when its owner's connection ends, however the
// program ended, so an ownerless slot with a list is what a killed run left behind. The list is
// pairs of 32-bit values, keycode and character.
#include "LentKeycodeMarker.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>

#include "X11KeyboardLayout.h"

namespace vantrel {
namespace {

// More programs typing on one display at once than anyone runs.
constexpr int kSlots = 8;

Atom SlotAtom(Display* display, int slot) {
    const std::string name = "_VANTREL_LENT_KEYCODES_" + std::to_string(slot);
    return XInternAtom(display, name.c_str(), False);
}

std::vector<LentKeycodeMarker::Entry> ReadList(Display* display, Atom atom) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<LentKeycodeMarker::Entry> list;
    if (XGetWindowProperty(display, DefaultRootWindow(display), atom, 0, 1024, False, XA_CARDINAL,
                           &type, &format, &items, &after, &data) == Success &&
        type == XA_CARDINAL && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i + 1 < items; i += 2) {
            list.push_back(
                {static_cast<std::uint32_t>(values[i]), static_cast<char32_t>(values[i + 1])});
        }
    }
    if (data != nullptr) XFree(data);
    return list;
}

void GiveBack(Display* display, X11KeyboardLayout& layout, Atom atom) {
    for (const LentKeycodeMarker::Entry& entry : ReadList(display, atom)) {
        if (!layout.Gives(entry.keycode, entry.character)) continue;
        KeySym none = NoSymbol;
        XChangeKeyboardMapping(display, static_cast<int>(entry.keycode), 1, &none, 1);
    }
    XDeleteProperty(display, DefaultRootWindow(display), atom);
}

// Under a server grab, so that no run takes a slot or lends a keycode meanwhile.
void GiveBackAbandoned(Display* display, X11KeyboardLayout& layout, int ownSlot) {
    layout.Reload();
    for (int slot = 0; slot < kSlots; ++slot) {
        const Atom atom = SlotAtom(display, slot);
        if (slot == ownSlot || XGetSelectionOwner(display, atom) == None) {
            GiveBack(display, layout, atom);
        }
    }
}

}  // namespace

LentKeycodeMarker::LentKeycodeMarker(Display* display, X11KeyboardLayout& layout)
    : display_(display) {
    const Window root = DefaultRootWindow(display_);
    window_ = XCreateWindow(display_, root, -1, -1, 1, 1, 0, CopyFromParent, InputOnly,
                            CopyFromParent, 0, nullptr);
    XGrabServer(display_);
    GiveBackAbandoned(display_, layout, kNoSlot);
    for (int slot = 0; slot < kSlots && slot_ == kNoSlot; ++slot) {
        const Atom atom = SlotAtom(display_, slot);
        if (XGetSelectionOwner(display_, atom) != None) continue;
        XSetSelectionOwner(display_, atom, window_, CurrentTime);
        atom_ = atom;
        slot_ = slot;
    }
    XUngrabServer(display_);
    XSync(display_, False);
    layout.Reload();
}

LentKeycodeMarker::~LentKeycodeMarker() {
    if (slot_ != kNoSlot) XDeleteProperty(display_, DefaultRootWindow(display_), atom_);
    XDestroyWindow(display_, window_);
    XSync(display_, False);
}

void LentKeycodeMarker::Record(const std::vector<Entry>& lent) {
    if (slot_ == kNoSlot) return;
    std::vector<unsigned long> values;
    for (const Entry& entry : lent) {
        values.push_back(entry.keycode);
        values.push_back(entry.character);
    }
    XChangeProperty(display_, DefaultRootWindow(display_), atom_, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()),
                    static_cast<int>(values.size()));
}

void LentKeycodeMarker::ReturnAbandoned(Display* display, X11KeyboardLayout& layout, int ownSlot) {
    XGrabServer(display);
    GiveBackAbandoned(display, layout, ownSlot);
    XUngrabServer(display);
    XSync(display, False);
}

}  // namespace vantrel
