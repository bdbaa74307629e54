// The search window on Linux: the note of what it writes, the search with its progress and
// Cancel, then the scale found with "Use it" and "Cancel", or what was tried.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "app/UiLanguage.h"
#include "search/ScaleSearch.h"
#include "search/SearchTargets.h"

namespace vantrel {

class QtFindScaleDialog : public QDialog {
    Q_OBJECT
  public:
    enum class Stage { Note, Searching, Found, Nothing };

    QtFindScaleDialog(QWidget* parent, UiLanguage language, SerialPlatform& serial,
                      SearchTargets targets);
    ~QtFindScaleDialog() override;

    // The scale found, once the user chose "Use it".
    const std::optional<SearchResult>& chosen() const { return chosen_; }
    Stage stage() const { return stage_; }
    std::string shownText() const { return text_->text().toStdString(); }
    // Called after every change of what the window shows.
    std::function<void()> onChange;

  public slots:
    void reject() override;

  private:
    void Start();
    void ShowStep(const SearchStep& step);
    void Finish(const SearchResult& result);
    void StopSearch();
    void Changed();

    UiLanguage language_;
    SerialPlatform& serial_;
    SearchTargets targets_;
    QLabel* text_;
    QProgressBar* bar_;
    QPushButton* primary_;  // Start, then Use it
    QPushButton* cancel_;
    Stage stage_ = Stage::Note;
    std::unique_ptr<ScaleSearch> search_;
    std::thread worker_;
    SearchResult result_;
    std::optional<SearchResult> chosen_;
};

}  // namespace vantrel
