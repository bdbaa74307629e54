// X11LayoutName: the rules names are five strings, each list comma-separated by group.
#include "X11LayoutName.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

std::vector<std::string> NulSeparated(const unsigned char* data, unsigned long size) {
    std::vector<std::string> fields(1);
    for (unsigned long i = 0; i < size; ++i) {
        if (data[i] == '\0') {
            fields.emplace_back();
        } else {
            fields.back() += static_cast<char>(data[i]);
        }
    }
    return fields;
}

std::string Entry(const std::string& list, unsigned index) {
    std::size_t begin = 0;
    for (unsigned i = 0; i < index; ++i) {
        begin = list.find(',', begin);
        if (begin == std::string::npos) return {};
        ++begin;
    }
    return list.substr(begin, list.find(',', begin) - begin);
}

}  // namespace

KeyboardLayoutName X11LayoutName(Display* display) {
    const Atom names = XInternAtom(display, "_XKB_RULES_NAMES", True);
    if (names == None) return {};
    Atom type = None;
    int format = 0;
    unsigned long size = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), names, 0, 1024,
                                          False, XA_STRING, &type, &format, &size, &after, &data);
    if (status != Success || data == nullptr) return {};
    const std::vector<std::string> fields = NulSeparated(data, size);
    XFree(data);
    if (fields.size() < 4) return {};
    XkbStateRec state{};
    const unsigned group = XkbGetState(display, XkbUseCoreKbd, &state) == Success ? state.group : 0;
    KeyboardLayoutName name{Entry(fields[2], group), Entry(fields[3], group)};
    if (name.layout.empty()) name = {Entry(fields[2], 0), Entry(fields[3], 0)};
    return name;
}

}  // namespace vantrel
