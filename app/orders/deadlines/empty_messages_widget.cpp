#include "app/orders/deadlines/empty_messages_widget.h"

#include "app/l10n/s.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/widgets/plain_label.h"
#include "app/ui/widgets/text_label.h"
#include "engine/time/timer_source.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QRandomGenerator>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {
constexpr int kIconSize = 40;

int randomMessageNumber()
{
    return int(QRandomGenerator::global()->bounded(1, EmptyMessagesWidget::kMessageCount + 1));
}
} // namespace

EmptyMessagesWidget::EmptyMessagesWidget(engine::TimerSource *timers, QWidget *parent)
    : QWidget(parent), m_timers(timers ? *timers : engine::TimerSource::instance()), m_delay(&m_timers)
{
    setObjectName(QStringLiteral("emptyDeadlines"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    column->addStretch(1);

    m_icon = new PlainLabel(this);
    m_icon->setAlignment(Qt::AlignCenter);
    m_icon->setPixmap(AppIcons::pixmap(AppIcon::CheckCircle, AppColors::primaryMarkOn(AppColors::paneGround()),
                                       kIconSize, devicePixelRatioF()));
    column->addWidget(m_icon);

    m_title =
        textLabel(QString(), this, AppFonts::dmSans(AppFonts::kTitlePixels, QFont::Bold), AppColors::textOnDark());
    m_title->setObjectName(QStringLiteral("sloganTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    column->addWidget(m_title);

    m_subtitle = textLabel(QString(), this, AppFonts::dmSans(AppFonts::kSmallPixels), AppColors::mutedTextOnDark());
    m_subtitle->setObjectName(QStringLiteral("sloganSubtitle"));
    m_subtitle->setAlignment(Qt::AlignCenter);
    m_subtitle->setWordWrap(true);
    column->addWidget(m_subtitle);
    column->addStretch(1);

    // The three fade together: one opacity for the whole state.
    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(0);
    setGraphicsEffect(m_opacity);
    m_fade = new QPropertyAnimation(m_opacity, "opacity", this);
    m_fade->setDuration(int(kFade.count()));

    m_messageNumber = randomMessageNumber();
    showMessage();
    m_delay.start(kFade, [this] { setTextVisible(true); });
    m_timer = m_timers.startPeriodic(kChangeEvery, [this] { changeMessage(); });
}

EmptyMessagesWidget::~EmptyMessagesWidget() = default;

QString EmptyMessagesWidget::titleText() const
{
    return m_title->text();
}

QString EmptyMessagesWidget::subtitleText() const
{
    return m_subtitle->text();
}

void EmptyMessagesWidget::setTextVisible(bool visible)
{
    m_visible = visible;
    m_fade->stop();
    m_fade->setStartValue(m_opacity->opacity());
    m_fade->setEndValue(visible ? 1.0 : 0.0);
    m_fade->start();
}

void EmptyMessagesWidget::changeMessage()
{
    setTextVisible(false);
    m_delay.start(kFade, [this] {
        int next = randomMessageNumber();
        while (next == m_messageNumber)
            next = randomMessageNumber();
        m_messageNumber = next;
        showMessage();
        setTextVisible(true);
    });
}

void EmptyMessagesWidget::showMessage()
{
    m_title->setText(titleOf(m_messageNumber));
    m_subtitle->setText(subtitleOf(m_messageNumber));
}

QString EmptyMessagesWidget::titleOf(int number)
{
    const S s = S::current();
    switch (number) {
    case 1:
        return s.slogan1();
    case 2:
        return s.slogan2();
    case 3:
        return s.slogan3();
    case 4:
        return s.slogan4();
    case 5:
        return s.slogan5();
    case 6:
        return s.slogan6();
    case 7:
        return s.slogan7();
    case 8:
        return s.slogan8();
    case 9:
        return s.slogan9();
    default:
        return s.slogan10();
    }
}

QString EmptyMessagesWidget::subtitleOf(int number)
{
    const S s = S::current();
    switch (number) {
    case 1:
        return s.sub_slogan1();
    case 2:
        return s.sub_slogan2();
    case 3:
        return s.sub_slogan3();
    case 4:
        return s.sub_slogan4();
    case 5:
        return s.sub_slogan5();
    case 6:
        return s.sub_slogan6();
    case 7:
        return s.sub_slogan7();
    case 8:
        return s.sub_slogan8();
    case 9:
        return s.sub_slogan9();
    default:
        return s.sub_slogan10();
    }
}

} // namespace quorvel::app
