// The About box: name and version, one line about the program, and the maker's web address.
#pragma once

#include <QDialog>
#include <string>

#include "app/UiLanguage.h"

namespace vantrel {

class CAboutDlg : public QDialog {
    Q_OBJECT
  public:
    // The texts are the same in every UI language; `keySink` names the way keys are typed.
    CAboutDlg(QWidget* parent, const std::string& keySink);
};

}  // namespace vantrel
