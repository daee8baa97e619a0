#include "app/orders/deadline_picker/deadline_picker_dialog.h"

#include "app/l10n/month_names.h"
#include "app/l10n/s.h"
#include "app/ui/dialog/dialog_answer.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/plain_label.h"
#include "engine/time/clock.h"

#include <qcoro/qcorofuture.h>

#include <QComboBox>
#include <QFuture>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {
constexpr int kHeaderHeight = 56;

QToolButton *arrow(const QString &text, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setAutoRaise(true);
    button->setFixedSize(36, 36);
    return button;
}
} // namespace

DeadlineCalendar::DeadlineCalendar(const DeadlinePickerState &state, QWidget *parent)
    : QCalendarWidget(parent), m_state(state)
{
    setNavigationBarVisible(false);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    setFirstDayOfWeek(Qt::Monday);
    setMinimumDate(state.firstDay());
    setMaximumDate(state.lastDay());
    QTextCharFormat header;
    header.setBackground(AppColors::dialogBackground());
    header.setForeground(AppColors::calendarHeaderText());
    setHeaderTextFormat(header);
    QTextCharFormat weekend;
    weekend.setForeground(AppColors::textOnDark());
    setWeekdayTextFormat(Qt::Saturday, weekend);
    setWeekdayTextFormat(Qt::Sunday, weekend);
    setStyleSheet(QStringLiteral("QCalendarWidget QAbstractItemView { background: %1; color: %2;"
                                 " selection-background-color: transparent; outline: 0; }")
                      .arg(AppColors::css(AppColors::dialogBackground()), AppColors::css(AppColors::textOnDark())));
}

void DeadlineCalendar::paintCell(QPainter *painter, const QRect &rect, QDate date) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(rect, AppColors::dialogBackground());
    const int side = std::min(rect.width(), rect.height()) - 4;
    const QRectF circle(rect.center().x() - side / 2.0 + 0.5, rect.center().y() - side / 2.0 + 0.5, side, side);
    const bool inMonth = date.month() == m_state.pendingDay().month() && date.year() == m_state.pendingDay().year();
    if (inMonth && date == m_state.pendingDay() && m_state.isDayPicked()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(AppColors::calendarPickedDay());
        painter->drawEllipse(circle);
    }
    if (inMonth && date == m_state.today()) {
        painter->setPen(QPen(AppColors::primaryMarkOn(AppColors::dialogBackground()), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(circle.adjusted(1, 1, -1, -1));
    }
    QColor text = m_state.isSelectable(date) ? AppColors::textOnDark() : AppColors::calendarUnavailable();
    if (!inMonth)
        text.setAlpha(70);
    painter->setPen(text);
    painter->setFont(AppFonts::dmSans(AppFonts::kSmallPixels));
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    painter->restore();
}

DeadlinePicker::DeadlinePicker(const QDateTime &now, const std::optional<QDateTime> &initial, Buttons buttons,
                               QWidget *parent)
    : QWidget(parent), m_state(now, initial)
{
    setObjectName(QStringLiteral("deadlinePicker"));
    setFixedSize(kSize);
    const S s = S::current();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 8);
    layout->setSpacing(4);

    auto *header = new QWidget(this);
    header->setFixedHeight(kHeaderHeight);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    m_previous = arrow(QStringLiteral("‹"), header);
    m_previous->setObjectName(QStringLiteral("previousMonth"));
    m_next = arrow(QStringLiteral("›"), header);
    m_next->setObjectName(QStringLiteral("nextMonth"));
    m_title = new PlainLabel(header);
    m_title->setObjectName(QStringLiteral("monthTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(AppFonts::dmSans(15, QFont::Bold));
    m_title->setStyleSheet(AppStyleSheets::textColor(AppColors::textOnDark()));
    headerRow->addWidget(m_previous);
    headerRow->addWidget(m_title, 1);
    headerRow->addWidget(m_next);
    layout->addWidget(header);

    m_calendar = new DeadlineCalendar(m_state, this);
    m_calendar->setObjectName(QStringLiteral("dayGrid"));
    layout->addWidget(m_calendar, 1);

    auto *timeRow = new QHBoxLayout;
    timeRow->addStretch();
    auto *hourLabel = new PlainLabel(s.deadline_hour() + QLatin1Char(':'), this);
    hourLabel->setStyleSheet(AppStyleSheets::textColor(AppColors::textOnDark()));
    m_hours = new QComboBox(this);
    m_hours->setObjectName(QStringLiteral("hours"));
    for (int hour = 0; hour < 24; ++hour)
        m_hours->addItem(QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0')), hour);
    m_minutes = new QComboBox(this);
    m_minutes->setObjectName(QStringLiteral("minutes"));
    for (int minute = 0; minute < 60; minute += 5)
        m_minutes->addItem(QStringLiteral("%1").arg(minute, 2, 10, QLatin1Char('0')), minute);
    m_hours->setCurrentIndex(m_state.hour());
    m_minutes->setCurrentIndex(m_state.minute() / 5);
    timeRow->addWidget(hourLabel);
    timeRow->addWidget(m_hours);
    timeRow->addWidget(m_minutes);
    timeRow->addStretch();
    layout->addLayout(timeRow);

    auto *buttonRow = new QHBoxLayout;
    if (buttons == Buttons::cancelOk) {
        auto *cancel = new QuorvelDialogAction(s.cancel(), [this] { emit cancelled(); });
        cancel->setObjectName(QStringLiteral("cancelButton"));
        auto *ok = new QuorvelDialogAction(
            QStringLiteral("OK"), [this] { emit accepted(m_state.result()); }, AppColors::primary());
        ok->setObjectName(QStringLiteral("okButton"));
        buttonRow->addStretch();
        buttonRow->addWidget(cancel);
        buttonRow->addWidget(ok);
    } else {
        auto *remove = new QuorvelDialogAction(s.remove_deadline(), [this] { emit removeRequested(); });
        remove->setObjectName(QStringLiteral("removeDeadlineButton"));
        auto *set = new QuorvelDialogAction(
            s.set_deadline(), [this] { emit accepted(m_state.result()); }, AppColors::primary());
        set->setObjectName(QStringLiteral("setDeadlineButton"));
        // Both texts must fit the 260-pixel box side by side.
        QFont smaller = set->font();
        smaller.setPixelSize(12);
        remove->setFont(smaller);
        set->setFont(smaller);
        buttonRow->setSpacing(0);
        buttonRow->addWidget(remove);
        buttonRow->addStretch();
        buttonRow->addWidget(set);
    }
    layout->addLayout(buttonRow);

    connect(m_previous, &QToolButton::clicked, this, [this] {
        m_state.goToMonth(-1);
        refresh();
    });
    connect(m_next, &QToolButton::clicked, this, [this] {
        m_state.goToMonth(+1);
        refresh();
    });
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate day) {
        m_state.pickDay(day);
        refresh();
    });
    connect(m_hours, &QComboBox::activated, this, [this](int index) { m_state.setHour(index); });
    connect(m_minutes, &QComboBox::activated, this, [this](int index) { m_state.setMinute(index * 5); });
    refresh();
}

QString DeadlinePicker::monthTitle(const QDate &day)
{
    QString name = calendarMonthName(S::current(), day.month());
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name + QLatin1Char(' ') + QString::number(day.year());
}

void DeadlinePicker::refresh()
{
    const bool back = m_state.canGoToPreviousMonth();
    const bool forward = m_state.canGoToNextMonth();
    m_previous->setEnabled(back);
    m_next->setEnabled(forward);
    const auto arrowStyle = [](bool enabled) {
        const QColor color = enabled ? AppColors::textOnDark() : AppColors::calendarUnavailable();
        return QStringLiteral("QToolButton { color: %1; font-size: 22px; border: none; }").arg(AppColors::css(color));
    };
    m_previous->setStyleSheet(arrowStyle(back));
    m_next->setStyleSheet(arrowStyle(forward));
    m_title->setText(monthTitle(m_state.pendingDay()));
    const QDate day = m_state.pendingDay();
    m_calendar->setCurrentPage(day.year(), day.month());
    if (m_state.isSelectable(day))
        m_calendar->setSelectedDate(day);
    m_calendar->update();
    m_calendar->findChild<QWidget *>(QStringLiteral("qt_calendar_calendarview"))->update();
}

void DeadlinePicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(rect(), kCornerRadius, kCornerRadius);
    painter.fillPath(path, AppColors::dialogBackground());
}

