// The settings window's group of the last lines received, each with what it reads as, and the
// field for the user's own format that they are read under as it is typed.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "app/UiLanguage.h"

namespace vantrel {

class QtOwnFormatGroup : public QGroupBox {
    Q_OBJECT
  public:
    QtOwnFormatGroup(QWidget* parent, UiLanguage language, const std::string& current);

    std::string pattern() const;
    void FocusPattern() { pattern_->setFocus(); }
    // True when the pattern is empty or reads; the fault is shown under the field otherwise.
    bool Reads();
    // The fault in words, as shown under the field; empty when the pattern reads.
    QString fault() const { return fault_; }
    // What the field says under it, and each shown line with what it reads as ("line => reads
    // as", joined by " | "): for the window's dump.
    QString checkText() const { return check_->text(); }
    QString shownRows() const;

  signals:
    // The lines shown or the words under the field changed.
    void changed();

  private:
    // Reads the last lines anew under the pattern as it stands.
    void Refresh();

    UiLanguage language_;
    QLineEdit* pattern_;
    QLabel* check_;
    QTreeWidget* lines_;
    QTimer* poll_;
    std::vector<std::string> shown_;
    QString fault_;
};

}  // namespace vantrel
