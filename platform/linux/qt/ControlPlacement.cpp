// ControlPlacement: the controls a user reads, not the parts Qt builds them of.
#include "ControlPlacement.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTextStream>

namespace vantrel {
namespace {

// qobject_cast also accepts subclasses, so a QCheckBox passes as a QAbstractButton and a QSpinBox
// as a QAbstractSpinBox.
bool IsControl(const QWidget* w) {
    return qobject_cast<const QLabel*>(w) != nullptr ||
           qobject_cast<const QAbstractButton*>(w) != nullptr ||
           qobject_cast<const QComboBox*>(w) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(w) != nullptr ||
           qobject_cast<const QLineEdit*>(w) != nullptr ||
           qobject_cast<const QGroupBox*>(w) != nullptr;
}

// The edit inside a spin box or list, the clear button inside an edit: parts of one control.
bool IsPartOfAControl(const QWidget* w, const QWidget& window) {
    for (const QWidget* up = w->parentWidget(); up != nullptr && up != &window;
         up = up->parentWidget()) {
        // Group boxes are left out on purpose of this list: what stands in one is a control of its
        // own and gets its own line.
        if (qobject_cast<const QComboBox*>(up) != nullptr ||
            qobject_cast<const QAbstractSpinBox*>(up) != nullptr ||
            qobject_cast<const QLineEdit*>(up) != nullptr) {
            return true;
        }
    }
    return false;
}

QString ShownText(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(w)) return group->title();
    return QString();
}

// '|' separates the fields and a line break ends the record, so neither may stay in a name: "A|B"
// is written "A/B". An edit or list without an object name comes out empty, since ShownText knows
// no text for it.
QString Name(const QWidget* w) {
    QString name = w->objectName().isEmpty() ? ShownText(w) : w->objectName();
    return name.replace('\n', ' ').replace('|', '/');
}

// The walk goes outwards and stops at the first group box, so a control in nested boxes reports
// the innermost one; empty when there is none below the window.
QString GroupOf(const QWidget* w, const QWidget& window) {
    for (const QWidget* up = w->parentWidget(); up != nullptr && up != &window;
         up = up->parentWidget()) {
        if (qobject_cast<const QGroupBox*>(up) != nullptr) return Name(up);
    }
    return QString();
}

// An edit scrolls what is longer than itself: the text it shows, or its placeholder, is to fit
// beside its frame and margins (what its size hint adds to its 17 characters).
QSize EditNeeds(const QLineEdit* edit) {
    const QFontMetrics metrics = edit->fontMetrics();
    // With an 'x' 7 pixels wide and a hint of 131, the frame and margins take 131 - 119 = 12, so a
    // text 200 pixels wide needs 212.
    const int chrome = edit->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    const QString shown = edit->text().isEmpty() ? edit->placeholderText() : edit->text();
    return {metrics.horizontalAdvance(shown) + chrome, edit->minimumSizeHint().height()};
}

QSize Needs(const QWidget* w) {
    // A wrapping label has no single natural size: its height is asked for at the width it has
    // now, so text cut off at the bottom shows as a need greater than the actual height.
    if (const auto* label = qobject_cast<const QLabel*>(w); label != nullptr && label->wordWrap()) {
        return {label->minimumSizeHint().width(), label->heightForWidth(label->width())};
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) return EditNeeds(edit);
    if (qobject_cast<const QGroupBox*>(w) != nullptr) return w->minimumSizeHint();
    return w->sizeHint();
}

QString Rect(const QRect& r) {
    return QString("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

// Writes one line per control as class|name|group|x,y,width,height|needed width,needed height,
// then the window's own rectangles, each line starting with `key`. A reader finds clipped controls
// by comparing the actual size with the needed one.
void DumpControlPlacement(QTextStream& out, const QWidget& window, const QString& key) {
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        // isVisible() is false for the children of a window that is not shown, so a dump taken
        // before show() lists no controls.
        if (!w->isVisible() || !IsControl(w) || IsPartOfAControl(w, window)) continue;
        const QSize needs = Needs(w);
        // mapTo() adds up the offsets of the parents in between: a button at 10,20 in a group box
        // at 5,30 is written at 15,50.
        out << key << "Control=" << w->metaObject()->className() << "|" << Name(w) << "|"
            << GroupOf(w, window) << "|" << Rect(QRect(w->mapTo(&window, QPoint()), w->size()))
            << "|" << needs.width() << "," << needs.height() << "\n";
    }
    // For a top-level window these are screen coordinates, unlike the controls' positions; Area
    // leaves out the window manager's frame and Frame includes it.
    out << key << "Area=" << Rect(window.geometry()) << "\n";
    out << key << "Frame=" << Rect(window.frameGeometry()) << "\n";
    if (const QScreen* screen = window.screen()) {
        out << key << "Screen=" << Rect(screen->availableGeometry()) << "\n";
    }
}

}  // namespace vantrel
