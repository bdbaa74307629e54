// A time-stamped record of the key gate's waits, written only where VANTREL_IM_TRACE names a file.
#pragma once

namespace vantrel {

// For finding out why keys went wrong under an input method: one line per event, milliseconds
// since the first line; costs a pointer test where the variable is not set.
class ImTrace {
  public:
    static bool On();
    static void Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
};

}  // namespace vantrel
