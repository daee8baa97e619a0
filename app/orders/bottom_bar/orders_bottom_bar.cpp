#include "app/orders/bottom_bar/orders_bottom_bar.h"

#include "app/core/amount_text.h"
#include "app/l10n/s.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/widgets/plain_label.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVariantAnimation>

#include <cmath>

namespace quorvel::app {

namespace {
constexpr int kHandleGap = 6;

QString roundStyle(const QString &name)
{
    return QStringLiteral("#%1 { background: %2; border: none; border-radius: %3px; }"
                          "#%1:hover { background: %4; }")
        .arg(name, AppColors::css(AppColors::orderCard()), QString::number(OrdersBottomBar::kHandleSize / 2),
             AppColors::css(AppColors::orderCard().lighter(125))); // hovered: iconColor() reads on it
}

QToolButton *roundButton(QWidget *parent, const QString &name, AppIcon icon, const QString &tip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setFixedSize(OrdersBottomBar::kHandleSize, OrdersBottomBar::kHandleSize);
    button->setIconSize(QSize(22, 22));
    button->setIcon(QIcon(AppIcons::pixmap(icon, OrdersBottomBar::iconColor(), 22, parent->devicePixelRatioF())));
    button->setToolTip(tip);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(roundStyle(name));
    return button;
}

QLabel *figure(QWidget *parent, const QString &name, const QString &tip, bool bold)
{
    auto *label = new PlainLabel(parent);
    label->setObjectName(name);
    label->setToolTip(tip);
    label->setFont(AppFonts::dmSans(AppFonts::kSmallPixels, bold ? QFont::Bold : QFont::Normal));
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(AppColors::css(AppColors::textOnDark())));
    return label;
}
} // namespace

OrdersBottomBar::OrdersBottomBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ordersBottomBar"));
    setAttribute(Qt::WA_TranslucentBackground);
    const S s = S::current();
    m_handle = roundButton(this, QStringLiteral("bottomBarHandle"), AppIcon::ChevronRight, QString());
    connect(m_handle, &QToolButton::clicked, this, &OrdersBottomBar::toggle);

    m_clip = new QWidget(this);
    m_clip->setObjectName(QStringLiteral("bottomBarClip"));
    m_content = new QWidget(m_clip);
    m_pill = new QWidget(m_content);
    m_pill->setObjectName(QStringLiteral("bottomBarPill"));
    m_pill->setAttribute(Qt::WA_StyledBackground);
    m_pill->setStyleSheet(QStringLiteral("#bottomBarPill { background: %1; border-radius: %2px; }")
                              .arg(AppColors::css(AppColors::orderCard()), QString::number(kHandleSize / 2)));
    auto *row = new QHBoxLayout(m_pill);
    row->setContentsMargins(14, 0, 6, 0);
    row->setSpacing(12);
    m_total = figure(m_pill, QStringLiteral("bottomBarTotal"), s.tooltip_sum_revenue(), true);
    m_count = figure(m_pill, QStringLiteral("bottomBarCount"), s.stats_order_count(), false);
    m_range = figure(m_pill, QStringLiteral("bottomBarRange"), s.ordersearchdate_range(), false);
    m_pdf = new QToolButton(m_pill);
    m_pdf->setObjectName(QStringLiteral("bottomBarPdf"));
    m_pdf->setText(QStringLiteral("PDF"));
    m_pdf->setToolTip(s.tooltip_export_pdf());
    m_pdf->setCursor(Qt::PointingHandCursor);
    m_pdf->setFont(AppFonts::dmSans(AppFonts::kSmallPixels, QFont::Bold));
    m_pdf->setStyleSheet(
        QStringLiteral("QToolButton { color: %1; background: transparent; border: none; padding: 4px 8px; "
                       "border-radius: 12px; } QToolButton:hover { background: %2; }")
            .arg(AppColors::css(
                     AppColors::primaryTextOn(AppColors::over(AppColors::hoverOnDark(), AppColors::orderCard()))),
                 AppColors::css(AppColors::hoverOnDark())));
    connect(m_pdf, &QToolButton::clicked, this, &OrdersBottomBar::pdfRequested);
    for (QWidget *item : {static_cast<QWidget *>(m_total), static_cast<QWidget *>(m_count),
                          static_cast<QWidget *>(m_range), static_cast<QWidget *>(m_pdf)})
        row->addWidget(item);
    m_manage = roundButton(m_content, QStringLiteral("bottomBarManage"), AppIcon::LockOpen, s.bulk_manage_tooltip());
    connect(m_manage, &QToolButton::clicked, this, &OrdersBottomBar::manageRequested);

    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(kAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_value = value.toDouble();
        relayout();
    });
    setSummary(0, 0, QString());
}

