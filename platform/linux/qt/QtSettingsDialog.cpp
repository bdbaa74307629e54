// QtSettingsDialog: the values in groups, checked before they are handed back.
#include "QtSettingsDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Profile.h"
#include "app/Strings.h"

namespace vantrel {
namespace {

// The request list: each family with its command, then the user's own.
const char* const kPresetNames[kRequestPresetCount] = {"A&D (Q)", "Mettler Toledo MT-SICS (SI)",
                                                       "Sartorius (ESC P)", "Ohaus (IP)", nullptr};

// Virtual keys offered for the hot key: F1-F12, A-Z, 0-9.
std::vector<std::uint8_t> HotKeyKeys() {
    std::vector<std::uint8_t> keys;
    for (std::uint8_t k = 0x70; k <= 0x7B; ++k) keys.push_back(k);
    for (std::uint8_t k = 'A'; k <= 'Z'; ++k) keys.push_back(k);
    for (std::uint8_t k = '0'; k <= '9'; ++k) keys.push_back(k);
    return keys;
}

}  // namespace

QtSettingsDialog::QtSettingsDialog(QWidget* parent, UiLanguage language,
                                   const UserSettings& current)
    : QDialog(parent), language_(language), base_(current) {
    auto text = [language](TextId id) { return QString::fromUtf8(Text(language, id)); };
    setObjectName("vantrel-settings");
    setWindowTitle(text(TextId::SettingsCaption));
    auto* layout = new QVBoxLayout(this);

    layout->addWidget(TypingGroup(current));
    auto* afterRow = new QFormLayout;
    after_ = new QComboBox(this);
    after_->setObjectName("settings-after");
    for (TextId id :
         {TextId::SettingsAfterNothing, TextId::SettingsAfterEnter, TextId::SettingsAfterTab}) {
        after_->addItem(text(id));
    }
    after_->setCurrentIndex(static_cast<int>(current.afterReading));
    afterRow->addRow(text(TextId::SettingsAfterReading), after_);
    layout->addLayout(afterRow);

    layout->addWidget(AskGroup(current));

    stableOnly_ = new QCheckBox(text(TextId::SettingsStableOnly), this);
    stableOnly_->setObjectName("settings-stable-only");
    stableOnly_->setChecked(current.stableOnly);
    lineEnd_ = new QCheckBox(text(TextId::SettingsLineEnd), this);
    lineEnd_->setObjectName("settings-line-end");
    lineEnd_->setChecked(current.typeAtLineEnd);
    session_ = new QCheckBox(text(TextId::SettingsStartWithSession), this);
    session_->setObjectName("settings-session");
    session_->setChecked(current.startWithSession);
    for (QWidget* box : {stableOnly_, lineEnd_, session_}) layout->addWidget(box);
    // Last, so the keys that reach the settings above stay as they were.
    layout->addWidget(LineGroup(current.line));

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(text(TextId::SettingsOk), QDialogButtonBox::AcceptRole)
        ->setObjectName("settings-ok");
    buttons->addButton(text(TextId::SettingsCancel), QDialogButtonBox::RejectRole)
        ->setObjectName("settings-cancel");
    // The search starts once these values are stored: the settings window closes as with OK.
    QPushButton* find = buttons->addButton(text(TextId::FindItem), QDialogButtonBox::ActionRole);
    find->setObjectName("settings-find-scale");
    find->setAutoDefault(false);
    connect(find, &QPushButton::clicked, this, [this] {
        findRequested_ = true;
        accept();
        if (result() != QDialog::Accepted) findRequested_ = false;
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QtSettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QtSettingsDialog::reject);
    layout->addWidget(buttons);
    UpdateEnabled();
}

QWidget* QtSettingsDialog::AskGroup(const UserSettings& current) {
    auto text = [this](TextId id) { return QString::fromUtf8(Text(language_, id)); };
    auto* group = new QGroupBox(text(TextId::SettingsAsk), this);
    auto* grid = new QVBoxLayout(group);

    askOff_ = new QRadioButton(text(TextId::SettingsAskOff), group);
    askOff_->setObjectName("settings-ask-off");
    grid->addWidget(askOff_);

    auto* timerRow = new QHBoxLayout;
    askTimer_ = new QRadioButton(text(TextId::SettingsAskTimer), group);
    askTimer_->setObjectName("settings-ask-timer");
    interval_ = new QSpinBox(group);
    interval_->setObjectName("settings-interval");
    interval_->setRange(kAskIntervalMinMs, kAskIntervalMaxMs);
    interval_->setSingleStep(100);
    interval_->setValue(current.askIntervalMs);
    timerRow->addWidget(askTimer_);
    timerRow->addWidget(interval_);
    timerRow->addStretch();
    grid->addLayout(timerRow);

    auto* keyRow = new QHBoxLayout;
    askHotKey_ = new QRadioButton(text(TextId::SettingsAskHotKey), group);
    askHotKey_->setObjectName("settings-ask-hotkey");
    keyRow->addWidget(askHotKey_);
    control_ = new QCheckBox("Ctrl", group);
    alt_ = new QCheckBox("Alt", group);
    shift_ = new QCheckBox("Shift", group);
    super_ = new QCheckBox("Super", group);
    control_->setChecked(current.askHotKey.modifiers & HotKey::kControl);
    alt_->setChecked(current.askHotKey.modifiers & HotKey::kAlt);
    shift_->setChecked(current.askHotKey.modifiers & HotKey::kShift);
    super_->setChecked(current.askHotKey.modifiers & HotKey::kSuper);
    key_ = new QComboBox(group);
    key_->setObjectName("settings-hotkey-key");
    for (const std::uint8_t k : HotKeyKeys()) {
        key_->addItem(QString::fromStdString(HotKey{0, k}.Name()), k);
        if (k == current.askHotKey.key) key_->setCurrentIndex(key_->count() - 1);
    }
    for (QWidget* w : {static_cast<QWidget*>(control_), static_cast<QWidget*>(alt_),
                       static_cast<QWidget*>(shift_), static_cast<QWidget*>(super_),
                       static_cast<QWidget*>(key_)}) {
        keyRow->addWidget(w);
    }
    keyRow->addStretch();
    grid->addLayout(keyRow);

    auto* form = new QFormLayout;
    preset_ = new QComboBox(group);
    preset_->setObjectName("settings-request");
    for (int i = 0; i < kRequestPresetCount; ++i) {
        preset_->addItem(kPresetNames[i] != nullptr ? QString::fromUtf8(kPresetNames[i])
                                                    : text(TextId::SettingsRequestOwn));
    }
    preset_->setCurrentIndex(static_cast<int>(current.requestPreset));
    form->addRow(text(TextId::SettingsRequest), preset_);
    ownRequest_ = new QLineEdit(QString::fromStdString(current.ownRequestText), group);
    ownRequest_->setObjectName("settings-own-request");
    ownRequest_->setPlaceholderText("SI\\r\\n");
    form->addRow(text(TextId::SettingsRequestOwn), ownRequest_);
    form->addRow(QString(), new QLabel(text(TextId::SettingsRequestHint), group));
    grid->addLayout(form);

    switch (current.ask) {
        case AskScale::Timer:
            askTimer_->setChecked(true);
            break;
        case AskScale::HotKey:
            askHotKey_->setChecked(true);
            break;
        case AskScale::Off:
            askOff_->setChecked(true);
            break;
    }
    for (QRadioButton* b : {askOff_, askTimer_, askHotKey_}) {
        connect(b, &QRadioButton::toggled, this, &QtSettingsDialog::UpdateEnabled);
    }
    connect(preset_, &QComboBox::currentIndexChanged, this, &QtSettingsDialog::UpdateEnabled);
    return group;
}

QWidget* QtSettingsDialog::LineGroup(const LineSettings& current) {
    auto text = [this](TextId id) { return QString::fromUtf8(Text(language_, id)); };
    auto* group = new QGroupBox(text(TextId::SettingsLine), this);
    group->setObjectName("settings-line");
    auto* form = new QFormLayout(group);
    // A list of rows in the order of the value's numbers, the current one chosen.
    auto choices = [&](const char* name, TextId label, std::initializer_list<QString> rows,
                       int chosen) {
        auto* box = new QComboBox(group);
        box->setObjectName(name);
        for (const QString& row : rows) box->addItem(row);
        box->setCurrentIndex(chosen);
        form->addRow(text(label), box);
        return box;
    };
    dataBits_ = choices("settings-data-bits", TextId::SettingsDataBits, {"7", "8"},
                        current.dataBits == 7 ? 0 : 1);
    parity_ = choices("settings-parity", TextId::SettingsParity,
                      {text(TextId::SettingsParityNone), text(TextId::SettingsParityEven),
                       text(TextId::SettingsParityOdd), text(TextId::SettingsParityMark),
                       text(TextId::SettingsParitySpace)},
                      static_cast<int>(current.parity));
    stopBits_ = choices("settings-stop-bits", TextId::SettingsStopBits, {"1", "2"},
                        current.stopBits == 2 ? 1 : 0);
    flow_ = choices("settings-flow", TextId::SettingsFlow,
                    {text(TextId::SettingsFlowNone), text(TextId::SettingsFlowRtsCts),
                     text(TextId::SettingsFlowXonXoff)},
                    static_cast<int>(current.flow));
    dtrRts_ = new QCheckBox(text(TextId::SettingsRaiseDtrRts), group);
    dtrRts_->setObjectName("settings-dtr-rts");
    dtrRts_->setChecked(current.raiseDtrRts);
    form->addRow(dtrRts_);
    return group;
}

void QtSettingsDialog::UpdateEnabled() {
    interval_->setEnabled(askTimer_->isChecked());
    for (QWidget* w : {static_cast<QWidget*>(control_), static_cast<QWidget*>(alt_),
                       static_cast<QWidget*>(shift_), static_cast<QWidget*>(super_),
                       static_cast<QWidget*>(key_)}) {
        w->setEnabled(askHotKey_->isChecked());
    }
    const bool asking = !askOff_->isChecked();
    preset_->setEnabled(asking);
    ownRequest_->setEnabled(asking &&
                            preset_->currentIndex() == static_cast<int>(RequestPreset::Own));
}

QWidget* QtSettingsDialog::TypingGroup(const UserSettings& current) {
    auto text = [this](TextId id) { return QString::fromUtf8(Text(language_, id)); };
    auto* group = new QGroupBox(text(TextId::SettingsTyping), this);
    auto* form = new QFormLayout(group);
    keyDelay_ = new QSpinBox(group);
    keyDelay_->setObjectName("settings-key-delay");
    keyDelay_->setRange(0, kKeyDelayMax);
    keyDelay_->setValue(current.keyDelayMs);
    form->addRow(text(TextId::SettingsKeyDelay), keyDelay_);
    method_ = new QComboBox(group);
    method_->setObjectName("settings-typing-method");
    // Rows in the order of TypingMethod's values.
    for (TextId id :
         {TextId::SettingsTypeLayout, TextId::SettingsTypeUnicode, TextId::SettingsTypeUsKeys}) {
        method_->addItem(text(id));
    }
    method_->setCurrentIndex(static_cast<int>(current.typingMethod));
    form->addRow(text(TextId::SettingsTypeMethod), method_);
    return group;
}

UserSettings QtSettingsDialog::Values() const {
    UserSettings s = base_;
    s.keyDelayMs = keyDelay_->value();
    s.typingMethod = static_cast<TypingMethod>(method_->currentIndex());
    s.afterReading = static_cast<AfterReading>(after_->currentIndex());
    s.ask = askTimer_->isChecked()    ? AskScale::Timer
            : askHotKey_->isChecked() ? AskScale::HotKey
                                      : AskScale::Off;
    s.askIntervalMs = interval_->value();
    s.askHotKey.modifiers =
        (control_->isChecked() ? HotKey::kControl : 0) | (alt_->isChecked() ? HotKey::kAlt : 0) |
        (shift_->isChecked() ? HotKey::kShift : 0) | (super_->isChecked() ? HotKey::kSuper : 0);
    s.askHotKey.key = static_cast<std::uint8_t>(key_->currentData().toUInt());
    s.requestPreset = static_cast<RequestPreset>(preset_->currentIndex());
    s.ownRequestText = ownRequest_->text().toStdString();
    s.stableOnly = stableOnly_->isChecked();
    s.typeAtLineEnd = lineEnd_->isChecked();
    s.startWithSession = session_->isChecked();
    s.line.dataBits = dataBits_->currentIndex() == 0 ? 7 : 8;
    s.line.parity = static_cast<Parity>(parity_->currentIndex());
    s.line.stopBits = stopBits_->currentIndex() == 1 ? 2 : 1;
    s.line.flow = static_cast<FlowControl>(flow_->currentIndex());
    s.line.raiseDtrRts = dtrRts_->isChecked();
    return s;
}

bool QtSettingsDialog::Check() {
    const UserSettings s = Values();
    std::string bytes;
    TextId problem{};
    if (!ParseRequestText(s.ownRequestText, bytes)) {
        // An own text that is not used may stay as it was, but only a readable one is stored.
        if (s.requestPreset == RequestPreset::Own || s.ownRequestText != base_.ownRequestText) {
            problem = TextId::SettingsBadRequest;
        }
    }
    HotKey key;
    if (s.ask == AskScale::HotKey && !HotKey::Unpack(s.askHotKey.Packed(), key)) {
        problem = TextId::SettingsHotKeyRule;
    }
    if (problem == TextId{}) return true;
    QMessageBox::warning(this, windowTitle(), QString::fromUtf8(Text(language_, problem)));
    return false;
}

void QtSettingsDialog::accept() {
    if (Check()) QDialog::accept();
}

}  // namespace vantrel
