// TCP keep-alive as a network scale's connection uses it on Linux.
#pragma once

namespace vantrel {

// A silent scale sends nothing for as long as it likes; probes after 10 s of silence, 3 s
// apart, tell a peer that is gone (3 unanswered: about 19 s) from one that has nothing to say.
inline constexpr int kKeepAliveIdleSeconds = 10;
inline constexpr int kKeepAliveIntervalSeconds = 3;
inline constexpr int kKeepAliveProbes = 3;

// Turns keep-alive on for socket `fd` with the timing above; false (errno set) when refused.
bool ApplyKeepAlive(int fd);

}  // namespace vantrel
