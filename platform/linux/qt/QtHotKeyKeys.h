// The modifier boxes and the key list of one hot key in the settings window.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QWidget>

#include "app/UserSettings.h"

namespace vantrel {

class QtHotKeyKeys : public QWidget {
    Q_OBJECT
  public:
    // `name` names the key list for the window's dump and tests ("settings-hotkey-key").
    QtHotKeyKeys(const HotKey& current, const QString& name, QWidget* parent);

    // As shown; it may break the hot-key rule (HotKey::Unpack tells).
    HotKey Value() const;

  private:
    QCheckBox* control_;
    QCheckBox* alt_;
    QCheckBox* shift_;
    QCheckBox* super_;
    QComboBox* key_;
};

}  // namespace vantrel
