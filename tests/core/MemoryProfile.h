// A profile held in memory that records every write in order, and can refuse writes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/Profile.h"

namespace vantrel::test {

// Keeps numbers and texts in two separate maps under the joined key "section/entry", so code that
// reads and writes a profile can be tested in memory. A write is first noted in one list shared by
// both kinds, then refused or stored, so that list shows attempts rather than successes. Set and
// SetText fill the maps directly for a test's starting state: they leave no note in the list and
// work even while writes are refused.
class MemoryProfile : public ProfileStore {
  public:
    std::int32_t GetProfileInt(const std::string& section, const std::string& entry,
                               std::int32_t defaultValue) override {
        auto found = values.find(section + "/" + entry);
        return found == values.end() ? defaultValue : found->second;
    }
    bool WriteProfileInt(const std::string& section, const std::string& entry,
                         std::int32_t value) override {
        // Noted before the refusal check, so a refused write is still seen. The section is left
        // out: value 3 for entry "Port" gives "Port=3".
        writes.push_back(entry + "=" + std::to_string(value));
        if (refuseWrites) return false;
        values[section + "/" + entry] = value;
        return true;
    }

    std::string GetProfileText(const std::string& section, const std::string& entry,
                               const std::string& defaultValue) override {
        auto found = texts.find(section + "/" + entry);
        return found == texts.end() ? defaultValue : found->second;
    }
    bool WriteProfileText(const std::string& section, const std::string& entry,
                          const std::string& value) override {
        writes.push_back(entry + "=" + value);
        if (refuseWrites) return false;
        texts[section + "/" + entry] = value;
        return true;
    }

    void Set(const std::string& entry, std::int32_t value) {
        values[std::string(kProfileSection) + "/" + entry] = value;
    }
    // Choose another missing value when -999 could itself be stored, since the two would look
    // alike.
    std::int32_t Get(const std::string& entry, std::int32_t missing = -999) {
        return GetProfileInt(kProfileSection, entry, missing);
    }

    void SetText(const std::string& entry, const std::string& value) {
        texts[std::string(kProfileSection) + "/" + entry] = value;
    }

    std::map<std::string, std::int32_t> values;
    std::map<std::string, std::string> texts;
    std::vector<std::string> writes;
    bool refuseWrites = false;
};

}  // namespace vantrel::test
