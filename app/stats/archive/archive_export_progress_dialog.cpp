#include "app/stats/archive/archive_export_progress_dialog.h"

#include "app/l10n/s.h"
#include "app/ui/widgets/linear_progress_bar.h"
#include "app/ui/widgets/plain_label.h"

#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace quorvel::app {

ArchiveExportProgressDialog::ArchiveExportProgressDialog(QWidget *context) : QuorvelDialog(context)
{
    setObjectName(QStringLiteral("archiveExportProgressDialog"));
    setBarrierDismissible(false);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(new PlainLabel(S::current().monthly_statistics_exporting()), 0, Qt::AlignHCenter);
    m_bar = new LinearProgressBar;
    m_bar->setObjectName(QStringLiteral("archiveExportProgress"));
    m_bar->setFixedWidth(kBarWidth);
    column->addWidget(m_bar, 0, Qt::AlignHCenter);
    setContent(content);
    setContentInsets(QMargins(32, 24, 32, 24));
}

void ArchiveExportProgressDialog::setProgress(int done, int total)
{
    m_bar->setValue(total > 0 ? double(done) / total : 0.0);
}

int ArchiveExportProgressDialog::shownPermille() const
{
    return int(std::lround(m_bar->value() * 1000));
}

} // namespace quorvel::app
