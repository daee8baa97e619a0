#include "app/shell/main_screen/options_menu.h"

#include "app/l10n/s.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_metrics.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/plain_label.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

// One entry: icon, gap, label; clicking it chooses it. No hover or pressed colour.
class MenuEntry : public QWidget {
public:
    MenuEntry(AppIcon icon, const QString &label, std::function<void()> onChoose, QWidget *parent)
        : QWidget(parent), m_onChoose(std::move(onChoose))
    {
        setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(12);
        auto *iconLabel = new PlainLabel(this);
        iconLabel->setPixmap(
            AppIcons::pixmap(icon, AppColors::primaryMarkOn(AppColors::menuBackground()), 18, devicePixelRatioF()));
        iconLabel->setFixedSize(18, 18);
        auto *text = new PlainLabel(label, this);
        QFont font = text->font();
        font.setPixelSize(AppFonts::kSmallPixels);
        text->setFont(font);
        text->setStyleSheet(AppStyleSheets::textColor(AppColors::textOnDark()));
        row->addWidget(iconLabel);
        row->addWidget(text, 1);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onChoose();
    }

private:
    std::function<void()> m_onChoose;
};

QWidget *separator(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::css(AppColors::menuSeparator())));
    auto *holder = new QWidget(parent);
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->addWidget(line);
    return holder;
}

} // namespace

OptionsMenu::OptionsMenu(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("optionsMenu"));
    setFixedWidth(kWidth);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 6);
    shadow->setColor(AppColors::menuShadow());
    setGraphicsEffect(shadow);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(0);
    rebuild(false);
}

void OptionsMenu::rebuild(bool advancedStatsEnabled)
{
    m_advancedStats = advancedStatsEnabled;
    QLayout *column = layout();
    while (QLayoutItem *item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const S s = S::current();
    const auto choose = [this](MainMenuAction action) { return [this, action] { emit selected(action); }; };
    column->addWidget(new MenuEntry(AppIcon::Settings, s.opcje(), choose(MainMenuAction::Options), this));
    column->addWidget(separator(this));
    column->addWidget(new MenuEntry(AppIcon::Tune, s.buttonmanagetitle(), choose(MainMenuAction::ManageButtons), this));
    if (advancedStatsEnabled) {
        column->addWidget(separator(this));
        column->addWidget(
            new MenuEntry(AppIcon::Insights, s.advanced_stats_title(), choose(MainMenuAction::AdvancedStats), this));
    }
    adjustSize();
}

void OptionsMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), AppMetrics::kLargeRadius, AppMetrics::kLargeRadius);
    painter.fillPath(path, AppColors::menuBackground());
}

void OptionsMenu::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    emit hovered(true);
}

void OptionsMenu::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    emit hovered(false);
}

} // namespace quorvel::app
