// The main window's widgets, its keys and window events, and the calls the core makes on it.
#include "QtMainWindowView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTextStream>
#include <QUrl>
#include <filesystem>

#include "AppIcon.h"
#include "CAboutDlg.h"
#include "ControlPlacement.h"
#include "GlobalHotKey.h"
#include "HidrawDiscovery.h"
#include "HidrawScale.h"
#include "LinuxPortDiscovery.h"
#include "LinuxSessionStart.h"
#include "OwnExecutable.h"
#include "QtFindScaleDialog.h"
#include "QtNotificationArea.h"
#include "QtOwnFormatGroup.h"
#include "QtSettingsDialog.h"
#include "app/Strings.h"
#include "hid/HidDeviceName.h"
#include "tray/TrayMenu.h"

namespace vantrel {

QtMainWindowView::QtMainWindowView(UiLanguage language, ProfileStore& profile,
                                   SerialPlatform& serial, KeySinkInUse keySink,
                                   std::string dumpFile)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      language_(language),
      area_(language,
            [this](std::uint32_t command) { Dispatch([&] { logic.OnCommand(command); }); }),
      portList_(new CComboBoxMy(this)),
      baudList_(new QComboBox(this)),
      button_(new QPushButton(this)),
      dumpFile_(std::move(dumpFile)),
      keySink_(std::move(keySink)),
      readings_([this](std::string text) {
          // From the log's own thread: the message is shown on the UI thread.
          QMetaObject::invokeMethod(
              this, [this, text = std::move(text)] { ShowLogProblem(text); }, Qt::QueuedConnection);
      }),
      serial_(serial),
      logic(*this, profile, area_, serial) {
    // The core is constructed with the area and the area needs the core's tray icon, so this half
    // of the link can only be made once both exist.
    area_.SetTray(&logic.trayIcon);
    logic.AttachSettings(*this);
    logic.AttachFindScale(*this);
    setObjectName("vantrel-main");
    setWindowTitle(QString::fromUtf8(Text(language, TextId::MainCaption)));
    portList_->setObjectName("vantrel-port-list");
    baudList_->setObjectName("vantrel-baud-list");
    button_->setObjectName("vantrel-open-close");
    // The template's button text; Open and Close replace it.
    button_->setText(QString::fromUtf8(Text(language, TextId::OpenCaption)));
    // A focused QPushButton with autoDefault takes Enter as a click. With it off the key travels
    // on to keyPressEvent, which swallows it.
    button_->setAutoDefault(false);
    button_->setDefault(false);
    // Rows are added in the order of the baud entries, so a row's index is also its entry's index.
    for (std::size_t i = 0; i < kBaudEntryCount; ++i) {
        baudList_->addItem(QString::fromUtf8(Text(language, BaudRateText(i))));
    }
    // A combo box selects its first row as soon as it is filled; -1 leaves it empty until the core
    // selects a rate.
    baudList_->setCurrentIndex(-1);

    // A narrow strip, wider for the Simplified Chinese texts as its template is.
    const int portWidth = language == UiLanguage::Simplified ? 190 : 176;
    portList_->setFixedWidth(portWidth);
    portList_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    portList_->setMinimumContentsLength(8);
    baudList_->setFixedWidth(76);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(4);
    row->addWidget(portList_);
    row->addWidget(baudList_);
    row->addWidget(button_);
    // The hint depends on the widths and texts set above, so the size is fixed only after the row
    // is complete.
    setFixedSize(sizeHint());
    // A right click anywhere on the window opens its menu, over the controls too.
    for (QWidget* control : {static_cast<QWidget*>(portList_), static_cast<QWidget*>(baudList_),
                             static_cast<QWidget*>(button_)}) {
        // With NoContextMenu a control passes the event to its parent, where contextMenuEvent
        // handles it.
        control->setContextMenuPolicy(Qt::NoContextMenu);
    }

    connect(portList_, &CComboBoxMy::aboutToShowPopup, this,
            [this] { logic.OnPortListDropDown(); });
    connect(&portList_->tips, &CXTipListBox::tipChanged, this, &QtMainWindowView::DumpUi);
    connect(&portList_->tips, &CXTipListBox::hoverNotification, this, &QtMainWindowView::DumpUi,
            Qt::QueuedConnection);
    // aboutToShow is emitted before the menu is visible. The queued call writes the dump
    // afterwards, when windowMenu reads 1; a direct one would still write 0.
    connect(&systemMenu_, &QMenu::aboutToShow, this, &QtMainWindowView::DumpUi,
            Qt::QueuedConnection);
    connect(&systemMenu_, &QMenu::aboutToHide, this, &QtMainWindowView::DumpUi,
            Qt::QueuedConnection);
    area_.SetMenuWatcher([this] { DumpUi(); });
    connect(button_, &QPushButton::clicked, this, [this] {
        Dispatch([this] {
            // Only a click that opens the port has to ask first; the same button closes it, and
            // closing needs no permission to type.
            if (keySink_.beforeOpen && logic.portOpen.load() == 0) BeforeOpen();
            logic.OnOpenClose();
        });
    });
}

QtMainWindowView::~QtMainWindowView() {
    // The dialog goes before the tray it talks to; the tray then has no icon to hand on to it.
    area_.SetTray(nullptr);
    // The boxes still open go with the widget after the texts and the dump's path they clear and
    // write on their way: cut them off first.
    for (QMessageBox* box : findChildren<QMessageBox*>()) box->disconnect(this);
}

// Runs the window from start to end and returns the code given to EndDialog. The core's start may
// already end the program, which is why ended_ is tested before the window is shown and again
// before the event loop.
int QtMainWindowView::Run() {
    // The translator's guard compares the focused window with this one.
    logic.window = static_cast<WindowId>(winId());
    area_.SetMainWindow(this);
    Dispatch([this] { logic.OnInitDialog(); });
    CloseWhenNothingCanType();
    // The start may have put the window in the tray or shown it already; only a window in neither
    // state is shown here.
    if (!ended_ && !logic.minimizedToTray() && !isVisible()) {
        show();
        portList_->setFocus();
    }
    DumpUi();
    if (!ended_) QApplication::exec();
    // Teardown goes in this order: the area lets go of the window, the core forgets the window's
    // id, and only then does the core get its last call.
    area_.SetMainWindow(nullptr);
    logic.window = 0;
    hide();
    logic.PostNcDestroy();
    return result_;
}

// The start reopens the stored port; when the desktop has just refused to let us type, the lines
// it reads would be lost. It is closed again and the window shown, so the refusal's advice to
// open the port again is what the window offers.
void QtMainWindowView::CloseWhenNothingCanType() {
    // Without a canType function there is nothing to ask, and typing counts as possible.
    if (!keySink_.canType || keySink_.canType()) return;
    ClosePortAndShowWindow();
}

void QtMainWindowView::ClosePortAndShowWindow() {
    // OnOpenClose is a toggle, so with the port already closed the call below would open it.
    if (logic.portOpen.load() == 0) return;
    Dispatch([this] {
        logic.OnOpenClose();
        // Without this the window would stay hidden in the tray with its port closed.
        if (logic.minimizedToTray()) logic.OnCommand(kCmdRecovery);
    });
}

// With the port closed nothing is lost: the next Open asks the desktop, which is message enough.
void QtMainWindowView::ShowTypingEnded(const std::string& desktop, const std::string& why) {
    if (logic.portOpen.load() == 0) return;
    // The port is closed before the message, because ShowMessage returns only when the user
    // answers and readings arriving until then could not be typed.
    ClosePortAndShowWindow();
    QString text = QString::fromUtf8(LoadText(TextId::DesktopEndedTyping))
                       .arg(QString::fromStdString(desktop));
    ShowMessage(text.toStdString() + " (" + why + ")", MessageIcon::Stop);
}

// The desktop may ask the user meanwhile, with the window's events still running: the button
// waits, so that a second click neither asks twice nor closes the port the first one opens.
void QtMainWindowView::BeforeOpen() {
    button_->setEnabled(false);
    // The destructor enables the button again on every way out, also when beforeOpen throws;
    // Dispatch then shows the exception as a message.
    struct Asked {
        QPushButton* button;
        ~Asked() { button->setEnabled(true); }
    } asked{button_};
    keySink_.beforeOpen();
}

// Handlers run through here so that a std::exception becomes a message box instead of escaping
// into Qt's event loop. The dump is written after success and failure alike, so it shows what the
// handler changed.
void QtMainWindowView::Dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ShowMessage(e.what(), MessageIcon::Stop);
    }
    DumpUi();
}

