#include "app/storage_health/storage_health_banner.h"

#include "app/core/detached_task.h"
#include "app/data/backup/backup_health.h"
#include "app/data/storage/storage_health_service.h"
#include "app/l10n/s.h"
#include "app/storage_health/storage_health_presentation.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_metrics.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/plain_label.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVariantAnimation>

namespace quorvel::app {

namespace {
constexpr int kBorderAlpha = 166;
constexpr int kCornerRadius = AppMetrics::kDialogRadius;
constexpr int kPadding = 14;
constexpr int kIconSize = 22;
constexpr int kButtonIconSize = 16;

// A circular arrow, the usual "try again" symbol.
QPixmap refreshPixmap(const QColor &color, int size, qreal ratio)
{
    QPainterPath arc;
    arc.arcMoveTo(QRectF(5, 5, 14, 14), 60);
    arc.arcTo(QRectF(5, 5, 14, 14), 60, 290);
    QPainterPathStroker stroker;
    stroker.setWidth(2);
    QPainterPath shape = stroker.createStroke(arc);
    QPainterPath head;
    head.addPolygon(QPolygonF({QPointF(13, 2.5), QPointF(19.5, 4.5), QPointF(15, 9.5)}));
    head.closeSubpath();
    return AppIcons::pathPixmap(shape.united(head), color, size, ratio);
}

// One frame of a small progress ring: a three-quarter arc turned by `angle` degrees.
QPixmap ringPixmap(const QColor &color, int size, qreal ratio, int angle)
{
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    AppIcons::paintProgressRing(painter, QRectF(2, 2, size - 4, size - 4), color, angle);
    return pixmap;
}

QToolButton *textButton(const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(kButtonIconSize, kButtonIconSize));
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(AppFonts::dmSans(AppFonts::kSmallPixels, QFont::Medium));
    return button;
}

// Text buttons in the primary colour, greyed while disabled; the same under any style sheet of the root.
QString buttonStyle()
{
    const QColor primary = AppColors::primary();
    QColor hover = primary;
    hover.setAlpha(30);
    return QStringLiteral("QToolButton { color: %1; background: transparent; border: none; border-radius: %4px; "
                          "padding: 5px 8px; }\n"
                          "QToolButton:hover { background: %2; }\n"
                          "QToolButton:disabled { color: %3; }")
        .arg(AppColors::primaryTextOn(AppColors::over(hover, AppColors::dialogBackground())).name(),
             AppColors::css(hover), AppColors::css(AppColors::textButtonDisabled()))
        .arg(AppMetrics::kSmallRadius);
}

QLabel *textLabel(const QString &name, const QFont &font, const QColor &color, QWidget *parent)
{
    auto *label = new PlainLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setFont(font);
    label->setStyleSheet(AppStyleSheets::transparentText(color));
    return label;
}
} // namespace

