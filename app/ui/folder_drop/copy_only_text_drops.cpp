#include "app/ui/folder_drop/copy_only_text_drops.h"

#include "app/ui/folder_drop/copy_only_drop.h"
#include "app/ui/widgets/application_filter.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace quorvel::app {

namespace {

// A line field takes drops itself; a text field through its viewport.
bool isTextField(const QObject *object)
{
    if (qobject_cast<const QLineEdit *>(object))
        return true;
    const QObject *area = object->parent();
    if (!qobject_cast<const QTextEdit *>(area) && !qobject_cast<const QPlainTextEdit *>(area))
        return false;
    return static_cast<const QAbstractScrollArea *>(area)->viewport() == object;
}

} // namespace

void CopyOnlyTextDrops::install()
{
    installApplicationFilterOnce<CopyOnlyTextDrops>();
}

bool CopyOnlyTextDrops::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto *drag = static_cast<QDropEvent *>(event);
    if (drag->source() || drag->possibleActions() == Qt::CopyAction || !isTextField(watched))
        return false;
    if (!drag->possibleActions().testFlag(Qt::CopyAction)) {
        CopyOnlyDrop::accept(*drag); // refuses it
        return true;
    }
    // The field is handed the same drag offering a copy alone (which passes this filter), and its answer goes back.
    const QPoint at = drag->position().toPoint();
    bool accepted = false;
    if (type == QEvent::DragEnter) {
        QDragEnterEvent copy(at, Qt::CopyAction, drag->mimeData(), drag->buttons(), drag->modifiers());
        QCoreApplication::sendEvent(watched, &copy);
        accepted = copy.isAccepted();
    } else if (type == QEvent::DragMove) {
        QDragMoveEvent copy(at, Qt::CopyAction, drag->mimeData(), drag->buttons(), drag->modifiers());
        QCoreApplication::sendEvent(watched, &copy);
        accepted = copy.isAccepted();
        if (accepted)
            static_cast<QDragMoveEvent *>(drag)->accept(copy.answerRect());
    } else {
        QDropEvent copy(drag->position(), Qt::CopyAction, drag->mimeData(), drag->buttons(), drag->modifiers());
        QCoreApplication::sendEvent(watched, &copy);
        accepted = copy.isAccepted();
    }
    if (accepted)
        CopyOnlyDrop::accept(*drag);
    else
        drag->ignore();
    return true;
}

} // namespace quorvel::app
