#include "app/tools/format_sizes/dimension_row.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QMouseEvent>

namespace quorvel::app {

DimensionRow::DimensionRow(const QString &label, int value, const QString &unit, const QString &note, QWidget *parent)
    : QWidget(parent), m_value(value)
{
    setCursor(Qt::PointingHandCursor);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(0);
    const auto part = [this, layout](const QString &text, bool underlined) {
        auto *piece = new PlainLabel(text, this);
        QFont font = AppFonts::dmSans(AppFonts::kTitlePixels, underlined ? QFont::DemiBold : QFont::Normal);
        font.setUnderline(underlined);
        piece->setFont(font);
        piece->setStyleSheet(AppStyleSheets::transparentText(AppColors::sheetText()));
        layout->addWidget(piece);
        return piece;
    };
    part(label, false);
    part(QString::number(value), true)->setObjectName(QStringLiteral("dimensionValue"));
    part(unit, false);
    if (!note.isEmpty())
        part(QLatin1Char(' ') + note, false)->setObjectName(QStringLiteral("dimensionNote"));
    layout->addStretch();
}

void DimensionRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit copyRequested(QString::number(m_value));
    QWidget::mouseReleaseEvent(event);
}

} // namespace quorvel::app
