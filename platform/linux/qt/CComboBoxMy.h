// The port list: a drop-down as narrow as the box itself, whose long names show in a tool tip.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include "controls/TipListLogic.h"

namespace vantrel {

// The drop-down list of the port list and its tip window, for the core's tool-tip logic.
class CXTipListBox : public QObject, public TipListPlatform {
    Q_OBJECT
  public:
    explicit CXTipListBox(QObject* parent = nullptr);
    ~CXTipListBox() override;

    // Attaches to the combo box's drop-down list and creates the tip window.
    void Attach(QAbstractItemView* view);

    TipListLogic logic;

    Rect ClientRect() override;
    ItemHit ItemFromPoint(Point client) override;
    Rect ItemScreenRect(std::int32_t index) override;
    std::string ItemText(std::int32_t index) override;
    std::int32_t TextWidth(const std::string& text) override;
    Point CursorClientPos() override;
    bool ListVisible() override;
    void ShowTip(const std::string& text, Point screen) override;
    void HideTip() override;
    void StartTimer(std::uint32_t id, std::uint32_t milliseconds) override;
    void StopTimer(std::uint32_t id) override;
    void Notify(std::uintptr_t wParam, std::intptr_t lParam) override;

    // The tip window, for tests and screenshots; null before the list is attached.
    QLabel* tipWindow() const { return tip_; }

  signals:
    // The hover notification; nothing in the program listens to it.
    void hoverNotification(quintptr wParam, qintptr lParam);
    // The tip was shown or hidden.
    void tipChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QAbstractItemView> view_;
    QPointer<QWidget> container_;
    QLabel* tip_ = nullptr;
    QTimer timer_;
};

class CComboBoxMy : public QComboBox {
    Q_OBJECT
  public:
    explicit CComboBoxMy(QWidget* parent = nullptr);

    void showPopup() override;

    CXTipListBox tips;

  signals:
    // Before the rows drop down, so that they can be listed anew first.
    void aboutToShowPopup();
};

}  // namespace vantrel
