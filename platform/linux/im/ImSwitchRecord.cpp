// ImSwitchRecord: four lines a record (kind, from, direct, window); an older run wrote two.
#include "ImSwitchRecord.h"

#include <cstdio>
#include <fstream>

namespace vantrel {
namespace {

const char* KindName(InputMethodKind kind) {
    return kind == InputMethodKind::Fcitx5 ? "fcitx5" : kind == InputMethodKind::IBus ? "ibus" : "";
}

InputMethodKind KindNamed(const std::string& name) {
    if (name == "fcitx5") return InputMethodKind::Fcitx5;
    if (name == "ibus") return InputMethodKind::IBus;
    return InputMethodKind::Absent;
}

}  // namespace

std::vector<ImSwitchRecord> ReadSwitchRecords(const std::string& path) {
    std::vector<ImSwitchRecord> records;
    std::ifstream file(path);
    std::string kind;
    ImSwitchRecord record;
    while (std::getline(file, kind) && std::getline(file, record.from)) {
        record.kind = KindNamed(kind);
        if (!std::getline(file, record.direct)) record.direct.clear();
        if (!std::getline(file, record.window)) record.window.clear();
        if (record.kind != InputMethodKind::Absent) records.push_back(record);
    }
    return records;
}

void WriteSwitchRecords(const std::string& path, const std::vector<ImSwitchRecord>& records) {
    if (records.empty()) {
        std::remove(path.c_str());
        return;
    }
    const std::string partial = path + ".new";
    {
        std::ofstream file(partial, std::ios::trunc);
        for (const ImSwitchRecord& record : records) {
            file << KindName(record.kind) << '\n'
                 << record.from << '\n'
                 << record.direct << '\n'
                 << record.window << '\n';
        }
        if (!file) return;
    }
    std::rename(partial.c_str(), path.c_str());
}

}  // namespace vantrel
