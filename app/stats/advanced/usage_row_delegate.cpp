#include "app/stats/advanced/usage_row_delegate.h"

#include "app/stats/advanced/usage_legend_icon.h"
#include "app/stats/advanced/usage_list_model.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_metrics.h"
#include "app/ui/widgets/text_label.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>

namespace quorvel::app {

namespace {
// How many cut names are kept before the cache starts afresh.
constexpr int kMostCutNames = 4096;
} // namespace

UsageRowDelegate::UsageRowDelegate(QObject *parent)
    : QStyledItemDelegate(parent), m_nameFont(AppFonts::dmSans(AppFonts::kSmallPixels, QFont::DemiBold)),
      m_textFont(AppFonts::dmSans(AppFonts::kSmallPixels, QFont::Normal))
{
}

int UsageRowDelegate::rowHeight() const
{
    const int line =
        std::max({QFontMetrics(m_nameFont).height(), QFontMetrics(m_textFont).height(), UsageLegendIcon::kSize});
    return line + 2 * kPaddingY + kRowGap;
}

QSize UsageRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // Asks for no width: a long name never widens the list.
    return {1, rowHeight()};
}

QRect UsageRowDelegate::rowRect(const QRect &item) const
{
    return item.adjusted(0, 0, 0, -kRowGap);
}

QRect UsageRowDelegate::legendRect(const QRect &row) const
{
    const QRect inner = rowRect(row).adjusted(kPaddingX, kPaddingY, -kPaddingX, -kPaddingY);
    return {inner.left(), inner.center().y() - UsageLegendIcon::kSize / 2 + 1, UsageLegendIcon::kSize,
            UsageLegendIcon::kSize};
}

QRect UsageRowDelegate::nameRect(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect inner = rowRect(option.rect).adjusted(kPaddingX, kPaddingY, -kPaddingX, -kPaddingY);
    const QFontMetrics metrics(m_textFont);
    const int share = metrics.horizontalAdvance(index.data(UsageListModel::ShareRole).toString());
    const int duration = metrics.horizontalAdvance(index.data(UsageListModel::DurationRole).toString());
    const int left = legendRect(option.rect).right() + 1 + kSpacing;
    const int right = inner.right() - share - kSpacing - duration - kSpacing;
    return QRect(QPoint(left, inner.top()), QPoint(std::max(left, right), inner.bottom()));
}

ElidedTextTips::Lines UsageRowDelegate::shownName(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int width = nameRect(option, index).width();
    if (width != m_cutWidth || m_cut.size() > kMostCutNames) {
        m_cut.clear();
        m_cutWidth = width;
    }
    const QString name = index.data(Qt::DisplayRole).toString();
    const auto cut = m_cut.constFind(name);
    if (cut != m_cut.constEnd())
        return *cut;
    const ElidedTextTips::Lines lines = ElidedTextTips::fitLines(name, m_nameFont, width, 1, option.widget);
    m_cut.insert(name, lines);
    return lines;
}

void UsageRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QColor color = index.data(UsageListModel::ColorRole).value<QColor>();
    const QRect row = rowRect(option.rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QColor tint = color;
    tint.setAlphaF(0.14);
    QPainterPath background;
    background.addRoundedRect(QRectF(row), AppMetrics::kMediumRadius, AppMetrics::kMediumRadius);
    painter->fillPath(background, tint);
    UsageLegendIcon::paint(*painter, legendRect(option.rect), index.data(UsageListModel::IconRole).value<QImage>(),
                           color);

    const QRect inner = row.adjusted(kPaddingX, kPaddingY, -kPaddingX, -kPaddingY);
    const QString share = index.data(UsageListModel::ShareRole).toString();
    const QString duration = index.data(UsageListModel::DurationRole).toString();
    const QFontMetrics metrics(m_textFont);
    painter->setPen(AppColors::sheetText());
    painter->setFont(m_textFont);
    const int shareWidth = metrics.horizontalAdvance(share);
    const QRect shareRect(inner.right() + 1 - shareWidth, inner.top(), shareWidth, inner.height());
    painter->drawText(shareRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, share);
    const int durationWidth = metrics.horizontalAdvance(duration);
    const QRect durationRect(shareRect.left() - kSpacing - durationWidth, inner.top(), durationWidth, inner.height());
    painter->drawText(durationRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, duration);
    painter->setFont(m_nameFont);
    painter->drawText(nameRect(option, index), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                      shownName(option, index).lines.value(0));
    painter->restore();
}

bool UsageRowDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                 const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip && view && index.isValid()) {
        const QRect name = nameRect(option, index);
        if (name.contains(event->pos()) && shownName(option, index).cut) {
            QToolTip::showText(event->globalPos(), plainToolTip(index.data(Qt::DisplayRole).toString()),
                               view->viewport(), name);
            return true;
        }
        QToolTip::hideText();
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace quorvel::app