QString OrdersBottomBar::totalText() const
{
    return m_total->text();
}

QString OrdersBottomBar::countText() const
{
    return m_count->text();
}

void OrdersBottomBar::setSummary(double total, int count, const QString &rangeText)
{
    m_total->setText(amount_text::whole(total));
    m_count->setText(QString::number(count));
    m_rangeText = rangeText;
    fitFigures();
    relayout();
}

void OrdersBottomBar::setAvailableWidth(int width)
{
    m_availableWidth = width;
    fitFigures();
    relayout();
}

void OrdersBottomBar::setWindowHeight(int height)
{
    const bool tall = height >= kMinimumWindowHeight;
    if (tall == m_tallEnough)
        return;
    m_tallEnough = tall;
    setVisible(tall);
    if (!tall && m_value != 0.0)
        runTo(0.0);
    else if (tall && m_expanded && m_value == 0.0)
        runTo(1.0);
}

QColor OrdersBottomBar::iconColor()
{
    return AppColors::primaryMarkOn(AppColors::orderCard().lighter(125));
}

void OrdersBottomBar::toggle()
{
    m_expanded = !m_expanded;
    m_handle->setIcon(QIcon(AppIcons::pixmap(m_expanded ? AppIcon::ChevronLeft : AppIcon::ChevronRight, iconColor(), 22,
                                             devicePixelRatioF())));
    runTo(m_expanded ? 1.0 : 0.0);
}

void OrdersBottomBar::runTo(double target)
{
    m_animation->stop();
    m_animation->setStartValue(m_value);
    m_animation->setEndValue(target);
    m_animation->setDuration(int(std::lround(kAnimationMs * std::abs(target - m_value))));
    if (m_animation->duration() == 0) {
        m_value = target;
        relayout();
        return;
    }
    m_animation->start();
}

int OrdersBottomBar::contentWidth() const
{
    return m_pill->width() + kGap + kHandleSize;
}

int OrdersBottomBar::figuresWidth() const
{
    return kHandleSize + kHandleGap + kGap + kHandleSize + 14 + 6 + 3 * 12 + m_total->sizeHint().width() +
           m_count->sizeHint().width() + m_pdf->sizeHint().width();
}

void OrdersBottomBar::fitFigures()
{
    // Figures too long for the bar (a total of many digits) keep every digit: they are set smaller until they fit.
    constexpr int kSmallestFigurePixels = 7;
    for (QLabel *figureLabel : {m_total, m_count})
        figureLabel->setFont(AppFonts::dmSans(AppFonts::kSmallPixels, figureLabel->font().weight()));
    while (m_availableWidth > 0 && figuresWidth() > m_availableWidth &&
           m_total->font().pixelSize() > kSmallestFigurePixels) {
        for (QLabel *figureLabel : {m_total, m_count}) {
            QFont font = figureLabel->font();
            font.setPixelSize(font.pixelSize() - 1);
            figureLabel->setFont(font);
        }
    }
}

void OrdersBottomBar::relayout()
{
    // The range takes what is left of the available width, cut with an ellipsis; where the figures leave too little
    // for it (a total of many digits), it goes.
    constexpr int kLeastRange = 24;
    const int room = m_availableWidth - figuresWidth();
    m_range->setText(room >= kLeastRange || m_availableWidth <= 0
                         ? m_range->fontMetrics().elidedText(m_rangeText, Qt::ElideRight, std::max(kLeastRange, room))
                         : QString());
    // Gone means hidden: an empty label still takes a few pixels of the program's typeface and a gap in the row, which
    // pushed a bar of the widest figures past its width.
    m_range->setVisible(!m_range->text().isEmpty());
    m_pill->setFixedSize(m_pill->sizeHint().width(), kHandleSize);
    m_manage->move(m_pill->width() + kGap, 0);
    const int full = contentWidth();
    m_content->setFixedSize(full, kHandleSize);
    const int shown = int(std::lround(full * m_value));
    m_clip->setGeometry(kHandleSize + kHandleGap, 0, shown, kHandleSize);
    m_clip->setVisible(shown > 0);
    m_content->move(-int(std::lround((1.0 - m_value) * 0.25 * full)), 0);
    m_handle->move(0, 0);
    setFixedSize(kHandleSize + kHandleGap + shown, kHandleSize);
}

void OrdersBottomBar::paintEvent(QPaintEvent *) {}

} // namespace quorvel::app
