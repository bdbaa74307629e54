// Tray icon requests to QSystemTrayIcon, and its clicks back to the tray rules as mouse messages.
#include "QtNotificationArea.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

#include "AppIcon.h"
#include "OwnMenuOpen.h"
#include "app/CVantrelDlg.h"
#include "app/Strings.h"
#include "tray/TrayMenu.h"

namespace vantrel {

// Turns tray requests into calls on one QSystemTrayIcon and sends the icon's clicks and menu
// choices back as mouse messages and command ids. CreateTrayWindow must come before Add, since Add
// and Modify fail while there is no icon. Clicks go through Notify and chosen menu items through
// PostCommand; both queue their work, so the tray rules and the main window run from the event
// loop and not inside a Qt signal or an open menu.
QtNotificationArea::QtNotificationArea(UiLanguage language,
                                       std::function<void(std::uint32_t)> command)
    : language_(language), command_(std::move(command)) {}

QtNotificationArea::~QtNotificationArea() = default;

void QtNotificationArea::CreateTrayWindow() {
    // A repeated call keeps the existing icon, so the click handler is not connected twice.
    if (icon_ != nullptr) return;
    icon_ = std::make_unique<QSystemTrayIcon>();
    connect(icon_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (tray_ == nullptr) return;
                // Handled after the host's click has been answered, like a posted notification.
                if (reason == QSystemTrayIcon::DoubleClick) {
                    Notify(kMouseLeftDoubleClick);
                } else if (reason == QSystemTrayIcon::Context) {
                    // An XEmbed icon reports the press; the menu belongs to the release, or
                    // that release would pick the item under the pointer.
                    if (QGuiApplication::mouseButtons() & Qt::RightButton) {
                        // The button is still down, so eventFilter sends the message when the
                        // release arrives.
                        waitingForRightUp_ = true;
                    } else {
                        Notify(kMouseRightButtonUp);
                    }
                }
            });
    // The filter sits on the application because the release is delivered to whichever object is
    // under the pointer, not to this one.
    qApp->installEventFilter(this);
}

void QtNotificationArea::Notify(std::uint32_t mouseMessage) {
    QMetaObject::invokeMethod(
        this,
        [this, mouseMessage] {
            // Checked again here, as the tray may have been unset between the queueing and this
            // call.
            if (tray_ != nullptr) tray_->OnIconNotify(kTrayIconId, mouseMessage);
        },
        Qt::QueuedConnection);
}

bool QtNotificationArea::eventFilter(QObject*, QEvent* event) {
    if (waitingForRightUp_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        waitingForRightUp_ = false;
        Notify(kMouseRightButtonUp);
    }
    // The release is only observed; returning false lets it reach its own target.
    return false;
}

void QtNotificationArea::DestroyTrayWindow() {
    if (icon_ != nullptr) qApp->removeEventFilter(this);
    icon_.reset();
}

// Touches only the parts whose flag is set, so a tip-only change leaves the image alone. Callers
// check icon_ first.
void QtNotificationArea::Apply(const TrayIconData& data) {
    if (data.flags & kNifIcon) icon_->setIcon(AppIcon());
    if (data.flags & kNifTip) icon_->setToolTip(QString::fromStdString(data.tip));
}

bool QtNotificationArea::Add(const TrayIconData& data) {
    if (icon_ == nullptr || !QSystemTrayIcon::isSystemTrayAvailable()) return false;
    Apply(data);
    icon_->show();
    return icon_->isVisible();
}

bool QtNotificationArea::Modify(const TrayIconData& data) {
    if (icon_ == nullptr || !icon_->isVisible()) return false;
    Apply(data);
    return true;
}

// Hides the icon but keeps the object and its connection, so a later Add can show it again.
bool QtNotificationArea::Delete(const TrayIconData&) {
    if (icon_ == nullptr) return false;
    icon_->hide();
    return true;
}

std::optional<std::uint32_t> QtNotificationArea::MenuItemId(std::uint32_t position) {
    if (position < kTrayMenu.size()) return kTrayMenu[position].command;
    // A position past the last row yields the all-ones id instead of an empty optional.
    return 0xFFFFFFFFu;
}

bool QtNotificationArea::ShowPopupMenu(const TrayMenuState& state) {
    QMenu menu;
    menu.setObjectName("vantrel-tray-menu");
    for (std::size_t i = 0; i < kTrayMenu.size(); ++i) {
        const TrayMenuItem& item = kTrayMenu[i];
        QAction* action = menu.addAction(QString::fromUtf8(Text(language_, item.text)));
        action->setData(item.command);
        action->setEnabled((state.grayStates[i] & kMenuGrayed) == 0);
        if (state.checkStates[i] & kMenuChecked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        const bool isDefault =
            state.defaultByPosition ? state.defaultItem == i : state.defaultItem == item.command;
        if (isDefault) menu.setDefaultAction(action);
    }
    connect(&menu, &QMenu::aboutToShow, this, [this, &menu] {
        OwnMenuOpen::Set(true);
        menuOpen_ = true;
        for (const QAction* action : menu.actions()) {
            openMenuItems_.push_back(action->text().toStdString());
        }
        if (menuWatcher_) menuWatcher_();
    });
    // A key reaches the menu only once it holds the keyboard, which comes after aboutToShow;
    // the highlight shows a key arrived.
    connect(&menu, &QMenu::hovered, this, [this, &menu](QAction* action) {
        activeMenuItem_ = static_cast<int>(menu.actions().indexOf(action));
        if (menuWatcher_) menuWatcher_();
    });
    connect(&menu, &QMenu::aboutToHide, this, [this] {
        OwnMenuOpen::Set(false);
        menuOpen_ = false;
        openMenuItems_.clear();
        activeMenuItem_ = -1;
        if (menuWatcher_) menuWatcher_();
    });
    QAction* chosen = menu.exec(QCursor::pos());
    if (chosen != nullptr) PostCommand(chosen->data().toUInt());
    return true;
}

void QtNotificationArea::SetForegroundMainWindow() {
    if (mainWindow_ != nullptr && mainWindow_->isVisible()) mainWindow_->activateWindow();
}

void QtNotificationArea::PostCommand(std::uint32_t commandId) {
    QMetaObject::invokeMethod(
        this, [this, commandId] { command_(commandId); }, Qt::QueuedConnection);
}

QRect QtNotificationArea::IconGeometry() const {
    return icon_ != nullptr && icon_->isVisible() ? icon_->geometry() : QRect();
}

}  // namespace vantrel
