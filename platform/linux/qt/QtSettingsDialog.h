// The settings window on Linux: Qt widgets over UserSettings.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <optional>

#include "QtHotKeyKeys.h"
#include "app/Strings.h"
#include "app/UiLanguage.h"
#include "app/UserSettings.h"

namespace vantrel {

class QtSettingsDialog : public QDialog {
    Q_OBJECT
  public:
    // `desktopMark` is the desktop's decimal mark, shown beside its choice.
    QtSettingsDialog(QWidget* parent, UiLanguage language, const UserSettings& current,
                     const std::string& desktopMark = ".");

    // The values as the window shows them; valid after the dialog was accepted.
    UserSettings Values() const;
    // The window was closed with "Find the scale...": its values are to be stored, then the
    // search started.
    bool findRequested() const { return findRequested_; }

  public slots:
    void accept() override;

  signals:
    // The window of the last lines opened, changed what it shows, or closed.
    void ownFormatViewChanged();

  private:
    // Zero's and tare's: a box that chooses a key at all, and the key.
    struct CommandKey {
        QCheckBox* on = nullptr;
        QtHotKeyKeys* keys = nullptr;
        std::optional<HotKey> Value() const;
    };

    QWidget* TypingGroup(const UserSettings& current);
    QWidget* AskGroup(const UserSettings& current);
    QWidget* LineGroup(const LineSettings& current);
    CommandKey CommandKeyRow(QVBoxLayout& rows, TextId label, const std::optional<HotKey>& current,
                             const QString& name);
    QWidget* ReadingGroup(const UserSettings& current, const std::string& desktopMark);
    QWidget* NetworkGroup(const NetworkScale& current);
    QLayout* OwnFormatRow(const std::string& current);
    // Says under the template, as it is typed, whether it reads; true when it does.
    bool CheckTemplate();
    void ChooseLogFolder();
    void UpdateEnabled();
    // True when the values may be stored; otherwise says why.
    bool Check();

    UiLanguage language_;
    UserSettings base_;
    QSpinBox* keyDelay_;
    QComboBox* method_;
    QComboBox* after_;
    QRadioButton* askOff_;
    QRadioButton* askTimer_;
    QRadioButton* askHotKey_;
    QSpinBox* interval_;
    QtHotKeyKeys* askKeys_;
    QVBoxLayout* commandKeys_;
    CommandKey zeroKey_;
    CommandKey tareKey_;
    QComboBox* preset_;
    QLineEdit* ownRequest_;
    QCheckBox* stableOnly_;
    QCheckBox* lineEnd_;
    QCheckBox* session_;
    QComboBox* dataBits_;
    QComboBox* parity_;
    QComboBox* stopBits_;
    QComboBox* flow_;
    QCheckBox* dtrRts_;
    QLineEdit* networkHost_;
    QSpinBox* networkPort_;
    QCheckBox* networkComPort_;
    QRadioButton* asSent_;
    QRadioButton* reading_;
    QLineEdit* template_;
    QLabel* templateCheck_;
    QComboBox* decimalMark_;
    QComboBox* unparsed_;
    QLineEdit* logFolder_;
    // The user's own format; its window shows the last lines read under it.
    QLineEdit* ownFormat_;
    bool findRequested_ = false;
};

}  // namespace vantrel
