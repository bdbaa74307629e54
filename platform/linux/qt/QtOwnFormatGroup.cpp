// QtOwnFormatGroup: the ring of received lines read under the pattern in the field.
#include "QtOwnFormatGroup.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "app/OwnFormatTexts.h"
#include "app/Strings.h"
#include "readings/RecentLines.h"

namespace vantrel {
namespace {

// Often enough that a line shows while the user looks at the scale, rare enough to cost nothing.
constexpr int kPollMs = 250;

}  // namespace

// Shows the last received lines beside what each reads as, and reads them again as the user edits
// the pattern. Lines come in by polling: a timer calls Refresh(), which copies the received lines
// and rebuilds the rows when they differ from shown_. An edit takes another path: Reads() judges
// the pattern and puts the verdict under the field, then Refresh() reads the same lines anew. The
// constructor makes both calls itself, since the field gets its first text before textChanged is
// connected.
QtOwnFormatGroup::QtOwnFormatGroup(QWidget* parent, UiLanguage language, const std::string& current)
    : QGroupBox(QString::fromUtf8(Text(language, TextId::OwnGroup)), parent), language_(language) {
    setObjectName("settings-own-format-group");
    auto* layout = new QVBoxLayout(this);
    lines_ = new QTreeWidget(this);
    lines_->setObjectName("settings-last-lines");
    lines_->setColumnCount(2);
    lines_->setHeaderHidden(true);
    lines_->setRootIsDecorated(false);
    lines_->setMinimumSize(520, 180);
    lines_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    layout->addWidget(lines_);
    auto* row = new QFormLayout;
    pattern_ = new QLineEdit(QString::fromStdString(current), this);
    pattern_->setObjectName("settings-own-format");
    row->addRow(QString::fromUtf8(Text(language, TextId::OwnPattern)), pattern_);
    layout->addLayout(row);
    check_ = new QLabel(this);
    check_->setObjectName("settings-own-format-check");
    check_->setWordWrap(true);
    layout->addWidget(check_);
    connect(pattern_, &QLineEdit::textChanged, this, [this] {
        Reads();
        // The received lines may be the same as before, yet read differently under the new
        // pattern; with shown_ kept, Refresh() would return early and leave the old readings.
        shown_.clear();
        Refresh();
    });
    poll_ = new QTimer(this);
    connect(poll_, &QTimer::timeout, this, &QtOwnFormatGroup::Refresh);
    poll_->start(kPollMs);
    Reads();
    Refresh();
}

std::string QtOwnFormatGroup::pattern() const {
    return pattern_->text().toStdString();
}

bool QtOwnFormatGroup::Reads() {
    const OwnFormatCheck check =
        CheckOwnFormat(pattern(), [this](TextId id) { return std::string(Text(language_, id)); });
    // The label takes check.said either way, but fault_ keeps it only when the pattern fails, so
    // fault() never returns a mere hint.
    fault_ = check.reads ? QString() : QString::fromStdString(check.said);
    check_->setText(QString::fromStdString(check.said));
    // The fault stands out from the hint.
    check_->setStyleSheet(check.reads ? QString() : "color: #c00000;");
    emit changed();
    return check.reads;
}

QString QtOwnFormatGroup::shownRows() const {
    QStringList rows;
    for (int i = 0; i < lines_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lines_->topLevelItem(i);
        rows << item->text(0) + " => " + item->text(1);
    }
    return rows.join(" | ");
}

void QtOwnFormatGroup::Refresh() {
    std::vector<std::string> lines = ReceivedLines().Lines();
    // Unchanged lines keep their rows, so a tick does not rebuild the list or move the user's
    // scroll position.
    if (lines == shown_ && lines_->topLevelItemCount() > 0) return;
    shown_ = lines;
    lines_->clear();
    const TextOf text = [this](TextId id) { return std::string(Text(language_, id)); };
    for (const LineReadsAs& row : LinesReadUnder(lines, pattern(), text)) {
        lines_->addTopLevelItem(new QTreeWidgetItem(
            {QString::fromStdString(row.line), QString::fromStdString(row.readsAs)}));
    }
    lines_->scrollToBottom();
    emit changed();
}

}  // namespace vantrel
