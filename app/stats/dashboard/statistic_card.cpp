#include "app/stats/dashboard/statistic_card.h"

#include "app/stats/dashboard/animated_value.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/clamped_label.h"

#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel::app {

namespace {

QLabel *smallLabel(const QString &name, QWidget *parent)
{
    // One line, ended with "…" where the words are longer than the card.
    return StatisticCard::styleCaption(new ClampedLabel(1, parent), name);
}

} // namespace

StatisticCard::StatisticCard(const QString &dataKey, QWidget *parent) : CommandCenterPane(parent), m_dataKey(dataKey)
{
    setObjectName(QStringLiteral("statisticCard-") + dataKey);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(kPadding, kPadding - 2, kPadding, kPadding - 2);
    m_column->setSpacing(2);
    m_title = smallLabel(QStringLiteral("cardTitle"), this);
    m_title->installEventFilter(this);
    m_column->addWidget(m_title);
    m_value = new AnimatedValue(this);
    // Hidden under a widget put over the middle, it keeps the title at the top and the period at the bottom.
    QSizePolicy keep = m_value->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_value->setSizePolicy(keep);
    m_column->addWidget(m_value, 1);
    m_period = smallLabel(QStringLiteral("cardPeriod"), this);
    m_period->setCursor(Qt::PointingHandCursor);
    m_period->installEventFilter(this);
    m_column->addWidget(m_period);
}

QLabel *StatisticCard::styleCaption(QLabel *label, const QString &name)
{
    label->setObjectName(name);
    label->setFont(AppFonts::dmSans(12));
    label->setStyleSheet(AppStyleSheets::transparentText(AppColors::mutedTextOnDark()));
    return label;
}

void StatisticCard::setTitle(const QString &title, bool clickable)
{
    m_title->setText(title);
    m_titleClickable = clickable;
    m_title->setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void StatisticCard::setPeriod(const QString &period)
{
    m_period->setText(period);
}

void StatisticCard::setMiddle(QWidget *widget, int drop)
{
    m_middleDrop = drop;
    if (widget == m_middle)
        return;
    delete m_middle;
    m_middle = widget;
    m_value->setVisible(!widget);
    if (widget) {
        widget->setParent(this);
        widget->show();
    }
    placeCorners();
}

void StatisticCard::setTopRight(QWidget *widget)
{
    if (widget == m_topRight)
        return;
    delete m_topRight;
    m_topRight = widget;
    if (widget) {
        widget->setParent(this);
        widget->show();
    }
    placeCorners();
}

void StatisticCard::setBottomRight(QWidget *widget)
{
    if (widget == m_bottomRight)
        return;
    delete m_bottomRight;
    m_bottomRight = widget;
    if (widget) {
        widget->setParent(this);
        widget->show();
    }
    placeCorners();
}

bool StatisticCard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == m_period) {
            emit periodTapped();
            return true;
        }
        if (watched == m_title && m_titleClickable) {
            emit titleTapped();
            return true;
        }
    }
    return CommandCenterPane::eventFilter(watched, event);
}

void StatisticCard::resizeEvent(QResizeEvent *event)
{
    CommandCenterPane::resizeEvent(event);
    placeCorners();
}

void StatisticCard::placeCorners()
{
    // The title keeps clear of the top-right corner's dots.
    const int corner = m_topRight ? m_topRight->sizeHint().width() + 4 : 0;
    m_title->setMaximumWidth(std::max(0, width() - 2 * kPadding - corner));
    if (m_middle) {
        const QSize size = m_middle->size();
        m_middle->move(width() / 2 - size.width() / 2, height() / 2 + m_middleDrop - size.height() / 2);
        // Below the texts and corners, which stay tap targets.
        m_middle->lower();
    }
    if (m_topRight) {
        const QSize size = m_topRight->sizeHint();
        m_topRight->setGeometry(width() - size.width() - kPadding + 4, kPadding - 4, size.width(), size.height());
        m_topRight->raise();
    }
    if (m_bottomRight) {
        const QSize size = m_bottomRight->sizeHint();
        m_bottomRight->setGeometry(width() - size.width() - kPadding, height() - size.height() - kPadding + 2,
                                   size.width(), size.height());
        m_bottomRight->raise();
    }
}

} // namespace quorvel::app
