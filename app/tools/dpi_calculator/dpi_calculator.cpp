#include "app/tools/dpi_calculator/dpi_calculator.h"

#include "app/l10n/s.h"
#include "app/tools/dpi_calculator/dpi_calculator_rules.h"
#include "app/ui/sheet/bottom_sheet.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_metrics.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/plain_label.h"
#include "app/ui/widgets/text_label.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

constexpr int kDpiHeadingPixels = 34;

QLineEdit *sizeField(const QString &label, const QString &name, QWidget *parent, QVBoxLayout *column)
{
    column->addWidget(
        wrappedTextLabel(label, AppFonts::dmSans(AppFonts::kSmallPixels), AppColors::mutedTextOnDark(), parent));
    column->addSpacing(4);
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setFont(AppFonts::dmSans(AppFonts::kTitlePixels));
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    field->setAccessibleName(label);
    column->addWidget(field);
    column->addSpacing(14);
    return field;
}

} // namespace

DpiCalculator::DpiCalculator(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dpiCalculator"));
    setAttribute(Qt::WA_StyledBackground, true);
    const S s = S::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 14, 24, 24);
    column->setSpacing(0);

    column->addWidget(wrappedTextLabel(s.dpi_calculatortitle1(), AppFonts::dmSans(kDpiHeadingPixels, QFont::Bold),
                                       AppColors::textOnDark(), this));
    column->addSpacing(-10); // "DPI." sits close under "Calculate"
    column->addWidget(wrappedTextLabel(s.dpi_calculatortitle2(), AppFonts::dmSans(kDpiHeadingPixels, QFont::Bold),
                                       AppColors::mutedTextOnDark(), this));
    column->addSpacing(4);
    column->addWidget(wrappedTextLabel(s.dpi_calculatortitle3(), AppFonts::dmSans(AppFonts::kSmallPixels),
                                       AppColors::secondaryTextOnDark(), this));
    column->addSpacing(24);

    m_width = sizeField(s.dpi_calculatorinputwidth(), QStringLiteral("widthField"), this, column);
    m_height = sizeField(s.dpi_calculatorinputheight(), QStringLiteral("heightField"), this, column);
    column->addSpacing(6);

    m_calculate = new QPushButton(s.dpi_calculatorbuttoncalculate(), this);
    m_calculate->setObjectName(QStringLiteral("calculateButton"));
    m_calculate->setFont(AppFonts::dmSans(AppFonts::kTitlePixels, QFont::DemiBold));
    m_calculate->setCursor(Qt::PointingHandCursor);
    connect(m_calculate, &QPushButton::clicked, this, &DpiCalculator::calculateAndDisplayDpi);
    connect(m_width, &QLineEdit::returnPressed, m_calculate, &QPushButton::click);
    connect(m_height, &QLineEdit::returnPressed, m_calculate, &QPushButton::click);
    column->addWidget(m_calculate);
    column->addSpacing(20);

    m_result = wrappedTextLabel(QString(), AppFonts::dmSans(AppFonts::kTitlePixels, QFont::DemiBold),
                                AppColors::textOnDark(), this);
    m_result->setObjectName(QStringLiteral("resultText"));
    m_result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_result);
    column->addStretch();

    setStyleSheet(QStringLiteral("QWidget#dpiCalculator { background: %1; }"
                                 "QLineEdit { background: %2; color: %3; border: 1px solid %4; border-radius: %5px;"
                                 " padding: 8px 10px; }"
                                 "QPushButton#calculateButton { background: %6; color: %7; border: none;"
                                 " border-radius: %5px; min-height: 46px; }")
                      .arg(AppColors::css(AppColors::screenBackground()), AppColors::css(AppColors::tileBackground()),
                           AppColors::css(AppColors::textOnDark()), AppColors::css(AppColors::menuBorder()))
                      .arg(AppMetrics::kSmallRadius)
                      .arg(AppColors::css(AppColors::primary()), AppColors::css(AppColors::textOnPrimary())));
}

QString DpiCalculator::resultText() const
{
    return m_result->text();
}

void DpiCalculator::showEvent(QShowEvent *event)
{
    // The page is dark: so is the sheet's strip above it.
    if (BottomSheet *sheet = BottomSheet::of(this))
        sheet->setFill(AppColors::screenBackground());
    QWidget::showEvent(event);
}

void DpiCalculator::calculateAndDisplayDpi()
{
    m_result->setText(dpi_calculator_rules::resultText(m_width->text(), m_height->text()));
}

} // namespace quorvel::app