// Writes the window's state as name=value lines and does nothing when no dump file was given.
// Lists repeat their name, one line for each row, such as port= or menu=. It is called after
// changes rather than on a timer, so code that alters something shown here should call it too.
void QtMainWindowView::DumpUi() {
    if (dumpFile_.empty()) return;
    // Written whole and renamed, so a reader never sees half a dump.
    const QString path = QString::fromStdString(dumpFile_);
    QFile file(path + ".tmp");
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    QTextStream out(&file);
    out << "pid=" << QCoreApplication::applicationPid() << "\n";
    out << "caption=" << windowTitle() << "\n";
    out << "button=" << button_->text() << "\n";
    out << "portOpen=" << logic.portOpen.load() << "\n";
    out << "mode=" << logic.RDataMode.load() << "\n";
    out << "visible=" << (isVisible() ? 1 : 0) << "\n";
    out << "minimized=" << (isMinimized() ? 1 : 0) << "\n";
    out << "inTray=" << (logic.minimizedToTray() ? 1 : 0) << "\n";
    out << "trayIcon=" << (logic.trayIcon.HasIcon() ? 1 : 0) << "\n";
    out << "portSelected=" << portList_->currentIndex() << "\n";
    out << "baudSelected=" << baudList_->currentIndex() << "\n";
    out << "ports=" << portList_->count() << "\n";
    out << "portListEnabled=" << (portList_->isEnabled() ? 1 : 0) << "\n";
    out << "baudListEnabled=" << (baudList_->isEnabled() ? 1 : 0) << "\n";
    out << "message=" << QString::fromStdString(message_) << "\n";
    out << "notice=" << QString::fromStdString(notice_) << "\n";
    // The text may have several lines, while a value must stay on one.
    out << "logProblem=" << QString::fromStdString(logProblem_).replace('\n', ' ') << "\n";
    out << "imNotice=" << QString::fromStdString(imNotice_) << "\n";
    out << "imNoticesShown=" << imNoticesShown_ << "\n";
    out << "keySink=" << QString::fromStdString(keySink_.description) << "\n";
    out << "trayMenu=" << (area_.menuOpen() ? 1 : 0) << "\n";
    out << "trayMenuActive=" << area_.activeMenuItem() << "\n";
    for (const std::string& item : area_.openMenuItems()) {
        out << "trayMenuItem=" << QString::fromStdString(item) << "\n";
    }
    // The list's view sits inside the popup's own window, so it is the parent whose visibility
    // tells whether the popup is open.
    const QWidget* popup = portList_->view()->parentWidget();
    out << "portPopup=" << (popup != nullptr && popup->isVisible() ? 1 : 0) << "\n";
    out << "windowMenu=" << (systemMenu_.isVisible() ? 1 : 0) << "\n";
    out << "settingsWindow=" << (settingsDialog_ != nullptr ? 1 : 0) << "\n";
    if (settingsDialog_ != nullptr) {
        // The dialog's parts are looked up by object name or type, and a part that is not found
        // leaves its lines out.
        if (const auto* check = settingsDialog_->findChild<QLabel*>("settings-template-check"))
            out << "templateCheck=" << check->text() << "\n";
        if (const auto* own = settingsDialog_->findChild<QtOwnFormatGroup*>()) {
            out << "ownFormatCheck=" << own->checkText() << "\n";
            out << "lastLines=" << own->shownRows() << "\n";
        }
        DumpControlPlacement(out, *settingsDialog_, "settings");
    }
    // -1 means no search window; otherwise the number is the stage: 0 Note, 1 Searching, 2 Found,
    // 3 Nothing.
    out << "findWindow=" << (findDialog_ == nullptr ? -1 : static_cast<int>(findDialog_->stage()))
        << "\n";
    if (findDialog_ != nullptr) {
        out << "findText=" << QString::fromStdString(findDialog_->shownText()).replace('\n', ' ')
            << "\n";
    }
    out << "hotKey=" << hotKeyState_ << "\n";
    out << "hotKeyPresses=" << hotKeyPresses_ << "\n";
    // The map gains a command at its first registration or release, so before that the command has
    // no line at all.
    for (const auto& [command, state] : commandHotKeyStates_) {
        out << (command == ScaleCommand::Zero ? "zeroHotKey=" : "tareHotKey=") << state << "\n";
    }
    // Without settings these lines are missing rather than empty. Enumerations are written as
    // their numbers, so changing the order of their values changes the dump.
    if (logic.settings() != nullptr) {
        const UserSettings& s = logic.settings()->settings();
        out << "settings=delay:" << s.keyDelayMs << ",method:" << static_cast<int>(s.typingMethod)
            << ",after:" << static_cast<int>(s.afterReading) << ",ask:" << static_cast<int>(s.ask)
            << ",interval:" << s.askIntervalMs
            << ",hotKey:" << QString::fromStdString(s.askHotKey.Name())
            << ",preset:" << static_cast<int>(s.requestPreset) << ",stable:" << s.stableOnly
            << ",lineEnd:" << s.typeAtLineEnd << ",session:" << s.startWithSession << "\n";
        out << "line=" << QString::fromStdString(s.line.Text())
            << ",flow:" << static_cast<int>(s.line.flow) << ",dtrRts:" << s.line.raiseDtrRts
            << "\n";
        out << "reading=what:" << static_cast<int>(s.typeWhat)
            << ",mark:" << static_cast<int>(s.decimalMark)
            << ",unparsed:" << static_cast<int>(s.unparsedLines)
            << ",template:" << QString::fromStdString(s.readingTemplate)
            << ",log:" << QString::fromStdString(s.logFolder) << "\n";
        out << "ownFormat=" << QString::fromStdString(s.ownFormat) << "\n";
    }
    QLabel* tip = portList_->tips.tipWindow();
    out << "tip=" << (tip != nullptr && tip->isVisible() ? tip->text() : QString()) << "\n";
    for (int i = 0; i < portList_->count(); ++i) out << "port=" << portList_->itemText(i) << "\n";
    for (int i = 0; i < baudList_->count(); ++i) out << "baud=" << baudList_->itemText(i) << "\n";
    for (QAction* a : systemMenu_.actions()) {
        if (!a->isSeparator()) out << "menu=" << a->text() << "\n";
    }
    // The stream buffers its text, which has to be in the file before the rename puts it in place
    // of the old dump.
    out.flush();
    file.close();
    std::error_code ec;
    // The error_code form does not throw. After a failed rename the previous dump stays, and the
    // next call tries again.
    std::filesystem::rename(dumpFile_ + ".tmp", dumpFile_, ec);
}

