// Lays out the About box: icon, two lines, the link and the OK button.
#include "CAboutDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "AppIcon.h"
#include "app/Strings.h"

namespace vantrel {
namespace {

QString T(TextId id) {
    return QString::fromUtf8(Text(UiLanguage::English, id));
}

}  // namespace

// The dialog is the parent of each widget and so deletes them with itself; the grid only places
// them, in two columns that the link, the keys line and the buttons span.
CAboutDlg::CAboutDlg(QWidget* parent, const std::string& keySink) : QDialog(parent) {
    setWindowTitle(T(TextId::AboutCaption));
    auto* grid = new QGridLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(AppIcon().pixmap(32, 32));
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    auto* version = new QLabel(T(TextId::AboutVersion), this);
    // Left to itself, a QLabel guesses the format and would render text that looks like HTML as
    // markup.
    version->setTextFormat(Qt::PlainText);
    grid->addWidget(version, 0, 1);
    auto* second = new QLabel(T(TextId::AboutSecondLine), this);
    second->setTextFormat(Qt::PlainText);
    grid->addWidget(second, 1, 1);
    auto* link = new QLabel(this);
    link->setObjectName("vantrel-about-link");
    link->setTextFormat(Qt::RichText);
    // Both values go into one arg() call, which fills %1 and %2 together; with chained calls a
    // "%1" inside the address could be taken for a place marker. Escaping keeps quotes and angle
    // brackets from ending the attribute or the tag.
    link->setText(QString("<a href=\"%1\">%2</a>")
                      .arg(T(TextId::AboutLinkTarget).toHtmlEscaped(),
                           T(TextId::AboutLinkText).toHtmlEscaped()));
    link->setOpenExternalLinks(true);
    grid->addWidget(link, 2, 0, 1, 2, Qt::AlignHCenter);
    // Support asks which of the desktop's ways in types the keys.
    auto* keys = new QLabel("Keys typed through: " + QString::fromStdString(keySink), this);
    keys->setObjectName("vantrel-about-keys");
    keys->setTextFormat(Qt::PlainText);
    grid->addWidget(keys, 3, 0, 1, 2);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(T(TextId::AboutOk), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    grid->addWidget(buttons, 4, 0, 1, 2);
    // Taken last, because the size hint counts only what the grid already holds.
    setFixedSize(sizeHint());
}

}  // namespace vantrel
