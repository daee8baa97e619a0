#include "app/orders/statement_export/export_progress_dialog.h"

#include "app/l10n/s.h"
#include "app/ui/state/real_notifier.h"
#include "app/ui/widgets/linear_progress_bar.h"
#include "app/ui/widgets/plain_label.h"

#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace quorvel::app {

ExportProgressDialog::ExportProgressDialog(RealNotifier &progress, QWidget *context) : QuorvelDialog(context)
{
    setObjectName(QStringLiteral("exportProgressDialog"));
    setBarrierDismissible(false);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(new PlainLabel(S::current().pdf_generation_in_progress()), 0, Qt::AlignHCenter);
    m_bar = new LinearProgressBar;
    m_bar->setObjectName(QStringLiteral("exportProgress"));
    m_bar->setFixedWidth(kBarWidth);
    column->addWidget(m_bar, 0, Qt::AlignHCenter);
    setContent(content);
    setContentInsets(QMargins(32, 24, 32, 24));
    connect(&progress, &ChangeNotifier::changed, this, [this, &progress] { follow(progress.value()); });
    follow(progress.value());
}

void ExportProgressDialog::follow(double value)
{
    m_bar->setIndeterminate(!(value > 0));
    m_bar->setValue(value);
}

bool ExportProgressDialog::isIndeterminate() const
{
    return m_bar->isIndeterminate();
}

int ExportProgressDialog::shownPermille() const
{
    return isIndeterminate() ? 0 : int(std::lround(m_bar->value() * 1000));
}

} // namespace quorvel::app
