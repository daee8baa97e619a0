#include "app/tools/color_sampler/color_value_row.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_metrics.h"
#include "app/ui/widgets/text_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace quorvel::app {

namespace {
constexpr int kCopyIconSize = 18;
}

ColorValueRow::ColorValueRow(const QString &label, const QString &objectName, QWidget *parent) : QWidget(parent)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_StyledBackground, true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 4, 4, 4);
    row->setSpacing(8);

    row->addWidget(textLabel(label + QLatin1Char(':'), this, AppFonts::dmSans(AppFonts::kSmallPixels, QFont::DemiBold),
                             AppColors::mutedTextOnDark()));
    m_value =
        textLabel(QString(), this, AppFonts::dmSans(AppFonts::kBodyPixels, QFont::DemiBold), AppColors::textOnDark());
    m_value->setObjectName(objectName + QStringLiteral("Value"));
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(m_value, 1);

    m_copy = new QToolButton(this);
    m_copy->setObjectName(objectName + QStringLiteral("Copy"));
    m_copy->setIcon(QIcon(
        AppIcons::pixmap(AppIcon::ContentCopy, AppColors::mutedTextOnDark(), kCopyIconSize, devicePixelRatioF())));
    m_copy->setIconSize(QSize(kCopyIconSize, kCopyIconSize));
    m_copy->setAutoRaise(true);
    m_copy->setCursor(Qt::PointingHandCursor);
    // The same Polish words in every language.
    m_copy->setToolTip(QStringLiteral("Kopiuj ") + label);
    m_copy->setAccessibleName(m_copy->toolTip());
    row->addWidget(m_copy);
    connect(m_copy, &QToolButton::clicked, this, &ColorValueRow::copyRequested);

    setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; border-radius: %3px; }"
                                 "QToolButton { border: none; padding: 6px; border-radius: %3px; }"
                                 "QToolButton:hover { background: %4; }")
                      .arg(objectName, AppColors::css(AppColors::dialogBackground()))
                      .arg(AppMetrics::kSmallRadius)
                      .arg(AppColors::css(AppColors::menuBorder())));
}

void ColorValueRow::setValue(const QString &value)
{
    m_value->setText(value);
}

QString ColorValueRow::value() const
{
    return m_value->text();
}

} // namespace quorvel::app
