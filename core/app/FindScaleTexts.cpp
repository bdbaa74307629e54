// FindScaleTexts: "{name}" fields of the string table replaced by their values.
#include "FindScaleTexts.h"

#include <utility>
#include <vector>

namespace vantrel {
namespace {

// Builds the search window's messages: each takes a template from the string table and has Fill
// replace its "{name}" fields, one field after another in list order. A field the template lacks
// is simply skipped. Text put in for one field is still searched for the fields after it, so order
// matters; in FoundText the reading line stands last and nothing is filled after it.
std::string Fill(std::string text, const std::vector<std::pair<const char*, std::string>>& fields) {
    for (const auto& [name, value] : fields) {
        const std::string field = std::string("{") + name + "}";
        // The search resumes behind the inserted value, so a value that contains its own field
        // cannot loop forever.
        for (std::size_t at = text.find(field); at != std::string::npos;
             at = text.find(field, at + value.size())) {
            text.replace(at, field.size(), value);
        }
    }
    return text;
}

std::string PortName(int port) {
    return "COM" + std::to_string(port);
}

}  // namespace

std::string TryingText(UiLanguage language, const SearchStep& step) {
    return Fill(Text(language, TextId::FindTrying),
                {{"port", PortName(step.port)}, {"setting", step.setting.Text()}});
}

std::string FoundText(UiLanguage language, const SearchResult& result) {
    std::string text =
        Fill(Text(language, TextId::FindFound), {{"family", FoundFamilyName(result.family)},
                                                 {"port", PortName(result.port)},
                                                 {"baud", std::to_string(result.setting.baudRate)},
                                                 {"framing", result.setting.line.Text()},
                                                 {"reading", result.readingLine}});
    if (result.onRequest) {
        text += "\n" + Fill(Text(language, TextId::FindAsks),
                            {{"ms", std::to_string(result.askIntervalMs)}});
    }
    return text;
}

std::string NothingFoundText(UiLanguage language, const SearchResult& result) {
    std::string ports;
    // Each failure brings its own leading line break and is added after Fill, so braces in it stay
    // as they are.
    std::string failures;
    for (const PortSearchReport& port : result.ports) {
        if (!ports.empty()) ports += ", ";
        ports += PortName(port.port);
        if (!port.openFailure.empty()) failures += "\n" + port.openFailure;
    }
    if (ports.empty()) ports = "-";
    return Fill(Text(language, TextId::FindNothing), {{"ports", ports}}) + failures;
}

}  // namespace vantrel