StorageHealthBanner::StorageHealthBanner(StorageHealthService &service, std::function<void()> onOpenOptions,
                                         QWidget *parent, BackupHealth *backups)
    : QWidget(parent), m_onOpenOptions(std::move(onOpenOptions)), m_service(service), m_backups(backups)
{
    setObjectName(QStringLiteral("storageHealthBanner"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // The card follows the width it is given; the buttons wrap instead of widening it.
    setMinimumWidth(1);

    m_icon = new PlainLabel(this);
    m_icon->setObjectName(QStringLiteral("icon"));
    m_icon->setFixedSize(kIconSize, kIconSize);
    m_title = textLabel(QStringLiteral("title"), AppFonts::dmSans(AppFonts::kBodyPixels, QFont::Bold),
                        AppColors::textOnDark(), this);
    m_description = textLabel(QStringLiteral("description"), AppFonts::dmSans(AppFonts::kSmallPixels),
                              AppColors::secondaryTextOnDark(), this);
    m_retry = textButton(QStringLiteral("retryButton"), this);
    m_openOptions = textButton(QStringLiteral("openOptionsButton"), this);
    const QString style = buttonStyle();
    m_retry->setStyleSheet(style);
    m_openOptions->setStyleSheet(style);

    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(m_icon, 0, Qt::AlignTop);
    header->addWidget(m_title, 1);
    m_buttons = new QBoxLayout(QBoxLayout::LeftToRight);
    m_buttons->setSpacing(4);
    m_buttons->addWidget(m_retry, 0, Qt::AlignLeft);
    m_buttons->addWidget(m_openOptions, 0, Qt::AlignLeft);
    m_buttons->addStretch(1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding - 6);
    column->setSpacing(6);
    column->addLayout(header);
    column->addWidget(m_description);
    column->addLayout(m_buttons);

    m_spinner = new QVariantAnimation(this);
    m_spinner->setStartValue(0);
    m_spinner->setEndValue(360);
    m_spinner->setDuration(900);
    m_spinner->setLoopCount(-1);
    connect(m_spinner, &QVariantAnimation::valueChanged, this, [this] { updateRetryIcon(); });

    connect(m_retry, &QToolButton::clicked, this, &StorageHealthBanner::refresh);
    connect(m_openOptions, &QToolButton::clicked, this, &StorageHealthBanner::openOptions);
    connect(&m_service, &StorageHealthService::statusChanged, this, &StorageHealthBanner::setLatestResult);
    if (m_backups)
        connect(m_backups, &BackupHealth::changed, this, &StorageHealthBanner::updateView);

    updateView();
    refresh();
}

void StorageHealthBanner::refresh()
{
    runDetached(refreshTask());
}

QCoro::Task<> StorageHealthBanner::refreshTask()
{
    QPointer<StorageHealthBanner> self(this);
    m_checking = true;
    updateView();
    const StorageHealthResult result = co_await m_service.ensureHealthy(true);
    if (!self)
        co_return;
    m_checking = false;
    setLatestResult(result);
}

void StorageHealthBanner::openOptions()
{
    if (m_onOpenOptions)
        m_onOpenOptions();
}

void StorageHealthBanner::setLatestResult(const StorageHealthResult &result)
{
    m_latestResult = result;
    updateView();
}

void StorageHealthBanner::updateView()
{
    m_retry->setEnabled(!m_checking);
    const S s = S::current();
    m_retry->setText(m_checking ? s.storage_health_banner_checking() : s.storage_health_banner_retry());
    if (m_checking)
        m_spinner->start();
    else
        m_spinner->stop();
    updateRetryIcon();

    const bool storageTrouble = m_latestResult && m_latestResult->state != StorageHealthState::ok;
    const std::optional<QString> backupFailure = m_backups ? m_backups->automaticFailure() : std::nullopt;
    const bool show = storageTrouble || backupFailure;
    // The folder comes first: no backup helps while new work cannot be saved.
    m_retry->setVisible(storageTrouble);
    m_openOptions->setText(storageTrouble || !backupFailure ? s.storage_health_banner_open_options()
                                                            : s.storage_health_banner_open_backup_options());
    if (show) {
        const StorageHealthPresentation presentation =
            storageTrouble ? describeStorageState(*m_latestResult)
                           : describeBackupFailure(*backupFailure, m_backups->keptIn().has_value());
        m_borderColor = presentation.color;
        m_borderColor.setAlpha(kBorderAlpha);
        m_icon->setPixmap(AppIcons::pathPixmap(storageHealthIconPath(presentation.icon), presentation.color, kIconSize,
                                               devicePixelRatioF()));
        m_title->setText(presentation.title);
        m_description->setText(presentation.description);
    }
    setVisible(show);
    update();
}

void StorageHealthBanner::updateRetryIcon()
{
    const QColor color =
        m_checking ? AppColors::textButtonDisabled() : AppColors::primaryMarkOn(AppColors::dialogBackground());
    const qreal ratio = devicePixelRatioF();
    m_retry->setIcon(m_checking ? QIcon(ringPixmap(color, kButtonIconSize, ratio, m_spinner->currentValue().toInt()))
                                : QIcon(refreshPixmap(color, kButtonIconSize, ratio)));
}

void StorageHealthBanner::placeButtons()
{
    // Side by side while they fit, one above the other when the card is narrow.
    const int needed =
        m_retry->sizeHint().width() + m_openOptions->sizeHint().width() + m_buttons->spacing() + 2 * kPadding;
    m_buttons->setDirection(width() < needed ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

void StorageHealthBanner::resizeEvent(QResizeEvent *event)
{
    placeButtons();
    QWidget::resizeEvent(event);
}

void StorageHealthBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_borderColor, 1.5));
    painter.setBrush(AppColors::dialogBackground());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), kCornerRadius, kCornerRadius);
}

} // namespace quorvel::app
