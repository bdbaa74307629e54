// QtFindScaleDialog: the search runs on a thread of its own; its steps come to the window
// through queued calls, so the window stays live and Cancel ends the search at once.
#include "QtFindScaleDialog.h"

#include <QHBoxLayout>
#include <QMetaObject>
#include <QVBoxLayout>

#include "app/FindScaleTexts.h"
#include "app/Strings.h"

namespace vantrel {
namespace {

// QProgressBar counts in whole numbers, so a step's fraction is shown in thousandths: 0.25 puts
// the bar at 250.
constexpr int kBarSteps = 1000;

}  // namespace

QtFindScaleDialog::QtFindScaleDialog(QWidget* parent, UiLanguage language, SerialPlatform& serial,
                                     SearchTargets targets)
    : QDialog(parent),
      language_(language),
      serial_(serial),
      targets_(std::move(targets)),
      text_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      primary_(new QPushButton(this)),
      cancel_(new QPushButton(this)) {
    setObjectName("vantrel-find-window");
    setWindowTitle(QString::fromUtf8(Text(language, TextId::FindCaption)));
    text_->setObjectName("vantrel-find-text");
    text_->setWordWrap(true);
    text_->setMinimumWidth(420);
    // The targets are read from the member, because the parameter was moved from in the
    // initialiser list.
    text_->setText(QString::fromUtf8(NoteText(language, targets_)));
    bar_->setObjectName("vantrel-find-progress");
    bar_->setRange(0, kBarSteps);
    bar_->setValue(0);
    bar_->setVisible(false);
    primary_->setObjectName("vantrel-find-primary");
    primary_->setText(QString::fromUtf8(Text(language, TextId::FindStart)));
    primary_->setDefault(true);
    cancel_->setObjectName("vantrel-find-cancel");
    cancel_->setText(QString::fromUtf8(Text(language, TextId::SettingsCancel)));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(primary_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(bar_);
    layout->addLayout(buttons);

    // One button serves two stages: it starts the search from the note, and takes the result once
    // a scale is found. In the other stages it is hidden and a click does nothing.
    connect(primary_, &QPushButton::clicked, this, [this] {
        if (stage_ == Stage::Note) {
            Start();
        } else if (stage_ == Stage::Found) {
            chosen_ = result_;
            accept();
        }
    });
    connect(cancel_, &QPushButton::clicked, this, &QtFindScaleDialog::reject);
}

// The worker uses this object and search_, and a std::thread destroyed while joinable ends the
// program, so the thread is joined before the members go.
QtFindScaleDialog::~QtFindScaleDialog() {
    StopSearch();
}

void QtFindScaleDialog::Changed() {
    if (onChange) onChange();
}

void QtFindScaleDialog::Start() {
    stage_ = Stage::Searching;
    primary_->setVisible(false);
    bar_->setVisible(true);
    cancel_->setDefault(true);
    cancel_->setFocus();
    text_->setText(QString());
    search_ = std::make_unique<ScaleSearch>(serial_, targets_);
    // Run blocks on the worker thread and each step is posted to the window's thread. The result
    // is posted last by the same thread, so Finish runs after every ShowStep.
    worker_ = std::thread([this] {
        const SearchResult result = search_->Run([this](const SearchStep& step) {
            QMetaObject::invokeMethod(
                this, [this, step] { ShowStep(step); }, Qt::QueuedConnection);
        });
        QMetaObject::invokeMethod(
            this, [this, result] { Finish(result); }, Qt::QueuedConnection);
    });
    Changed();
}

void QtFindScaleDialog::ShowStep(const SearchStep& step) {
    // Steps queued before a Cancel can still arrive after it; the stage has changed by then and
    // they are dropped.
    if (stage_ != Stage::Searching) return;
    if (step.outcome == SearchStep::Running) {
        text_->setText(QString::fromUtf8(TryingText(language_, step, targets_)));
    }
    bar_->setValue(static_cast<int>(step.fraction * kBarSteps));
    Changed();
}

void QtFindScaleDialog::Finish(const SearchResult& result) {
    if (stage_ != Stage::Searching) return;
    // The wait is short: posting this call was the last thing the worker did.
    if (worker_.joinable()) worker_.join();
    result_ = result;
    bar_->setValue(kBarSteps);
    if (result.found) {
        stage_ = Stage::Found;
        text_->setText(QString::fromUtf8(FoundText(language_, result, targets_)));
        primary_->setText(QString::fromUtf8(Text(language_, TextId::FindUse)));
        primary_->setVisible(true);
        primary_->setDefault(true);
        primary_->setFocus();
    } else {
        stage_ = Stage::Nothing;
        text_->setText(QString::fromUtf8(NothingFoundText(language_, result, targets_)));
        cancel_->setFocus();
    }
    adjustSize();
    Changed();
}

// Cancel comes before the join, or the join would wait for the whole search. A second call, as
// from the destructor after reject, finds nothing left to join.
void QtFindScaleDialog::StopSearch() {
    if (search_ != nullptr) search_->Cancel();
    if (worker_.joinable()) worker_.join();
}

void QtFindScaleDialog::reject() {
    // The search's last queued calls find the window still there: it goes only after exec.
    StopSearch();
    // Leaving Searching makes ShowStep and Finish ignore calls that are still queued; a scale
    // already found keeps its stage.
    stage_ = stage_ == Stage::Searching ? Stage::Nothing : stage_;
    QDialog::reject();
}

}  // namespace vantrel
