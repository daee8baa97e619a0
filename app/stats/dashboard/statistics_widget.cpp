#include "app/stats/dashboard/statistics_widget.h"

namespace quorvel::app {

StatisticsWidget::StatisticsWidget(QString key, QWidget *parent) : QWidget(parent), m_key(std::move(key))
{
    setObjectName(QStringLiteral("StatisticsWrapper"));
}

} // namespace quorvel::app
