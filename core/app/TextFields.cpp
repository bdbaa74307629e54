// FillFields: each field's every occurrence, left to right.
#include "TextFields.h"

namespace vantrel {

std::string FillFields(std::string text, const TextFieldValues& fields) {
    for (const auto& [name, value] : fields) {
        const std::string field = std::string("{") + name + "}";
        for (std::size_t at = text.find(field); at != std::string::npos;
             at = text.find(field, at + value.size())) {
            text.replace(at, field.size(), value);
        }
    }
    return text;
}

}  // namespace vantrel
