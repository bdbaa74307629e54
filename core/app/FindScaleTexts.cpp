// FindScaleTexts: "{name}" fields of the string table replaced by their values.
#include "FindScaleTexts.h"

#include "TextFields.h"

namespace vantrel {
namespace {

std::string PortName(int port) {
    return "COM" + std::to_string(port);
}

}  // namespace

std::string TryingText(UiLanguage language, const SearchStep& step) {
    return FillFields(Text(language, TextId::FindTrying),
                      {{"port", PortName(step.port)}, {"setting", step.setting.Text()}});
}

std::string FoundText(UiLanguage language, const SearchResult& result) {
    std::string text = FillFields(Text(language, TextId::FindFound),
                                  {{"family", FoundFamilyName(result.family)},
                                   {"port", PortName(result.port)},
                                   {"baud", std::to_string(result.setting.baudRate)},
                                   {"framing", result.setting.line.Text()},
                                   {"reading", result.readingLine}});
    if (result.onRequest) {
        text += "\n" + FillFields(Text(language, TextId::FindAsks),
                                  {{"ms", std::to_string(result.askIntervalMs)}});
    }
    return text;
}

std::string NothingFoundText(UiLanguage language, const SearchResult& result) {
    std::string ports;
    std::string failures;
    for (const PortSearchReport& port : result.ports) {
        if (!ports.empty()) ports += ", ";
        ports += PortName(port.port);
        if (!port.openFailure.empty()) failures += "\n" + port.openFailure;
    }
    if (ports.empty()) ports = "-";
    return FillFields(Text(language, TextId::FindNothing), {{"ports", ports}}) + failures;
}

}  // namespace vantrel
