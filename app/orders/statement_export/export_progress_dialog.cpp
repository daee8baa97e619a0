#include "app/orders/statement_export/export_progress_dialog.h"

#include "app/l10n/s.h"
#include "app/ui/state/real_notifier.h"
#include "app/ui/theme/app_colors.h"

#include <QLabel>
#include <QProgressBar>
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
    column->addWidget(new QLabel(S::current().pdf_generation_in_progress()), 0, Qt::AlignHCenter);
    m_bar = new QProgressBar;
    m_bar->setObjectName(QStringLiteral("exportProgress"));
    m_bar->setFixedSize(kBarWidth, 4);
    m_bar->setTextVisible(false);
    m_bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 2px; }"
                                        "QProgressBar::chunk { background: %2; border-radius: 2px; }")
                             .arg(AppColors::css(AppColors::tileBackground()), AppColors::css(AppColors::primary())));
    column->addWidget(m_bar, 0, Qt::AlignHCenter);
    setContent(content);
    setContentInsets(QMargins(32, 24, 32, 24));
    connect(&progress, &ChangeNotifier::changed, this, [this, &progress] { follow(progress.value()); });
    follow(progress.value());
}

void ExportProgressDialog::follow(double value)
{
    if (!(value > 0)) {
        m_bar->setRange(0, 0);
        return;
    }
    m_bar->setRange(0, 1000);
    m_bar->setValue(int(std::lround(std::min(value, 1.0) * 1000)));
}

bool ExportProgressDialog::isIndeterminate() const
{
    return m_bar->maximum() == 0;
}

int ExportProgressDialog::shownPermille() const
{
    return isIndeterminate() ? 0 : m_bar->value();
}

} // namespace quorvel::app
