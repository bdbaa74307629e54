// QtHotKeyKeys: Ctrl, Alt, Shift, Super and a key among F1-F12, A-Z and 0-9, in one row.
#include "QtHotKeyKeys.h"

#include <QHBoxLayout>
#include <vector>

namespace vantrel {
namespace {

// The order here is the order of the list: 12 function keys from 0x70, then 26 letters and 10
// digits by their character codes, 48 entries in all.
std::vector<std::uint8_t> HotKeyKeys() {
    std::vector<std::uint8_t> keys;
    for (std::uint8_t k = 0x70; k <= 0x7B; ++k) keys.push_back(k);
    for (std::uint8_t k = 'A'; k <= 'Z'; ++k) keys.push_back(k);
    for (std::uint8_t k = '0'; k <= '9'; ++k) keys.push_back(k);
    return keys;
}

}  // namespace

QtHotKeyKeys::QtHotKeyKeys(const HotKey& current, const QString& name, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    control_ = new QCheckBox("Ctrl", this);
    alt_ = new QCheckBox("Alt", this);
    shift_ = new QCheckBox("Shift", this);
    super_ = new QCheckBox("Super", this);
    control_->setChecked(current.modifiers & HotKey::kControl);
    alt_->setChecked(current.modifiers & HotKey::kAlt);
    shift_->setChecked(current.modifiers & HotKey::kShift);
    super_->setChecked(current.modifiers & HotKey::kSuper);
    key_ = new QComboBox(this);
    key_->setObjectName(name);
    // The code travels with the item as its data, which Value reads back, so the shown name is
    // never parsed.
    for (const std::uint8_t k : HotKeyKeys()) {
        key_->addItem(QString::fromStdString(HotKey{0, k}.Name()), k);
        // A key outside the list matches no item, and the box then stays on its first entry, F1.
        if (k == current.key) key_->setCurrentIndex(key_->count() - 1);
    }
    for (QWidget* w : {static_cast<QWidget*>(control_), static_cast<QWidget*>(alt_),
                       static_cast<QWidget*>(shift_), static_cast<QWidget*>(super_),
                       static_cast<QWidget*>(key_)}) {
        row->addWidget(w);
    }
}

// Builds the hot key from the widgets alone: Ctrl and Shift ticked with F9 chosen give kControl |
// kShift and key 0x78. With no box ticked the modifiers are 0.
HotKey QtHotKeyKeys::Value() const {
    HotKey key;
    key.modifiers =
        (control_->isChecked() ? HotKey::kControl : 0) | (alt_->isChecked() ? HotKey::kAlt : 0) |
        (shift_->isChecked() ? HotKey::kShift : 0) | (super_->isChecked() ? HotKey::kSuper : 0);
    key.key = static_cast<std::uint8_t>(key_->currentData().toUInt());
    return key;
}

}  // namespace vantrel
