#include "app/orders/archive/archive_dialog.h"

#include "app/core/detached_task.h"
#include "app/l10n/s.h"
#include "app/orders/archive/archive_screen.h"
#include "app/orders/archive/archive_screen_state.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/state/flag_notifier.h"
#include "app/ui/state/real_notifier.h"

#include <QPointer>

namespace quorvel::app {

ArchiveDialog::ArchiveDialog(QWidget *context, DatabaseHelper &database)
    : QuorvelDialog(context), m_busy(new FlagNotifier(this)), m_progress(new RealNotifier(this))
{
    setObjectName(QStringLiteral("archiveDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    const S s = S::of(context);
    setTitle(s.archiwizacjaZlecen());
    m_screen = new ArchiveScreen(database, m_busy, m_progress);
    setContent(m_screen);

    QPointer<ArchiveDialog> self(this);
    m_closeButton = new QuorvelDialogAction(s.orderstatusclosed(), [self] {
        if (self)
            self->reject();
    });
    m_closeButton->setObjectName(QStringLiteral("archiveCloseButton"));
    m_startButton = new QuorvelDialogAction(
        s.archiwizacjaZlecen(),
        [self] {
            if (self && !self->m_busy->value())
                runDetached(self->m_screen->state()->checkAndMarkArchivedOrders());
        },
        std::nullopt, true);
    m_startButton->setObjectName(QStringLiteral("archiveStartButton"));
    QList<QWidget *> actions;
    actions << m_closeButton << m_startButton;
    setActions(actions);

    connect(m_busy, &FlagNotifier::changed, this, &ArchiveDialog::showBusy);
    showBusy();
}

void ArchiveDialog::showBusy()
{
    const bool busy = m_busy->value();
    const S s = S::of(this);
    m_startButton->setText(busy ? s.sprawdzanie() : s.archiwizacjaZlecen());
    m_startButton->updateGeometry();
    m_startButton->setEnabled(!busy);
    m_closeButton->setEnabled(!busy);
    // Closing now would take the busy and progress values away from the running check.
    setBarrierDismissible(!busy);
}

} // namespace quorvel::app
