#include "app/ui/widgets/focused_wheel_guard.h"

#include "app/ui/widgets/application_filter.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QWheelEvent>

namespace quorvel::app {

namespace {

// The field a wheel event over `widget` would change: the widget, or the drop-down or number field it is part of
// (a number field's line edit, say). Scroll bars are what the wheel is for, and are left alone.
QWidget *wheelField(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (qobject_cast<QScrollBar *>(w))
            return nullptr;
        if (qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QAbstractSlider *>(w))
            return w;
    }
    return nullptr;
}

bool isWheelField(const QObject *object)
{
    return qobject_cast<const QComboBox *>(object) || qobject_cast<const QAbstractSpinBox *>(object) ||
           (qobject_cast<const QAbstractSlider *>(object) && !qobject_cast<const QScrollBar *>(object));
}

} // namespace

void FocusedWheelGuard::install()
{
    installApplicationFilterOnce<FocusedWheelGuard>();
}

bool FocusedWheelGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Polish && isWheelField(watched)) {
        // Qt gives the keyboard to a field that takes the focus by the wheel (drop-downs and number fields do) before
        // anything sees the wheel: such a field would always look focused here. A click or Tab still focuses it.
        auto *field = static_cast<QWidget *>(watched);
        if ((field->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
            field->setFocusPolicy(Qt::StrongFocus);
        return QObject::eventFilter(watched, event);
    }
    if (event->type() != QEvent::Wheel || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    QWidget *field = wheelField(static_cast<QWidget *>(watched));
    if (!field || field->hasFocus() || field->isAncestorOf(QApplication::focusWidget()))
        return QObject::eventFilter(watched, event);
    // Handed to the page that holds the field, as the field would pass on a wheel it does not take.
    for (QWidget *w = field->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) {
            QCoreApplication::sendEvent(area->viewport(), event);
            return true;
        }
    }
    return true;
}

} // namespace quorvel::app
