// QtOwnFormatDialog: the group and OK, which takes only a pattern that reads.
#include "QtOwnFormatDialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Strings.h"

namespace vantrel {

QtOwnFormatDialog::QtOwnFormatDialog(QWidget* parent, UiLanguage language,
                                     const std::string& pattern)
    : QDialog(parent) {
    setObjectName("vantrel-own-format");
    setWindowTitle(QString::fromUtf8(Text(language, TextId::OwnGroup)));
    auto* layout = new QVBoxLayout(this);
    group_ = new QtOwnFormatGroup(this, language, pattern);
    layout->addWidget(group_);
    auto* buttons = new QDialogButtonBox(this);
    buttons
        ->addButton(QString::fromUtf8(Text(language, TextId::SettingsOk)),
                    QDialogButtonBox::AcceptRole)
        ->setObjectName("own-format-ok");
    buttons
        ->addButton(QString::fromUtf8(Text(language, TextId::SettingsCancel)),
                    QDialogButtonBox::RejectRole)
        ->setObjectName("own-format-cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QtOwnFormatDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QtOwnFormatDialog::reject);
    layout->addWidget(buttons);
    // The user came to write the pattern.
    group_->FocusPattern();
}

void QtOwnFormatDialog::accept() {
    // The fault is shown under the field already.
    if (group_->Reads()) QDialog::accept();
}

}  // namespace vantrel