// Only watches: the event still goes on to the dialog. The dump is queued so that it reads the
// layout after the resize has been handled. With no settings window open the pointer is null and
// matches nothing.
bool QtMainWindowView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == settingsDialog_ && event->type() == QEvent::Resize) {
        QMetaObject::invokeMethod(this, &QtMainWindowView::DumpUi, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

std::string QtMainWindowView::LoadText(TextId id) {
    return Text(language_, id);
}

void QtMainWindowView::AppendSystemMenuSeparator() {
    systemMenu_.addSeparator();
}

void QtMainWindowView::AppendSystemMenuItem(std::uint32_t commandId, const std::string& text) {
    QAction* action = systemMenu_.addAction(QString::fromStdString(text));
    // Each action carries its own command id, so the core learns which item was chosen without
    // looking at its text.
    connect(action, &QAction::triggered, this,
            [this, commandId] { Dispatch([this, commandId] { logic.OnSysCommand(commandId); }); });
}

void QtMainWindowView::SetWindowIcons() {
    setWindowIcon(AppIcon());
}

std::vector<std::string> QtMainWindowView::EnumerateSerialPorts() {
    return EnumerateLinuxSerialPorts();
}

std::vector<HidScaleListing> QtMainWindowView::EnumerateHidScales() {
    std::vector<HidScaleListing> scales;
    for (const HidScaleEntry& entry : ListHidScales(HidDeviceRoot())) {
        const HidDeviceIdentity& id = entry.identity;
        scales.push_back({entry.devicePath, HidScaleName(id.name, id.vendor, id.product), id.vendor,
                          id.product, id.serial});
    }
    return scales;
}

std::unique_ptr<HidScaleDevice> QtMainWindowView::MakeHidScaleDevice() {
    return std::make_unique<HidrawScale>();
}

// Leaves no row selected, although adding the first row to an empty box selects it. A caller that
// wants a selection sets it afterwards through SelectPortListEntry.
void QtMainWindowView::SetPortListRows(const std::vector<std::string>& rows) {
    portList_->clear();
    for (const auto& row : rows) portList_->addItem(QString::fromStdString(row));
    portList_->setCurrentIndex(-1);
}

void QtMainWindowView::ReplacePortListRows(const std::vector<std::string>& rows) {
    portList_->clear();
    SetPortListRows(rows);
}

// An index outside the rows clears the selection instead of failing: with 3 rows, 2 selects the
// last one, while 3 and -1 both select none.
void QtMainWindowView::SelectPortListEntry(std::int32_t index) {
    portList_->setCurrentIndex(index >= 0 && index < portList_->count() ? index : -1);
}

std::int32_t QtMainWindowView::PortListSelection() {
    return portList_->currentIndex();
}

// The same rule as for the port list: an index out of range selects nothing.
void QtMainWindowView::SelectBaudListEntry(std::int32_t index) {
    baudList_->setCurrentIndex(index >= 0 && index < baudList_->count() ? index : -1);
}

std::int32_t QtMainWindowView::BaudListSelection() {
    return baudList_->currentIndex();
}

// Empty when no rate is selected, so the caller need not check the index first.
std::string QtMainWindowView::BaudListText() {
    return baudList_->currentIndex() < 0 ? std::string() : baudList_->currentText().toStdString();
}

void QtMainWindowView::EnablePortList(bool enable) {
    portList_->setEnabled(enable);
}

void QtMainWindowView::EnableBaudList(bool enable) {
    baudList_->setEnabled(enable);
}

void QtMainWindowView::SetButtonCaption(const std::string& caption) {
    button_->setText(QString::fromStdString(caption));
}

// Blocks until the user answers, but in an event loop of its own: queued calls, timers and tray
// events go on meanwhile, and a caller must expect the state to have changed when this returns.
void QtMainWindowView::ShowMessage(const std::string& text, MessageIcon icon) {
    QMessageBox box(icon == MessageIcon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon,
                    QString::fromStdString(ExecutableBaseName()), QString::fromStdString(text),
                    QMessageBox::Ok, this);
    box.setObjectName("vantrel-message");
    message_ = text;
    // Written before exec, since exec returns only after the box is gone. The cleared text reaches
    // the file with the next dump, such as the one that ends Dispatch.
    DumpUi();
    box.exec();
    message_.clear();
}

// Runs the settings window and returns the new values, or nothing when the user cancels.
// settingsDialog_ points to a local object, so it is set only while the dialog runs and must be
// null again before this returns.
std::optional<UserSettings> QtMainWindowView::EditSettings(const UserSettings& current) {
    QtSettingsDialog dialog(this, language_, current, readings_.DesktopDecimalMark());
    settingsDialog_ = &dialog;
    // The template's check changes as it is typed, and the window's size with it.
    if (const auto* edit = dialog.findChild<QLineEdit*>("settings-template")) {
        // Queued, so the dialog has brought its check up to date before the dump reads it.
        connect(edit, &QLineEdit::textChanged, this, &QtMainWindowView::DumpUi,
                Qt::QueuedConnection);
    }
    connect(&dialog, &QtSettingsDialog::ownFormatViewChanged, this, &QtMainWindowView::DumpUi,
            Qt::QueuedConnection);
    dialog.installEventFilter(this);
    // Runs inside the dialog's own event loop, so the dump already shows the window open.
    QMetaObject::invokeMethod(this, &QtMainWindowView::DumpUi, Qt::QueuedConnection);
    const int result = dialog.exec();
    settingsDialog_ = nullptr;
    DumpUi();
    if (result != QDialog::Accepted) return std::nullopt;
    // The search is queued rather than started here, so the caller first receives the values
    // returned below and the settings window is gone when the search window opens.
    if (dialog.findRequested()) {
        QMetaObject::invokeMethod(
            this, [this] { Dispatch([this] { logic.OnFindScale(); }); }, Qt::QueuedConnection);
    }
    return dialog.Values();
}

// Runs the search window and returns the scale the user took, or nothing after a Cancel or a
// search without a result. The result of exec is not needed, because chosen() is filled only by
// "Use it". The dialog is local, so its destructor has joined the search thread by the time the
// caller goes on.
std::optional<SearchResult> QtMainWindowView::FindScale(const SearchTargets& targets) {
    QtFindScaleDialog dialog(this, language_, serial_, targets);
    findDialog_ = &dialog;
    // The dialog knows nothing of the dump; this is how its progress and its stages get there.
    dialog.onChange = [this] { DumpUi(); };
    QMetaObject::invokeMethod(this, &QtMainWindowView::DumpUi, Qt::QueuedConnection);
    dialog.exec();
    findDialog_ = nullptr;
    DumpUi();
    return dialog.chosen();
}

// The hot key object is made at the first registration and used again for later ones, so its
// callbacks are set once. The status returned is the immediate one. It may be Pending, and the
// final answer then comes through the second callback, which updates the dump and tells the
// settings.
HotKeyStatus QtMainWindowView::RegisterHotKey(const HotKey& hotKey) {
    if (hotKey_ == nullptr) {
        hotKey_ = MakeGlobalHotKey(
            [this] {
                // Counted before the settings are asked, so the dump shows that a press arrived
                // even when nothing acts on it.
                ++hotKeyPresses_;
                Dispatch([this] {
                    if (logic.settings() != nullptr) logic.settings()->OnHotKey();
                });
            },
            [this](HotKeyStatus status) {
                ShowHotKeyState(status);
                Dispatch([this, status] {
                    if (logic.settings() != nullptr) logic.settings()->OnHotKeyAnswer(status);
                });
            },
            LoadText(TextId::SettingsAsk));
    }
    const HotKeyStatus status = hotKey_->Register(hotKey);
    ShowHotKeyState(status);
    return status;
}

namespace {
// The words the dump uses. A status other than the three named reads "unavailable"; "none" is not
// among them, since it is set where a key is released.
const char* HotKeyStateName(HotKeyStatus status) {
    return status == HotKeyStatus::Registered ? "registered"
           : status == HotKeyStatus::Taken    ? "taken"
           : status == HotKeyStatus::Pending  ? "pending"
                                              : "unavailable";
}
}  // namespace

void QtMainWindowView::ShowHotKeyState(HotKeyStatus status) {
    hotKeyState_ = HotKeyStateName(status);
    DumpUi();
}

HotKeyStatus QtMainWindowView::RegisterCommandHotKey(ScaleCommand command, const HotKey& hotKey) {
    // The reference is to the map's own slot, which starts out null for a new command, so the
    // object made below is kept there. Each command has one key object of its own.
    std::unique_ptr<GlobalHotKey>& key = commandHotKeys_[command];
    if (key == nullptr) {
        key = MakeCommandHotKey(
            command,
            [this, command] {
                Dispatch([this, command] {
                    if (logic.settings() != nullptr) logic.settings()->OnCommandHotKey(command);
                });
            },
            [this, command](HotKeyStatus status) {
                // The state is stored and written before the settings hear of it, because their
                // handling may open a message that holds this call up.
                commandHotKeyStates_[command] = HotKeyStateName(status);
                DumpUi();
                Dispatch([this, command, status] {
                    if (logic.settings() != nullptr) {
                        logic.settings()->OnCommandHotKeyAnswer(command, status);
                    }
                });
            },
            LoadText(command == ScaleCommand::Tare ? TextId::MenuTare : TextId::MenuZero));
    }
    const HotKeyStatus status = key->Register(hotKey);
    // Set after Register returns, so the dump has a state even while the desktop's final answer is
    // still to come.
    commandHotKeyStates_[command] = HotKeyStateName(status);
    DumpUi();
    return status;
}

void QtMainWindowView::UnregisterCommandHotKey(ScaleCommand command) {
    // Looked up with find, because [] would add an empty slot for a command that was never
    // registered.
    const auto found = commandHotKeys_.find(command);
    if (found != commandHotKeys_.end()) found->second->Unregister();
    commandHotKeyStates_[command] = "none";
    DumpUi();
}

void QtMainWindowView::UnregisterHotKey() {
    // The object stays after the release, ready for the next RegisterHotKey.
    if (hotKey_ != nullptr) hotKey_->Unregister();
    hotKeyState_ = "none";
    DumpUi();
}

// Returns false with the reason in error, either because the program's own path could not be found
// or because the entry could not be changed. The entry and the link are named after the
// executable's base name.
bool QtMainWindowView::SetStartWithSession(bool on, std::string& error) {
    const std::string program = OwnExecutablePath(error);
    if (program.empty()) return false;
    const std::string name = ExecutableBaseName();
    return SetAutostartEntry(AutostartEntryPath(name), AutostartLinkPath(name), program, on, error);
}

void QtMainWindowView::ShowLogProblem(const std::string& text) {
    ShowProblemBox(text, "vantrel-log-problem", logProblem_);
}

void QtMainWindowView::PostInputMethodNotice() {
    // Queued to the window's thread, since widgets may be touched only there; the caller does not
    // wait for the box.
    QMetaObject::invokeMethod(
        this,
        [this] {
            ++imNoticesShown_;
            ShowProblemBox(LoadText(TextId::ImeNotClosed), "vantrel-im-notice", imNotice_);
        },
        Qt::QueuedConnection);
}

// Shows a warning and returns at once, unlike ShowMessage. The box deletes itself when closed. The
// string passed as shown is kept by reference until then, so it must be a member of the window and
// not a local.
void QtMainWindowView::ShowProblemBox(const std::string& text, const char* objectName,
                                      std::string& shown) {
    // Typing goes on: the box must not take the focus from the window the readings go to.
    auto* box = new QMessageBox(QMessageBox::Warning, QString::fromStdString(ExecutableBaseName()),
                                QString::fromStdString(text), QMessageBox::Ok, this);
    box->setObjectName(objectName);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->setWindowModality(Qt::NonModal);
    shown = text;
    // Tied to the box's destruction, so the text is cleared however the box was closed.
    connect(box, &QObject::destroyed, this, [this, &shown] {
        shown.clear();
        DumpUi();
    });
    box->show();
    DumpUi();
}

bool QtMainWindowView::OpenFolder(const std::string& folder, std::string& error) {
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder)))) return true;
    // On failure the caller gets the folder itself as the error text, since openUrl gives no
    // reason.
    error = folder;
    return false;
}

