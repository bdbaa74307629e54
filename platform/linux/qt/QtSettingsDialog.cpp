// QtSettingsDialog: the values in groups, checked before they are handed back.
#include "QtSettingsDialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "QtHotKeyKeys.h"
#include "QtOwnFormatDialog.h"
#include "app/OwnFormatTexts.h"
#include "app/Profile.h"
#include "app/Strings.h"

namespace vantrel {
namespace {

// The request list: each family with its command, then the user's own.
const char* const kPresetNames[kRequestPresetCount] = {"A&D (Q)", "Mettler Toledo MT-SICS (SI)",
                                                       "Sartorius (ESC P)", "Ohaus (IP)", nullptr};

}  // namespace

// Builds the settings window from a copy of the current settings and turns its controls back into
// settings. Each group builder fills its controls before it connects their signals, because
// UpdateEnabled() reads controls of several groups and may run only once they all exist. Values()
// starts from base_ and overwrites what the controls cover. OK and the find button both end in
// accept(), which closes the window only if Check() finds nothing wrong; what the user typed stays
// in place otherwise.
QtSettingsDialog::QtSettingsDialog(QWidget* parent, UiLanguage language,
                                   const UserSettings& current, const std::string& desktopMark)
    : QDialog(parent), language_(language), base_(current) {
    auto text = [language](TextId id) { return QString::fromUtf8(Text(language, id)); };
    setObjectName("vantrel-settings");
    setWindowTitle(text(TextId::SettingsCaption));
    auto* outer = new QVBoxLayout(this);
    // The window takes the size its controls ask for, the wrapped template check's lines
    // included; a smaller one would squeeze the lists below it (a window's least size leaves
    // wrapped lines out).
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto* columns = new QHBoxLayout;
    auto* layout = new QVBoxLayout;
    columns->addLayout(layout);
    outer->addLayout(columns);

    layout->addWidget(TypingGroup(current));
    auto* afterRow = new QFormLayout;
    after_ = new QComboBox(this);
    after_->setObjectName("settings-after");
    // The row number is the stored value: the index is set from afterReading below and cast back
    // to AfterReading in Values(), so these rows must keep the order of the enum's values.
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
    // The right column is the taller: the room left over goes below the last check box.
    layout->addStretch();
    // Made after the others, so the keyboard reaches them after the settings above; the line
    // first, so the keys that reach it stay as they were.
    auto* right = new QVBoxLayout;
    right->addWidget(LineGroup(current.line));
    right->addWidget(ReadingGroup(current, desktopMark));
    // The stretch takes index 2, behind the line group at 0 and the reading group at 1. The
    // network group is later inserted at index 2 and pushes the stretch to 3, so a widget added
    // here changes where that group lands.
    right->addStretch();
    columns->addLayout(right);
    // Needs AskGroup() to have run, since that makes the commandKeys_ layout these rows go into.
    // Both keys must be set before UpdateEnabled() runs, which reads them without a null test.
    zeroKey_ = CommandKeyRow(*commandKeys_, TextId::SettingsZeroHotKey, current.zeroHotKey, "zero");
    tareKey_ = CommandKeyRow(*commandKeys_, TextId::SettingsTareHotKey, current.tareHotKey, "tare");
    // Made last but for the own format, so the keys that reach the settings above stay as they
    // were; in the right column, under what to type, where the window has room for it.
    right->insertWidget(2, NetworkGroup(current.network));
    // Last in keyboard order, like the group above.
    outer->addLayout(OwnFormatRow(current.ownFormat));

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(text(TextId::SettingsOk), QDialogButtonBox::AcceptRole)
        ->setObjectName("settings-ok");
    buttons->addButton(text(TextId::SettingsCancel), QDialogButtonBox::RejectRole)
        ->setObjectName("settings-cancel");
    // The search starts once these values are stored: the settings window closes as with OK.
    QPushButton* find = buttons->addButton(text(TextId::FindItem), QDialogButtonBox::ActionRole);
    find->setObjectName("settings-find-scale");
    // A push button in a dialog is an auto-default one unless told otherwise, and would answer
    // Enter while it has the focus.
    find->setAutoDefault(false);
    connect(find, &QPushButton::clicked, this, [this] {
        // Set before accept(), because QDialog::accept() emits its signals before it returns and a
        // listener may ask for the flag then. If Check() refuses, the window stays open and
        // result() is not Accepted, so the request is taken back; a later plain OK then does not
        // start a search.
        findRequested_ = true;
        accept();
        if (result() != QDialog::Accepted) findRequested_ = false;
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QtSettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QtSettingsDialog::reject);
    outer->addWidget(buttons);
    // Comes last, when every control it reads has been made; the first values were set before the
    // signals were connected, so nothing has enabled or disabled the controls yet.
    UpdateEnabled();
}

// Pairs the pattern field with a button that opens the received lines. That window starts from the
// text in the field, stored or not, and its result goes back into the field only, so it still
// takes this window's OK to keep it.
QLayout* QtSettingsDialog::OwnFormatRow(const std::string& current) {
    auto text = [this](TextId id) { return QString::fromUtf8(Text(language_, id)); };
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(text(TextId::OwnPattern), this);
    ownFormat_ = new QLineEdit(QString::fromStdString(current), this);
    ownFormat_->setObjectName("settings-own-format");
    label->setBuddy(ownFormat_);
    auto* lines = new QPushButton(text(TextId::OwnLinesButton), this);
    lines->setObjectName("settings-last-lines");
    lines->setAutoDefault(false);
    connect(lines, &QPushButton::clicked, this, [this] {
        // Lives on the stack for the length of exec(), which runs its own event loop; the queued
        // call below is delivered inside that loop. The connection to its group ends when the view
        // is destroyed.
        QtOwnFormatDialog view(this, language_, ownFormat_->text().toStdString());
        connect(view.group(), &QtOwnFormatGroup::changed, this,
                &QtSettingsDialog::ownFormatViewChanged);
        // Said once it is up: what it shows at first came before the connection.
        QMetaObject::invokeMethod(
            this, [this] { emit ownFormatViewChanged(); }, Qt::QueuedConnection);
        const bool accepted = view.exec() == QDialog::Accepted;
        // Cancel leaves the field as it was, whatever was typed in the view.
        if (accepted) ownFormat_->setText(QString::fromStdString(view.pattern()));
        // Emitted after OK and after Cancel alike, once exec() has hidden the view; the view
        // itself is destroyed only when this handler returns.
        emit ownFormatViewChanged();
    });
    row->addWidget(label);
    row->addWidget(ownFormat_, 1);
    row->addWidget(lines);
    return row;
}

QWidget* QtSettingsDialog::AskGroup(const UserSettings& current) {
    auto text = [this](TextId id) { return QString::fromUtf8(Text(language_, id)); };
    auto* group = new QGroupBox(text(TextId::SettingsAsk), this);
    auto* grid = new QVBoxLayout(group);

    // The three radio buttons exclude one another because they share the parent group, though they
    // sit in different layouts. Giving one of them another parent would let two be checked at
    // once.
    askOff_ = new QRadioButton(text(TextId::SettingsAskOff), group);
    askOff_->setObjectName("settings-ask-off");
    grid->addWidget(askOff_);

    auto* timerRow = new QHBoxLayout;
    askTimer_ = new QRadioButton(text(TextId::SettingsAskTimer), group);
    askTimer_->setObjectName("settings-ask-timer");
    interval_ = new QSpinBox(group);
    interval_->setObjectName("settings-interval");
    // The range has to come before the value: a new spin box ends at 99, so an interval of 500 set
    // first would be cut to 99. A stored value outside the range is moved to the nearest bound,
    // and Values() then returns that bound.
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
    askKeys_ = new QtHotKeyKeys(current.askHotKey, "settings-hotkey-key", group);
    keyRow->addWidget(askKeys_);
    keyRow->addStretch();
    grid->addLayout(keyRow);

    auto* form = new QFormLayout;
    preset_ = new QComboBox(group);
    preset_->setObjectName("settings-request");
    // Row i stands for the RequestPreset of value i, and Values() casts the row back. The null
    // name marks the row for the user's own request, whose label is translated while the others
    // are fixed names.
    for (int i = 0; i < kRequestPresetCount; ++i) {
        preset_->addItem(kPresetNames[i] != nullptr ? QString::fromUtf8(kPresetNames[i])
                                                    : text(TextId::SettingsRequestOwn));
    }
    preset_->setCurrentIndex(static_cast<int>(current.requestPreset));
    form->addRow(text(TextId::SettingsRequest), preset_);
    ownRequest_ = new QLineEdit(QString::fromStdString(current.ownRequestText), group);
    ownRequest_->setObjectName("settings-own-request");
    // The doubled backslashes put the four characters \r\n into the hint as the user would type
    // them, not a carriage return and a line feed.
    ownRequest_->setPlaceholderText("SI\\r\\n");
    form->addRow(text(TextId::SettingsRequestOwn), ownRequest_);
    form->addRow(QString(), new QLabel(text(TextId::SettingsRequestHint), group));
    grid->addLayout(form);
    // Filled last, so the keyboard reaches zero's and tare's keys after every other setting.
    commandKeys_ = new QVBoxLayout;
    grid->addLayout(commandKeys_);

    // Checked before the signals below are connected: UpdateEnabled() also reads the zero and tare
    // keys, which do not exist until the constructor has gone on to CommandKeyRow().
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
    // Moving from one choice to another toggles two buttons, so UpdateEnabled() runs twice; it
    // only derives states from the controls, so the repeat does no harm.
    for (QRadioButton* b : {askOff_, askTimer_, askHotKey_}) {
        connect(b, &QRadioButton::toggled, this, &QtSettingsDialog::UpdateEnabled);
    }
    connect(preset_, &QComboBox::currentIndexChanged, this, &QtSettingsDialog::UpdateEnabled);
    return group;
}

// An unticked box gives no key even though the picker beside it still holds one. That combination
// is therefore not stored, and the next window offers the default again.
std::optional<HotKey> QtSettingsDialog::CommandKey::Value() const {
    if (!on->isChecked()) return std::nullopt;
    return keys->Value();
}

// Adds one tick box with its key picker to `rows` and returns pointers to both; the widgets belong
// to the group. `name` does double duty: "zero" gives the object names settings-zero-hotkey and
// settings-zero-hotkey-key, and its first letter gives the default key, here Z. It must not be
// empty, as name[0] is read when no key is set.
QtSettingsDialog::CommandKey QtSettingsDialog::CommandKeyRow(QVBoxLayout& rows, TextId label,
                                                             const std::optional<HotKey>& current,
                                                             const QString& name) {
    // A nested layout finds its widget through the layouts above it, so `rows` must already have
    // been added to the group's layout, as AskGroup() does.
    QWidget* group = rows.parentWidget();
    auto* row = new QHBoxLayout;
    CommandKey key;
    key.on = new QCheckBox(QString::fromUtf8(Text(language_, label)), group);
    key.on->setObjectName("settings-" + name + "-hotkey");
    key.on->setChecked(current.has_value());
    // Unchosen, it offers Ctrl+Alt and the command's initial.
    const HotKey shown = current.value_or(HotKey{
        HotKey::kControl | HotKey::kAlt, static_cast<std::uint8_t>(name[0].toUpper().toLatin1())});
    key.keys = new QtHotKeyKeys(shown, "settings-" + name + "-hotkey-key", group);
    row->addWidget(key.on);
    row->addWidget(key.keys);
    row->addStretch();
    rows.addLayout(row);
    // Connected after setChecked(), so a box that starts ticked does not call UpdateEnabled()
    // while zeroKey_ or tareKey_ is still unset.
    connect(key.on, &QCheckBox::toggled, this, &QtSettingsDialog::UpdateEnabled);
    return key;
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
    // Row 0 is 7 bits and row 1 is 8. A stored value other than 7 shows as 8, and Values() maps
    // the rows back the same way, so an unexpected number becomes 8 on OK.
    dataBits_ = choices("settings-data-bits", TextId::SettingsDataBits, {"7", "8"},
                        current.dataBits == 7 ? 0 : 1);
    // Here the row is the Parity value itself, with no mapping as for the bits; a row moved or
    // inserted would store another parity than the one shown. The flow list below works the same
    // way.
    parity_ = choices("settings-parity", TextId::SettingsParity,
                      {text(TextId::SettingsParityNone), text(TextId::SettingsParityEven),
                       text(TextId::SettingsParityOdd), text(TextId::SettingsParityMark),
                       text(TextId::SettingsParitySpace)},
                      static_cast<int>(current.parity));
    // As with the data bits, one value is singled out: 2 picks row 1, and any other number shows
    // and is stored as 1.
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

// An empty host is allowed and passes Check(); the port keeps a value all the same, since a spin
// box cannot be blank.
QWidget* QtSettingsDialog::NetworkGroup(const NetworkScale& current) {
    auto text = [this](TextId id) { return QString::fromUtf8(Text(language_, id)); };
    auto* group = new QGroupBox(text(TextId::SettingsNetwork), this);
    group->setObjectName("settings-network");
    auto* form = new QFormLayout(group);
    networkHost_ = new QLineEdit(QString::fromStdString(current.host), group);
    networkHost_->setObjectName("settings-network-host");
    form->addRow(text(TextId::SettingsNetworkHost), networkHost_);
    networkPort_ = new QSpinBox(group);
    networkPort_->setObjectName("settings-network-port");
    // Set before the value for the same reason as the interval: port 4001 would be cut to 99 by
    // the default range. A stored 0 comes back as 1.
    networkPort_->setRange(1, 65535);
    networkPort_->setValue(current.port);
    form->addRow(text(TextId::SettingsNetworkPort), networkPort_);
    networkComPort_ = new QCheckBox(text(TextId::SettingsNetworkComPort), group);
    networkComPort_->setObjectName("settings-network-com-port");
    networkComPort_->setChecked(current.comPortControl);
    form->addRow(networkComPort_);
    return group;
}

QWidget* QtSettingsDialog::ReadingGroup(const UserSettings& current,
                                        const std::string& desktopMark) {
    auto text = [this](TextId id) { return QString::fromUtf8(Text(language_, id)); };
    auto* group = new QGroupBox(text(TextId::ReadingGroup), this);
    group->setObjectName("settings-what-to-type");
    auto* column = new QVBoxLayout(group);
    // This button and reading_ have this group as parent, so they form a pair of their own and do
    // not affect the choice of when to ask.
    asSent_ = new QRadioButton(text(TextId::ReadingAsSent), group);
    asSent_->setObjectName("settings-as-sent");
    column->addWidget(asSent_);
    auto* templateRow = new QHBoxLayout;
    reading_ = new QRadioButton(text(TextId::ReadingTemplate), group);
    reading_->setObjectName("settings-reading");
    template_ = new QLineEdit(QString::fromStdString(current.readingTemplate), group);
    template_->setObjectName("settings-template");
    template_->setPlaceholderText(ReadingTemplate::kDefault);
    templateRow->addWidget(reading_);
    templateRow->addWidget(template_, 1);
    column->addLayout(templateRow);
    templateCheck_ = new QLabel(group);
    templateCheck_->setObjectName("settings-template-check");
    templateCheck_->setWordWrap(true);
    // Its lines wrap to the width the other controls give the group: the window keeps its width
    // as the check changes with each key.
    templateCheck_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(templateCheck_);
    (current.typeWhat == TypeWhat::Reading ? reading_ : asSent_)->setChecked(true);

    auto* form = new QFormLayout;
    decimalMark_ = new QComboBox(group);
    decimalMark_->setObjectName("settings-decimal-mark");
    // Rows in the order of DecimalMarkChoice's values.
    decimalMark_->addItem(text(TextId::ReadingDecimalDesktop) + " (" +
                          QString::fromStdString(desktopMark) + ")");
    decimalMark_->addItem(text(TextId::ReadingDecimalPoint));
    decimalMark_->addItem(text(TextId::ReadingDecimalComma));
    decimalMark_->setCurrentIndex(static_cast<int>(current.decimalMark));
    form->addRow(text(TextId::ReadingDecimalMark), decimalMark_);
    unparsed_ = new QComboBox(group);
    unparsed_->setObjectName("settings-unparsed");
    // The rows follow the order of the UnparsedLines values, to which Values() casts the index.
    unparsed_->addItem(text(TextId::ReadingUnparsedTyped));
    unparsed_->addItem(text(TextId::ReadingUnparsedLeftOut));
    unparsed_->setCurrentIndex(static_cast<int>(current.unparsedLines));
    form->addRow(text(TextId::ReadingUnparsed), unparsed_);
    column->addLayout(form);

    column->addWidget(new QLabel(text(TextId::ReadingLogFolder), group));
    auto* folderRow = new QHBoxLayout;
    logFolder_ = new QLineEdit(QString::fromStdString(current.logFolder), group);
    logFolder_->setObjectName("settings-log-folder");
    logFolder_->setPlaceholderText(text(TextId::ReadingLogNone));
    logFolder_->setClearButtonEnabled(true);
    auto* choose = new QPushButton(text(TextId::ReadingLogChoose), group);
    choose->setObjectName("settings-log-choose");
    folderRow->addWidget(logFolder_, 1);
    folderRow->addWidget(choose);
    column->addLayout(folderRow);

    connect(template_, &QLineEdit::textChanged, this, &QtSettingsDialog::CheckTemplate);
    connect(reading_, &QRadioButton::toggled, this, &QtSettingsDialog::UpdateEnabled);
    connect(choose, &QPushButton::clicked, this, &QtSettingsDialog::ChooseLogFolder);
    // The template was set before textChanged was connected, so the label would stay blank until
    // the first edit. This call is possible so early because CheckTemplate() touches only the
    // template field and its label.
    CheckTemplate();
    return group;
}

// Judges the template, updates the label under it and returns whether it reads. There are three
// outcomes: a good template gives the plain hint and true, an empty one the plain hint and false,
// a faulty one the problem in red and false. Check() relies on the return value and on the label's
// text, so the two must be set together.
bool QtSettingsDialog::CheckTemplate() {
    ReadingTemplate::Problem problem;
    const std::string typed = template_->text().toStdString();
    const bool reads = !typed.empty() && ReadingTemplate::Parse(typed, &problem).has_value();
    QString say = QString::fromUtf8(Text(language_, TextId::ReadingTemplateHint));
    if (!reads && !typed.empty()) {
        // An empty field name means a brace was left open; otherwise the unknown name is put back
        // in braces, so a field `abc` ends the message with {abc}.
        say = problem.field.empty()
                  ? QString::fromUtf8(Text(language_, TextId::ReadingUnclosedField))
                  : QString::fromUtf8(Text(language_, TextId::ReadingUnknownField)) + " {" +
                        QString::fromStdString(problem.field) + "}";
    }
    templateCheck_->setText(say);
    // The problem stands out from the hint.
    templateCheck_->setStyleSheet(reads || typed.empty() ? QString() : "color: #c00000;");
    return reads;
}

void QtSettingsDialog::ChooseLogFolder() {
    const QString folder = QFileDialog::getExistingDirectory(
        this, QString::fromUtf8(Text(language_, TextId::ReadingLogFolder)), logFolder_->text());
    // The dialog returns an empty string when the user cancels, which must not wipe the folder
    // already entered.
    if (!folder.isEmpty()) logFolder_->setText(folder);
}

// Derives every enabled state from the current choices, so it can run at any time after
// construction and in any order. A disabled control keeps its content, and Values() still reads
// it: switching a choice off and on again loses nothing.
void QtSettingsDialog::UpdateEnabled() {
    interval_->setEnabled(askTimer_->isChecked());
    askKeys_->setEnabled(askHotKey_->isChecked());
    zeroKey_.keys->setEnabled(zeroKey_.on->isChecked());
    tareKey_.keys->setEnabled(tareKey_.on->isChecked());
    const bool asking = !askOff_->isChecked();
    preset_->setEnabled(asking);
    // The own request can be edited only when both hold: the scale is asked at all, and the chosen
    // row is the user's own.
    ownRequest_->setEnabled(asking &&
                            preset_->currentIndex() == static_cast<int>(RequestPreset::Own));
    template_->setEnabled(reading_->isChecked());
    unparsed_->setEnabled(reading_->isChecked());
}

QWidget* QtSettingsDialog::TypingGroup(const UserSettings& current) {
    auto text = [this](TextId id) { return QString::fromUtf8(Text(language_, id)); };
    auto* group = new QGroupBox(text(TextId::SettingsTyping), this);
    auto* form = new QFormLayout(group);
    keyDelay_ = new QSpinBox(group);
    keyDelay_->setObjectName("settings-key-delay");
    // As with the other spin boxes, the range comes first so that the default limit of 99 does not
    // cut a longer delay.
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

// Reads the controls as they stand without judging them; Check() calls it for just that, so the
// result is known to be valid only after the window was accepted.
UserSettings QtSettingsDialog::Values() const {
    // Starting from the settings the window was opened with carries over any field that has no
    // control here.
    UserSettings s = base_;
    s.keyDelayMs = keyDelay_->value();
    s.typingMethod = static_cast<TypingMethod>(method_->currentIndex());
    s.afterReading = static_cast<AfterReading>(after_->currentIndex());
    s.ask = askTimer_->isChecked()    ? AskScale::Timer
            : askHotKey_->isChecked() ? AskScale::HotKey
                                      : AskScale::Off;
    s.askIntervalMs = interval_->value();
    s.askHotKey = askKeys_->Value();
    s.zeroHotKey = zeroKey_.Value();
    s.tareHotKey = tareKey_.Value();
    s.requestPreset = static_cast<RequestPreset>(preset_->currentIndex());
    s.ownRequestText = ownRequest_->text().toStdString();
    s.stableOnly = stableOnly_->isChecked();
    s.typeAtLineEnd = lineEnd_->isChecked();
    s.startWithSession = session_->isChecked();
    // The reverse of the rows in LineGroup(); the two places have to change together.
    s.line.dataBits = dataBits_->currentIndex() == 0 ? 7 : 8;
    s.line.parity = static_cast<Parity>(parity_->currentIndex());
    s.line.stopBits = stopBits_->currentIndex() == 1 ? 2 : 1;
    s.line.flow = static_cast<FlowControl>(flow_->currentIndex());
    s.line.raiseDtrRts = dtrRts_->isChecked();
    // Spaces around the host are dropped here, before Check() sees it, so " scale1 " is tested and
    // stored as "scale1". The log folder is treated alike, while the template, the own request and
    // the own format keep their spaces.
    s.network.host = networkHost_->text().trimmed().toStdString();
    s.network.port = networkPort_->value();
    s.network.comPortControl = networkComPort_->isChecked();
    s.typeWhat = reading_->isChecked() ? TypeWhat::Reading : TypeWhat::AsSent;
    s.readingTemplate = template_->text().toStdString();
    s.decimalMark = static_cast<DecimalMarkChoice>(decimalMark_->currentIndex());
    s.unparsedLines = static_cast<UnparsedLines>(unparsed_->currentIndex());
    s.logFolder = logFolder_->text().trimmed().toStdString();
    s.ownFormat = ownFormat_->text().toStdString();
    return s;
}

// Tests the values and shows at most one message. `problem` holds a single id, so a later test
// overwrites an earlier one: with a bad request and a bad host, the user reads about the host
// first and about the request on the next try.
bool QtSettingsDialog::Check() {
    const UserSettings s = Values();
    std::string bytes;
    // The zero value stands for "no problem", so an id assigned below must not be the one with
    // that value.
    TextId problem{};
    if (!ParseRequestText(s.ownRequestText, bytes)) {
        // An own text that is not used may stay as it was, but only a readable one is stored.
        if (s.requestPreset == RequestPreset::Own || s.ownRequestText != base_.ownRequestText) {
            problem = TextId::SettingsBadRequest;
        }
    }
    // Filled by Unpack() but not used: a combination counts as valid when its packed form can be
    // unpacked again. The ask key is tested only when a hot key does the asking.
    HotKey key;
    const bool askKeyBroken =
        s.ask == AskScale::HotKey && !HotKey::Unpack(s.askHotKey.Packed(), key);
    // The list has two entries even when neither key is set, so the loop body runs and a broken
    // ask key is reported there too.
    for (const std::optional<HotKey>& k : {s.zeroHotKey, s.tareHotKey}) {
        if (askKeyBroken || (k && !HotKey::Unpack(k->Packed(), key))) {
            problem = TextId::SettingsHotKeyRule;
        }
    }
    QString detail;
    // A template not in use may stay as it was, but only one that reads is stored.
    if ((s.typeWhat == TypeWhat::Reading || s.readingTemplate != base_.readingTemplate) &&
        !CheckTemplate()) {
        problem = TextId::ReadingGroup;
        // Taken from the label CheckTemplate() has just updated. The message then has the group's
        // name, the template and this text on separate lines; for an empty template the text is
        // the general hint.
        detail = templateCheck_->text();
    }
    // An empty folder passes, as no log is wanted then; a relative one is refused.
    if (!s.logFolder.empty() && !IsAbsoluteFolder(s.logFolder))
        problem = TextId::ReadingLogRelative;
    if (!s.network.host.empty() && !IsNetworkHost(s.network.host)) {
        problem = TextId::SettingsNetworkBadHost;
    }
    // Returns the refusal in words, or nothing when the format is accepted. Unlike the request and
    // the template, an unchanged format gets no exemption, and being tested last, its refusal is
    // the one shown over all others.
    const std::string ownRefusal = OwnFormatRefusal(
        s.ownFormat, [this](TextId id) { return std::string(Text(language_, id)); });
    if (!ownRefusal.empty()) problem = TextId::OwnPattern;
    if (problem == TextId{}) return true;
    QString say = QString::fromUtf8(Text(language_, problem));
    if (problem == TextId::ReadingGroup) say += ":\n" + template_->text() + "\n" + detail;
    if (problem == TextId::OwnPattern) say = QString::fromStdString(ownRefusal);
    // Blocks until the user closes it; the settings window stays open behind it.
    QMessageBox::warning(this, windowTitle(), say);
    return false;
}

// A refusal just returns, leaving result() other than Accepted, which the find button's handler
// depends on.
void QtSettingsDialog::accept() {
    if (Check()) QDialog::accept();
}

}  // namespace vantrel
