// FindScaleTexts: "{name}" fields of the string table replaced by their values.
#include "FindScaleTexts.h"

#include "TextFields.h"

namespace vantrel {
namespace {

// A network scale travels in the same int field as the COM ports, marked by kNetworkSearchPort.
// True also means `targets.network` holds an address, so callers may dereference it without a
// check of their own.
bool OnNetwork(int port, const SearchTargets& targets) {
    return port == kNetworkSearchPort && targets.network.has_value();
}

// Over raw TCP the line is the device server's: the search names no setting of its own there.
bool LineOnServer(int port, const SearchTargets& targets) {
    return OnNetwork(port, targets) && targets.network->kind == NetKind::RawTcp;
}

// Port 5 gives "COM5"; the network mark gives the address instead, so the mark's number never
// reaches a text.
std::string PortName(int port, const SearchTargets& targets) {
    if (OnNetwork(port, targets)) return targets.network->Text();
    return "COM" + std::to_string(port);
}

// Empty for a scale that printed by itself, so callers append it unconditionally; otherwise it
// brings its own leading line break.
std::string AsksText(UiLanguage language, const SearchResult& result) {
    if (!result.onRequest) return "";
    return "\n" +
           FillFields(Text(language, TextId::FindAsks), {{"ms", std::to_string(result.askIntervalMs)}});
}

}  // namespace

std::string NoteText(UiLanguage language, const SearchTargets& targets) {
    std::string text = Text(language, TextId::FindNote);
    if (targets.network) {
        text += "\n\n" + FillFields(Text(language, TextId::FindNoteNetwork),
                              {{"address", targets.network->Text()}});
    }
    return text;
}

std::string TryingText(UiLanguage language, const SearchStep& step, const SearchTargets& targets) {
    const std::string port = PortName(step.port, targets);
    // Only raw TCP drops the setting. Another kind of network target goes on to the general text,
    // with its address in the port's place and the setting tried.
    if (LineOnServer(step.port, targets)) {
        return FillFields(Text(language, TextId::FindTryingAddress), {{"address", port}});
    }
    return FillFields(Text(language, TextId::FindTrying),
                {{"port", port}, {"setting", step.setting.Text()}});
}

std::string FoundText(UiLanguage language, const SearchResult& result,
                      const SearchTargets& targets) {
    // Decided first, because a HID scale is told by its name alone: neither the port and line
    // setting nor the asking interval enters its text.
    if (!result.hidScale.empty()) {
        return FillFields(Text(language, TextId::FindFoundHid), {{"name", result.hidScale}});
    }
    const std::string port = PortName(result.port, targets);
    if (LineOnServer(result.port, targets)) {
        return FillFields(Text(language, TextId::FindFoundAddress),
                    {{"family", FoundFamilyName(result.family)},
                     {"address", port},
                     {"reading", result.readingLine}}) +
               AsksText(language, result);
    }
    return FillFields(Text(language, TextId::FindFound),
                {{"family", FoundFamilyName(result.family)},
                 {"port", port},
                 {"baud", std::to_string(result.setting.baudRate)},
                 {"framing", result.setting.line.Text()},
                 {"reading", result.readingLine}}) +
           AsksText(language, result);
}

std::string NothingFoundText(UiLanguage language, const SearchResult& result,
                             const SearchTargets& targets) {
    std::string ports;
    std::string failures;
    for (const PortSearchReport& port : result.ports) {
        // Noted before the network entry is skipped below, so a failure to open the address is
        // told too, although the address stays out of the list of ports.
        if (!port.openFailure.empty()) failures += "\n" + port.openFailure;
        if (OnNetwork(port.port, targets)) continue;
        if (!ports.empty()) ports += ", ";
        ports += PortName(port.port, targets);
    }
    std::string text;
    // Ports 3 and 5 give "COM3, COM5". With nothing but a network scale searched, this sentence is
    // left out; with neither a port nor an address it stays, with "-" for the ports, so the text
    // is never empty of a result.
    if (!ports.empty() || !targets.network) {
        text = FillFields(Text(language, TextId::FindNothing), {{"ports", ports.empty() ? "-" : ports}});
    }
    if (targets.network) {
        if (!text.empty()) text += "\n";
        text += FillFields(Text(language, TextId::FindNothingAddress),
                     {{"address", targets.network->Text()}});
    }
    // Each failure begins with its own line break, so they follow the text directly.
    return text + failures;
}

}  // namespace vantrel
