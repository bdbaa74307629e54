// The window over the settings that shows the last lines received and edits the own format
// under them; the settings window is too tall for the lines on a small screen.
#pragma once

#include <QDialog>
#include <string>

#include "QtOwnFormatGroup.h"

namespace vantrel {

class QtOwnFormatDialog : public QDialog {
    Q_OBJECT
  public:
    QtOwnFormatDialog(QWidget* parent, UiLanguage language, const std::string& pattern);

    // The pattern as the window shows it; valid after OK.
    std::string pattern() const { return group_->pattern(); }
    const QtOwnFormatGroup* group() const { return group_; }

  public slots:
    void accept() override;

  private:
    QtOwnFormatGroup* group_;
};

}  // namespace vantrel