namespace {
// Opens the picker in the standard dialog; `answer` connects its signals to the dialog's answer.
template <typename T, typename Connect>
QFuture<T> openPicker(QWidget *context, const std::optional<QDateTime> &initial, DeadlinePicker::Buttons buttons,
                      Connect answer)
{
    auto *dialog = new QuorvelDialog(context);
    dialog->setObjectName(QStringLiteral("deadlinePickerDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setContentInsets(QMargins());
    dialog->setActionsInsets(QMargins());
    dialog->setCardShape(DeadlinePicker::kSize.width(), DeadlinePicker::kCornerRadius);
    auto *picker = new DeadlinePicker(engine::Clock::instance().now(), initial, buttons);
    dialog->setContent(picker);
    const DialogAnswer<T> settle(dialog, std::nullopt);
    answer(picker, dialog, settle);
    dialog->open();
    return settle.future();
}
} // namespace

QCoro::Task<std::optional<QDateTime>> pickDeadline(QWidget *context, std::optional<QDateTime> initial)
{
    using Answer = std::optional<QDateTime>;
    const QFuture<Answer> chosen = openPicker<Answer>(
        context, initial, DeadlinePicker::Buttons::cancelOk,
        [](DeadlinePicker *picker, QDialog *dialog, const DialogAnswer<Answer> &settle) {
            QObject::connect(picker, &DeadlinePicker::accepted, dialog, [dialog, settle](const QDateTime &deadline) {
                settle(deadline);
                dialog->accept();
            });
            QObject::connect(picker, &DeadlinePicker::cancelled, dialog, [dialog, settle] {
                settle(std::nullopt);
                dialog->reject();
            });
        });
    co_return co_await chosen;
}

QCoro::Task<std::optional<DeadlineChoice>> pickOrderDeadline(QWidget *context, std::optional<QDateTime> initial)
{
    using Answer = std::optional<DeadlineChoice>;
    const QFuture<Answer> chosen = openPicker<Answer>(
        context, initial, DeadlinePicker::Buttons::removeSet,
        [](DeadlinePicker *picker, QDialog *dialog, const DialogAnswer<Answer> &settle) {
            QObject::connect(picker, &DeadlinePicker::accepted, dialog, [dialog, settle](const QDateTime &deadline) {
                settle(DeadlineChoice{DeadlineChoice::Action::setDeadline, deadline, false});
                dialog->accept();
            });
            QObject::connect(picker, &DeadlinePicker::removeRequested, dialog, [dialog, settle] {
                settle(DeadlineChoice{DeadlineChoice::Action::removeDeadline, QDateTime(), false});
                dialog->accept();
            });
        });
    co_return co_await chosen;
}

} // namespace quorvel::app
