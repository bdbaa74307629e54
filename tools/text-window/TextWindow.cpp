// vantrel-text-window: a small X window that takes the focus and prints every key typed into it.
//
// Printable keys come out as their characters, Return as a line end, other keys as <KeysymName>.
// Standard output is unbuffered, so a test or the demo can read along.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

int main(int argc, char** argv) {
    std::string title = "vantrel-text-window";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--title") == 0) title = argv[i + 1];
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "vantrel-text-window: cannot open display %s\n",
                     XDisplayName(nullptr));
        return 1;
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 40, 120, 420, 160, 1,
                                        BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, window, title.c_str());
    XSelectInput(display, window, KeyPressMask | ExposureMask | StructureNotifyMask);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteWindow, 1);
    XMapRaised(display, window);
    GC gc = XCreateGC(display, window, 0, nullptr);
    // The last lines typed, drawn into the window so that a screenshot shows them.
    std::deque<std::string> lines(1);
    auto draw = [&] {
        XClearWindow(display, window);
        int y = 20;
        for (const std::string& line : lines) {
            XDrawString(display, window, gc, 10, y, line.c_str(), static_cast<int>(line.size()));
            y += 16;
        }
    };

    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify) {
            XSetInputFocus(display, window, RevertToParent, CurrentTime);
            XFlush(display);
            std::fprintf(stderr, "ready 0x%lx\n", window);
        } else if (event.type == KeyPress) {
            char text[32] = {};
            KeySym keysym = NoSymbol;
            const int n = XLookupString(&event.xkey, text, sizeof text - 1, &keysym, nullptr);
            std::string typed;
            if (keysym == XK_Return || keysym == XK_KP_Enter) {
                typed = "\n";
                lines.emplace_back();
                if (lines.size() > 9) lines.pop_front();
            } else if (n > 0 && static_cast<unsigned char>(text[0]) >= 0x20) {
                typed.assign(text, static_cast<std::size_t>(n));
                lines.back() += typed;
            } else if (keysym != XK_Shift_L && keysym != XK_Shift_R) {
                const char* name = XKeysymToString(keysym);
                typed = std::string("<") + (name != nullptr ? name : "?") + ">";
                lines.back() += typed;
            }
            std::fputs(typed.c_str(), stdout);
            draw();
        } else if (event.type == Expose) {
            draw();
        } else if (event.type == ClientMessage &&
                   static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) {
            break;
        }
    }
    XCloseDisplay(display);
    return 0;
}
