// ReadTerminalLine: termios2, so a rate set with BOTHER reads back as the number it is.
#include "TerminalLine.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace vantrel {
namespace {

Parity ParityOf(const struct termios2& t) {
    if ((t.c_cflag & PARENB) == 0 && (t.c_iflag & INPCK) == 0) return Parity::NoParity;
    const bool odd = (t.c_cflag & PARODD) != 0;
    if ((t.c_cflag & CMSPAR) != 0) return odd ? Parity::Mark : Parity::Space;
    return odd ? Parity::Odd : Parity::Even;
}

FlowControl FlowOf(const struct termios2& t) {
    if ((t.c_cflag & CRTSCTS) != 0) return FlowControl::RtsCts;
    if ((t.c_iflag & (IXON | IXOFF)) != 0) return FlowControl::XonXoff;
    return FlowControl::NoFlow;
}

}  // namespace

bool ReadTerminalLine(int fd, TerminalLine& terminal) {
    struct termios2 t;
    if (::ioctl(fd, TCGETS2, &t) != 0) return false;
    terminal.baudRate = t.c_ispeed != 0 ? t.c_ispeed : t.c_ospeed;
    // Only 7 and 8 bits are lines the program sets; 5 and 6 read as the 7 they are closest to.
    const bool eightBits = (t.c_cflag & CSIZE) == CS8 && (t.c_iflag & ISTRIP) == 0;
    terminal.line.dataBits = eightBits ? 8 : 7;
    terminal.line.parity = ParityOf(t);
    terminal.line.stopBits = (t.c_cflag & CSTOPB) != 0 ? 2 : 1;
    terminal.line.flow = FlowOf(t);
    terminal.checksParity = (t.c_iflag & INPCK) != 0;
    terminal.ignoresErrors = (t.c_iflag & IGNPAR) != 0;
    terminal.marksErrors = (t.c_iflag & PARMRK) != 0;
    terminal.ignoresBreak = (t.c_iflag & IGNBRK) != 0;
    return true;
}

}  // namespace vantrel
