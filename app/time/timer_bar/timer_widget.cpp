#include "app/time/timer_bar/timer_widget.h"

#include "app/core/detached_task.h"
#include "app/l10n/s.h"
#include "app/time/timer_bar/time_text_label.h"
#include "app/time/timer_bar/timer_bar_rules.h"
#include "app/time/timer_service.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/animated_pie_chart.h"
#include "app/ui/widgets/plain_label.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QToolButton>

namespace quorvel::app {

namespace {
const QString kButtonStyle = QStringLiteral("QToolButton { border: none; background: transparent; padding: 0px; }");
} // namespace

TimerWidget::TimerWidget(TimerWidgetState::Services services, QWidget *parent)
    : QWidget(parent), m_state(new TimerWidgetState(std::move(services), this)), m_playPauseIcon(AppIcon::PlayArrow),
      m_compactIcon(AppIcon::ArrowUpward)
{
    setObjectName(QStringLiteral("timerWidget"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_time = new TimeTextLabel(this);
    m_time->setObjectName(QStringLiteral("timerTime"));
    m_time->setFont(AppFonts::azeretMono(kTimePixels, QFont::Thin));
    m_time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_time);
    row->addSpacing(4);

    m_playPause = buildIconButton(AppIcon::PlayArrow, QStringLiteral("timerPlayPause"));
    connect(m_playPause, &QToolButton::clicked, m_state, &TimerWidgetState::playPause);
    row->addWidget(m_playPause);

    m_stop = buildIconButton(AppIcon::Stop, QStringLiteral("timerStop"));
    connect(m_stop, &QToolButton::clicked, m_state, [this] { runDetached(m_state->stop()); });
    row->addWidget(m_stop);

    // The stopwatch and the pie lie on top of each other and cross-fade.
    m_pomodoro = buildIconButton(AppIcon::Timer, QStringLiteral("timerPomodoro"));
    m_pomodoro->setIcon(QIcon());
    m_pomodoro->setToolTip(kPomodoroTooltip);
    auto *layers = new QStackedLayout(m_pomodoro);
    layers->setStackingMode(QStackedLayout::StackAll);
    layers->setContentsMargins(0, 0, 0, 0);
    m_stopwatchIcon = new PlainLabel(m_pomodoro);
    m_stopwatchIcon->setAlignment(Qt::AlignCenter);
    m_stopwatchIcon->setPixmap(AppIcons::pixmap(AppIcon::Timer, AppColors::timerText(), kIconPixels, 2.0));
    m_stopwatchIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *pieHolder = new QWidget(m_pomodoro);
    pieHolder->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *pieCentre = new QHBoxLayout(pieHolder);
    pieCentre->setContentsMargins(0, 0, 0, 0);
    m_pie = new AnimatedPieChart(pieHolder);
    m_pie->setObjectName(QStringLiteral("timerPomodoroPie"));
    pieCentre->addWidget(m_pie, 0, Qt::AlignCenter);
    layers->addWidget(m_stopwatchIcon);
    layers->addWidget(pieHolder);
    m_stopwatchOpacity = new QGraphicsOpacityEffect(m_stopwatchIcon);
    m_stopwatchIcon->setGraphicsEffect(m_stopwatchOpacity);
    m_pieOpacity = new QGraphicsOpacityEffect(pieHolder);
    pieHolder->setGraphicsEffect(m_pieOpacity);
    m_crossFade.setDuration(kCrossFadeMs);
    m_crossFade.setStartValue(0.0);
    m_crossFade.setEndValue(1.0);
    connect(&m_crossFade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const double pie = value.toDouble();
        m_pieOpacity->setOpacity(pie);
        m_stopwatchOpacity->setOpacity(1.0 - pie);
    });
    m_pieOpacity->setOpacity(0.0);
    m_stopwatchOpacity->setOpacity(1.0);
    connect(m_pomodoro, &QToolButton::clicked, m_state, &TimerWidgetState::togglePomodoro);
    row->addWidget(m_pomodoro);

    m_compact = buildIconButton(AppIcon::ArrowUpward, QStringLiteral("timerCompact"));
    connect(m_compact, &QToolButton::clicked, m_state, &TimerWidgetState::toggleCompact);
    row->addWidget(m_compact);

    connect(&m_state->timer(), &TimerService::changed, this, &TimerWidget::build);
    connect(m_state, &TimerWidgetState::changed, this, &TimerWidget::build);
    build();
}

QToolButton *TimerWidget::buildIconButton(AppIcon icon, const QString &name)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setIcon(QIcon(AppIcons::pixmap(icon, AppColors::timerText(), kIconPixels, 2.0)));
    button->setIconSize(QSize(kIconPixels, kIconPixels));
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(kButtonStyle);
    return button;
}

void TimerWidget::setIcon(QToolButton *button, AppIcon &shown, AppIcon icon)
{
    if (shown == icon)
        return;
    shown = icon;
    button->setIcon(QIcon(AppIcons::pixmap(icon, AppColors::timerText(), kIconPixels, 2.0)));
}

void TimerWidget::showPomodoro(bool active)
{
    if (active == m_pomodoroShown)
        return;
    m_pomodoroShown = active;
    m_crossFade.stop();
    m_crossFade.setDirection(active ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    m_crossFade.start();
}

void TimerWidget::build()
{
    const TimerService &timer = m_state->timer();
    const bool pomodoro = timer.isPomodoroActive();
    const QString text = timer_bar_rules::timeText(timer);
    bool resized = false;
    if (m_time->text() != text) {
        resized = m_time->text().size() != text.size();
        m_time->setText(text);
    }
    const QColor color = timer_bar_rules::timeTextColor(pomodoro, timer.pomodoroState(), m_state->blinkOn());
    const QString style = AppStyleSheets::transparentText(color);
    if (m_time->styleSheet() != style) {
        m_time->setStyleSheet(style);
        resized = true;
    }
    // Every character of the time's font is as wide as the next, so a text of the same length takes the same room:
    // a fixed size lets a tick repaint the label without laying out the bar again.
    if (resized)
        m_time->setFixedSize(m_time->sizeHint());
    m_time->setToolTip(
        timer_bar_rules::timeTooltip(pomodoro, timer.pomodoroState(), timer.pomodoroCount(), S::current()));

    setIcon(m_playPause, m_playPauseIcon, timer.isRunning() ? AppIcon::Pause : AppIcon::PlayArrow);
    setIcon(m_compact, m_compactIcon, m_state->isCompact() ? AppIcon::ArrowDownward : AppIcon::ArrowUpward);

    showPomodoro(pomodoro);
    if (pomodoro)
        m_pie->setProgress(timer.pomodoroProgress());
}

} // namespace quorvel::app
