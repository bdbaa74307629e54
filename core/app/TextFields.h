// Texts of the table with "{name}" fields in them, filled in with their values.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vantrel {

using TextFieldValues = std::vector<std::pair<const char*, std::string>>;

// Every "{name}" of `text` replaced by its value, the fields in the order given.
std::string FillFields(std::string text, const TextFieldValues& fields);

}  // namespace vantrel