void QtMainWindowView::ShowSettingsMessage(const std::string& text) {
    ShowMessage(text, MessageIcon::None);
}

void QtMainWindowView::ShowAbout() {
    CAboutDlg about(this, keySink_.description);
    about.exec();
}

// The close waits for the event loop, so the caller finishes its work first. It then takes the
// same way as the caption's close button, through closeEvent to the core.
void QtMainWindowView::PostClose() {
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
}

void QtMainWindowView::StartNewInstance() {
    // After an upgrade this is the new file, so the restart also brings the new version.
    std::string error;
    std::string program = OwnExecutablePath(error);
    // When the path cannot be told, the kernel's link to the running program still starts it.
    if (program.empty()) program = "/proc/self/exe";
    // The first argument is the program's own name, which startDetached supplies itself; the
    // others are handed on unchanged.
    QProcess::startDetached(QString::fromStdString(program), QCoreApplication::arguments().mid(1));
}

// Only the first call counts, so a later one cannot replace the result that Run returns.
void QtMainWindowView::EndDialog(std::int32_t result) {
    if (ended_) return;
    // Set before the window is hidden, so that closeEvent and changeEvent no longer call the core
    // for what follows.
    ended_ = true;
    result_ = result;
    hide();
    // Every event loop ends: the main one, and a box's or dialog's that runs inside it or before
    // it began (the start's open failure), which quit() would leave waiting for an answer.
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void QtMainWindowView::PostReaderError(std::string message) {
    // Called on the reader thread: the dialog runs only on the UI thread.
    QMetaObject::invokeMethod(
        this,
        [this, message = std::move(message)] {
            // Through Dispatch like a user's action, so an exception while handling the error is
            // shown and the dump follows.
            Dispatch([this, &message] { logic.OnReaderError(message); });
        },
        Qt::QueuedConnection);
}

// A single box is made at the first notice and used for all later ones, so notices in quick
// succession replace each other's text instead of piling up. notice_ is not cleared when the box
// is closed, so the dump keeps the last one.
void QtMainWindowView::PostNotice(std::string message) {
    QMetaObject::invokeMethod(
        this,
        [this, message = std::move(message)] {
            notice_ = message;
            if (noticeBox_ == nullptr) {
                noticeBox_ = new QMessageBox(QMessageBox::Information,
                                             QString::fromStdString(ExecutableBaseName()),
                                             QString(), QMessageBox::Ok, this);
                noticeBox_->setObjectName("vantrel-notice");
                noticeBox_->setModal(false);
                // The keys of the next reading must still reach the window the user works in.
                noticeBox_->setAttribute(Qt::WA_ShowWithoutActivating);
            }
            noticeBox_->setText(QString::fromStdString(message));
            noticeBox_->show();
            DumpUi();
        },
        Qt::QueuedConnection);
}

Rect QtMainWindowView::MainWindowRect() {
    const QRect r = frameGeometry();
    // The right and bottom edges lie one past the last pixel. QRect's own right() is one less: for
    // left 100 and width 50 it gives 149, where 150 is wanted.
    return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

Rect QtMainWindowView::NotificationAreaRect() {
    const QRect r = area_.IconGeometry();
    // Built the same way as in MainWindowRect, so the two rectangles can be compared edge by edge.
    return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void QtMainWindowView::SetWindowVisible(bool visible) {
    if (!visible) {
        hide();  // withdrawn: off the screen and out of the taskbar
        return;
    }
    // The minimized state outlives hide, so without clearing it show would bring back only a
    // taskbar entry.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
}

void QtMainWindowView::ActivateMainWindow() {
    // Restoring comes first, since a minimized window cannot be raised to view; raise then orders
    // it on top and activateWindow asks for the focus.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
}

void QtMainWindowView::MinimizeWindow() {
    // Marks this minimize as the program's own, so changeEvent does not take it for a click on the
    // caption's button and send it to the tray.
    minimizing_ = true;
    showMinimized();
    minimizing_ = false;
}

void QtMainWindowView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();  // never a default button, never the end of the window
            return;
        case Qt::Key_Escape:
            event->accept();
            Dispatch([this] { logic.OnCancel(); });
            return;
        default:
            // Keys not handled here keep Qt's usual way.
            QWidget::keyPressEvent(event);
    }
}

// The core decides what closing means, so the event is refused and OnClose is called instead. Once
// EndDialog has run there is nothing left to decide and the close is accepted.
void QtMainWindowView::closeEvent(QCloseEvent* event) {
    if (ended_) {
        event->accept();
        return;
    }
    // The dialog ends itself through EndDialog, which hides the window.
    event->ignore();
    Dispatch([this] { logic.OnClose(); });
}

void QtMainWindowView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Passes over state changes the program makes itself and those that come after the end.
    if (event->type() != QEvent::WindowStateChange || minimizing_ || ended_) {
        return;
    }
    // The caption's minimize button: to the tray instead of the taskbar.
    if (isMinimized() && isVisible()) {
        // Held during the whole handler, because hiding or minimizing the window in it can raise
        // another state change, which would come back here.
        minimizing_ = true;
        Dispatch([this] {
            // When the core returns false for the command, the window is minimized to the taskbar
            // in the ordinary way.
            if (!logic.OnSysCommand(kScMinimize)) showMinimized();
        });
        minimizing_ = false;
    }
}

void QtMainWindowView::contextMenuEvent(QContextMenuEvent* event) {
    // Linux windows have no system menu of the program's own; its items live here.
    if (!systemMenu_.isEmpty()) systemMenu_.exec(event->globalPos());
}

}  // namespace vantrel
