// NetworkScale: three profile values, each read on its own.
#include "NetworkScale.h"

#include "app/Profile.h"

namespace vantrel {

// Keeps the network scale's settings in the profile and turns them into an address to connect to.
// Loading replaces bad values with the defaults, yet Address checks again, because the fields are
// public and may change in between.
std::optional<NetAddress> NetworkScale::Address() const {
    if (host.empty() || port < 1 || port > 65535 || !IsNetworkHost(host)) return std::nullopt;
    return NetAddress{comPortControl ? NetKind::Rfc2217 : NetKind::RawTcp, host,
                      static_cast<std::uint16_t>(port)};
}

NetworkScale LoadNetworkScale(ProfileStore& profile) {
    NetworkScale scale;
    const NetworkScale d;
    scale.host = profile.GetProfileText(kProfileSection, kNetworkHostEntry, d.host);
    if (!scale.host.empty() && !IsNetworkHost(scale.host)) scale.host = d.host;
    scale.port = profile.GetProfileInt(kProfileSection, kNetworkPortEntry, d.port);
    if (scale.port < 1 || scale.port > 65535) scale.port = d.port;
    // Only a stored 1 turns it on; 0, 2 or a missing entry reads as off.
    scale.comPortControl =
        profile.GetProfileInt(kProfileSection, kNetworkComPortControlEntry, 0) == 1;
    return scale;
}

bool SaveNetworkScale(ProfileStore& profile, const NetworkScale& scale) {
    bool ok = profile.WriteProfileText(kProfileSection, kNetworkHostEntry, scale.host);
    // The write stands left of `&& ok`, so it is still tried after an earlier one failed.
    ok = profile.WriteProfileInt(kProfileSection, kNetworkPortEntry, scale.port) && ok;
    ok = profile.WriteProfileInt(kProfileSection, kNetworkComPortControlEntry,
                                 scale.comPortControl ? 1 : 0) &&
         ok;
    return ok;
}

}  // namespace vantrel
