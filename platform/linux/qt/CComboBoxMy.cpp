// Wiring the port list's drop-down to the tool-tip logic: pointer moves, timer ticks, show/hide.
#include "CComboBoxMy.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QScrollBar>

namespace vantrel {

CXTipListBox::CXTipListBox(QObject* parent) : QObject(parent) {
    connect(&timer_, &QTimer::timeout, this, [this] { logic.OnTimer(*this, kTipTimerId); });
}

CXTipListBox::~CXTipListBox() {
    delete tip_;
}

void CXTipListBox::Attach(QAbstractItemView* view) {
    view_ = view;
    container_ = view->parentWidget() != nullptr ? view->parentWidget() : view;
    view->viewport()->installEventFilter(this);
    container_->installEventFilter(this);

    // Laid exactly over the row, in the colours of a selected row, with no border of its own.
    tip_ = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    tip_->setObjectName("vantrel-port-tip");
    tip_->setFont(view->font());
    tip_->setAutoFillBackground(true);
    QPalette colours = tip_->palette();
    colours.setColor(QPalette::Window, view->palette().color(QPalette::Highlight));
    colours.setColor(QPalette::WindowText, view->palette().color(QPalette::HighlightedText));
    tip_->setPalette(colours);
    tip_->setTextFormat(Qt::PlainText);
    tip_->setContentsMargins(0, 0, 0, 0);
}

bool CXTipListBox::eventFilter(QObject* watched, QEvent* event) {
    if (view_ == nullptr) return false;
    switch (event->type()) {
        case QEvent::MouseMove: {
            const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            const QPoint client = view_->viewport()->mapFromGlobal(global);
            logic.OnMouseMove(*this, Point{client.x(), client.y()});
            break;
        }
        case QEvent::Show:
            if (watched == container_) logic.OnShowWindow(*this, true);
            break;
        case QEvent::Hide:
            if (watched == container_) logic.OnShowWindow(*this, false);
            break;
        default:
            break;
    }
    return false;
}

Rect CXTipListBox::ClientRect() {
    const QRect r = view_->viewport()->rect();
    return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

ItemHit CXTipListBox::ItemFromPoint(Point client) {
    const QModelIndex index = view_->indexAt(QPoint(client.x, client.y));
    if (index.isValid()) return ItemHit{index.row(), false};
    // Below the last row (or above the first) the nearest row is the end one.
    const int rows = view_->model() != nullptr ? view_->model()->rowCount() : 0;
    return ItemHit{client.y < 0 || rows == 0 ? 0 : rows - 1, true};
}

Rect CXTipListBox::ItemScreenRect(std::int32_t index) {
    QRect r = view_->visualRect(view_->model()->index(index, 0));
    // A row spans the whole list, as the list box's rows do.
    r.setLeft(0);
    r.setWidth(view_->viewport()->width());
    const QPoint topLeft = view_->viewport()->mapToGlobal(r.topLeft());
    return Rect{topLeft.x(), topLeft.y(), topLeft.x() + r.width(), topLeft.y() + r.height()};
}

std::string CXTipListBox::ItemText(std::int32_t index) {
    return view_->model()->index(index, 0).data().toString().toStdString();
}

std::int32_t CXTipListBox::TextWidth(const std::string& text) {
    return QFontMetrics(view_->font()).horizontalAdvance(QString::fromStdString(text));
}

Point CXTipListBox::CursorClientPos() {
    const QPoint p = view_->viewport()->mapFromGlobal(QCursor::pos());
    return Point{p.x(), p.y()};
}

bool CXTipListBox::ListVisible() {
    return container_ != nullptr && container_->isVisible();
}

void CXTipListBox::ShowTip(const std::string& text, Point screen) {
    if (tip_ == nullptr) return;
    tip_->setText(QString::fromStdString(text));
    tip_->adjustSize();
    // As high as the row it covers.
    const QModelIndex row =
        view_->indexAt(view_->viewport()->mapFromGlobal(QPoint(screen.x, screen.y)));
    if (row.isValid()) tip_->resize(tip_->width(), view_->visualRect(row).height());
    tip_->move(screen.x, screen.y);
    tip_->show();
    tip_->raise();
    emit tipChanged();
}

void CXTipListBox::HideTip() {
    if (tip_ == nullptr || tip_->isHidden()) return;
    tip_->hide();
    emit tipChanged();
}

void CXTipListBox::StartTimer(std::uint32_t, std::uint32_t milliseconds) {
    timer_.start(static_cast<int>(milliseconds));
}

void CXTipListBox::StopTimer(std::uint32_t) {
    timer_.stop();
}

void CXTipListBox::Notify(std::uintptr_t wParam, std::intptr_t lParam) {
    emit hoverNotification(wParam, lParam);
}

CComboBoxMy::CComboBoxMy(QWidget* parent) : QComboBox(parent) {}

void CComboBoxMy::showPopup() {
    emit aboutToShowPopup();
    // The first time the drop-down is about to appear plays the part of its first colour request.
    if (tips.logic.OnColorRequest(kColorTypeListBox)) tips.Attach(view());
    QComboBox::showPopup();
    // As narrow as the box, so that a long friendly name does not fit and the tip has a use.
    QWidget* popup = view()->parentWidget();
    if (popup != nullptr && popup->width() > width()) popup->resize(width(), popup->height());
}

}  // namespace vantrel
