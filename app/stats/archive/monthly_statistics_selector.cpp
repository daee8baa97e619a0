#include "app/stats/archive/monthly_statistics_selector.h"

#include "app/core/detached_task.h"
#include "app/l10n/s.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_metrics.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/clamped_label.h"
#include "app/ui/widgets/linear_progress_bar.h"
#include "app/ui/widgets/loading_ring.h"
#include "app/ui/widgets/plain_label.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace quorvel::app {

namespace {

constexpr int kTitlePixels = 18;
constexpr int kLabelPixels = 12;
constexpr int kValuePixels = 22;
constexpr int kFigureSpacing = 10;
constexpr int kValueLines = 2;
constexpr int kSectionSpacing = 12;

// A drop-down selector in the archive's look; the style sheet that gives it that look hides the arrow, so it draws
// its own.
class SelectorBox : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QComboBox::paintEvent(event);
        QPainter painter(this);
        constexpr int kArrow = 18;
        AppIcons::paint(painter, QRectF(width() - kArrow - 4, (height() - kArrow) / 2.0, kArrow, kArrow),
                        AppIcon::ExpandMore, AppColors::dialogText());
    }
};

QLabel *centredText(QWidget *parent)
{
    auto *label = new PlainLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(AppFonts::dmSans(AppFonts::kBodyPixels));
    label->setStyleSheet(AppStyleSheets::transparentText(AppColors::dialogText()));
    return label;
}

QString selectorStyle()
{
    return QStringLiteral("QComboBox { background: %1; color: %2; border: 1px solid %3; border-radius: %4px;"
                          " padding: 3px 24px 3px 8px; }\n"
                          "QComboBox::drop-down { border: none; width: 20px; }\n"
                          "QComboBox QAbstractItemView { background: %5; color: %2; selection-background-color: %6;"
                          " selection-color: %7; border: 1px solid %3; }\n")
        .arg(AppColors::css(AppColors::tileBackground()), AppColors::css(AppColors::dialogText()),
             AppColors::css(AppColors::menuBorder()), QString::number(AppMetrics::kSmallRadius),
             AppColors::css(AppColors::menuBackground()), AppColors::css(AppColors::primary()),
             AppColors::css(AppColors::textOnPrimary()));
}

QString buttonStyle()
{
    QColor disabled = AppColors::primary();
    disabled.setAlphaF(0.45f);
    return QStringLiteral("QPushButton { background-color: %1; color: %2; border: none; border-radius: %3px;"
                          " padding: 11px 12px; }\n"
                          "QPushButton:disabled { background-color: %4; color: %5; }\n")
        .arg(AppColors::css(AppColors::primary()), AppColors::css(AppColors::textOnPrimary()),
             QString::number(AppMetrics::kMediumRadius), AppColors::css(disabled),
             AppColors::css(AppColors::secondaryTextOnDark()));
}

// The language of the file's labels: the interface's ("pl" of "pl_PL").
QString languageCode()
{
    return QLocale().name().section(QLatin1Char('_'), 0, 0);
}

} // namespace

MonthlyStatisticsSelector::MonthlyStatisticsSelector(StatisticsArchiveExport::Sources sources,
                                                     StatisticsArchiveExport::SaveDialog saveDialog, QWidget *parent)
    : QWidget(parent), m_state(sources), m_export(new StatisticsArchiveExport(sources, this, saveDialog, this)),
      m_busySpin(new QTimer(this))
{
    setObjectName(QStringLiteral("MonthlyStatisticsSelector"));
    const S s = S::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    m_loading = new LoadingRing(this);
    m_loading->setMinimumHeight(LoadingRing::kRingSize * 3);
    m_archiveMessage = centredText(this);
    m_archiveMessage->setObjectName(QStringLiteral("archiveMessage"));
    m_archiveMessage->setMinimumHeight(LoadingRing::kRingSize * 3);
    m_content = new QWidget(this);
    column->addWidget(m_loading);
    column->addWidget(m_archiveMessage);
    column->addWidget(m_content);

    auto *content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(kSectionSpacing);

    auto *header = new QHBoxLayout;
    header->setSpacing(kSelectorSpacing);
    auto *title = new PlainLabel(s.monthly_statisticstitle(), m_content);
    title->setObjectName(QStringLiteral("title"));
    title->setWordWrap(true);
    title->setFont(AppFonts::dmSans(kTitlePixels, QFont::Bold));
    title->setStyleSheet(AppStyleSheets::transparentText(AppColors::textOnDark()));
    m_years = new SelectorBox(m_content);
    m_years->setObjectName(QStringLiteral("years"));
    m_months = new SelectorBox(m_content);
    m_months->setObjectName(QStringLiteral("months"));
    for (QComboBox *selector : {m_years, m_months}) {
        selector->setFont(AppFonts::dmSans(AppFonts::kBodyPixels));
        selector->setStyleSheet(selectorStyle());
        selector->setCursor(Qt::PointingHandCursor);
        selector->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // Never narrower than the longest entry ("Septembre", "Październik"): the title wraps instead.
        selector->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    }
    header->addWidget(title, 1);
    header->addWidget(m_years);
    header->addWidget(m_months);
    content->addLayout(header);

    auto *figuresArea = new QWidget(m_content);
    auto *figuresStack = new QVBoxLayout(figuresArea);
    figuresStack->setContentsMargins(0, 0, 0, 0);
    m_figuresLoading = new LoadingRing(figuresArea);
    m_figuresMessage = centredText(figuresArea);
    m_figuresMessage->setObjectName(QStringLiteral("figuresMessage"));
    auto *scroll = m_figuresScroll = new QScrollArea(figuresArea);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_figures = new QWidget;
    m_figures->setObjectName(QStringLiteral("figures"));
    m_figuresColumn = new QVBoxLayout(m_figures);
    m_figuresColumn->setContentsMargins(2, 0, 2, 0);
    m_figuresColumn->setSpacing(kFigureSpacing);
    scroll->setWidget(m_figures);
    figuresStack->addWidget(m_figuresLoading);
    figuresStack->addWidget(m_figuresMessage);
    figuresStack->addWidget(scroll);
    content->addWidget(figuresArea, 1);

    m_exportButton = new QPushButton(m_content);
    m_exportButton->setObjectName(QStringLiteral("exportButton"));
    m_exportButton->setFont(AppFonts::dmSans(AppFonts::kBodyPixels, QFont::DemiBold));
    m_exportButton->setStyleSheet(buttonStyle());
    m_exportButton->setCursor(Qt::PointingHandCursor);
    m_exportButton->setIconSize(QSize(kButtonIconSize, kButtonIconSize));
    content->addWidget(m_exportButton);
    // Out of the layout, in the gap above the button that follows it.
    m_exportProgress = new LinearProgressBar(m_content);
    m_exportProgress->setObjectName(QStringLiteral("exportProgress"));
    m_exportProgress->hide();
    m_exportButton->installEventFilter(this);

    m_busySpin->setInterval(40);
    connect(m_busySpin, &QTimer::timeout, this, [this] {
        m_busyAngle = (m_busyAngle + 12) % 360;
        paintBusyIcon();
    });
    connect(m_years, &QComboBox::activated, this,
            [this](int index) { m_state.selectYear(m_years->itemData(index).toInt()); });
    connect(m_months, &QComboBox::activated, this,
            [this](int index) { m_state.selectMonth(m_months->itemData(index).toInt()); });
    connect(m_exportButton, &QPushButton::clicked, this, &MonthlyStatisticsSelector::startExport);
    connect(m_export, &StatisticsArchiveExport::exportingChanged, &m_state,
            &MonthlyStatisticsSelectorState::setExporting);
    connect(m_export, &StatisticsArchiveExport::progressChanged, this,
            &MonthlyStatisticsSelector::refreshExportProgress);
    connect(&m_state, &MonthlyStatisticsSelectorState::changed, this, &MonthlyStatisticsSelector::refresh);

    setContentHeight(contentHeight(0));
    refresh();
    m_state.start();
}

int MonthlyStatisticsSelector::contentHeight(int windowHeight)
{
    return int(std::lround(windowHeight * 0.7)) + 20;
}

void MonthlyStatisticsSelector::setContentHeight(int height)
{
    m_content->setFixedHeight(height);
}

QList<QLabel *> MonthlyStatisticsSelector::figureValues() const
{
    QList<QLabel *> values;
    for (int index = 0; index < m_figuresColumn->count(); ++index) {
        if (QWidget *pair = m_figuresColumn->itemAt(index)->widget())
            values.append(pair->findChild<QLabel *>(QStringLiteral("value")));
    }
    return values;
}

QList<QWidget *> MonthlyStatisticsSelector::changingWidgets() const
{
    return {m_loading, m_figuresLoading, m_exportButton, m_exportProgress};
}

void MonthlyStatisticsSelector::refresh()
{
    using Start = MonthlyStatisticsSelectorState::Start;
    const Start start = m_state.startStatus();
    m_loading->setVisible(start == Start::Loading);
    m_archiveMessage->setVisible(start == Start::None || start == Start::Failed);
    m_content->setVisible(start == Start::Known);
    if (start == Start::None)
        m_archiveMessage->setText(S::current().monthly_statisticsno_data());
    else if (start == Start::Failed)
        m_archiveMessage->setText(S::current().monthly_statisticserror(m_state.startError()));
    if (start != Start::Known)
        return;
    refreshSelectors();
    refreshFigures();
    refreshButton();
}

void MonthlyStatisticsSelector::refreshSelectors()
{
    const QSignalBlocker yearsBlocked(m_years);
    const QSignalBlocker monthsBlocked(m_months);
    const QDate shown = m_state.selectedDate().date();
    m_years->clear();
    for (int year : m_state.years())
        m_years->addItem(QString::number(year), year);
    m_years->setCurrentIndex(m_years->findData(shown.year()));
    m_months->clear();
    for (int month : m_state.months())
        m_months->addItem(MonthlyStatisticsSelectorState::translatedMonth(month), month);
    m_months->setCurrentIndex(m_months->findData(shown.month()));
}

void MonthlyStatisticsSelector::refreshFigures()
{
    using Figures = MonthlyStatisticsSelectorState::Figures;
    const Figures status = m_state.figuresStatus();
    const QVariantMap stats = m_state.monthStats();
    const bool shown = status == Figures::Finished && !stats.isEmpty();
    m_figuresLoading->setVisible(status == Figures::Pending);
    m_figuresMessage->setVisible(status == Figures::Failed || (status == Figures::Finished && stats.isEmpty()));
    m_figuresScroll->setVisible(shown);
    if (status == Figures::Failed)
        m_figuresMessage->setText(S::current().monthly_statisticserror(m_state.figuresError()));
    else if (status == Figures::Finished && stats.isEmpty())
        m_figuresMessage->setText(S::current().monthly_statisticsno_data());

    while (QLayoutItem *item = m_figuresColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!shown)
        return;
    for (const MonthlyStatisticsSelectorState::Figure &figure : MonthlyStatisticsSelectorState::figuresOf(stats)) {
        auto *pair = new QWidget(m_figures);
        auto *lines = new QVBoxLayout(pair);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(1);
        auto *label = new PlainLabel(figure.label, pair);
        label->setObjectName(QStringLiteral("label"));
        label->setFont(AppFonts::dmSans(kLabelPixels));
        label->setStyleSheet(AppStyleSheets::transparentText(AppColors::mutedTextOnDark()));
        // A value may be a client's name: at most two lines, cut with "…" and isolated (ClampedLabel).
        auto *value = new ClampedLabel(kValueLines, pair);
        value->setText(figure.value);
        value->setObjectName(QStringLiteral("value"));
        value->setFont(AppFonts::dmSans(kValuePixels, QFont::Bold));
        value->setStyleSheet(AppStyleSheets::transparentText(AppColors::textOnDark()));
        lines->addWidget(label);
        lines->addWidget(value);
        m_figuresColumn->addWidget(pair);
    }
    m_figuresColumn->addStretch(1);
}

void MonthlyStatisticsSelector::refreshButton()
{
    const S s = S::current();
    const bool busy = m_state.isExporting();
    m_exportButton->setEnabled(!busy);
    m_exportButton->setText(busy ? s.monthly_statistics_exporting() : s.monthly_statistics_export_csv());
    if (busy) {
        if (!m_busySpin->isActive())
            m_busySpin->start();
        paintBusyIcon();
    } else {
        m_busySpin->stop();
        m_exportButton->setIcon(QIcon(
            AppIcons::pixmap(AppIcon::Download, AppColors::textOnPrimary(), kButtonIconSize, devicePixelRatioF())));
    }
}

bool MonthlyStatisticsSelector::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_exportButton && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeExportProgress();
    return QWidget::eventFilter(watched, event);
}

void MonthlyStatisticsSelector::refreshExportProgress()
{
    m_exportProgress->setValue(m_export->progress());
    placeExportProgress();
    m_exportProgress->setVisible(m_export->isProgressShown());
}

void MonthlyStatisticsSelector::placeExportProgress()
{
    const QRect button = m_exportButton->geometry();
    m_exportProgress->setGeometry(button.left(), button.top() - kProgressGap, button.width(),
                                  LinearProgressBar::kHeight);
}

void MonthlyStatisticsSelector::paintBusyIcon()
{
    const qreal ratio = devicePixelRatioF();
    QPixmap ring(QSize(kButtonIconSize, kButtonIconSize) * ratio);
    ring.setDevicePixelRatio(ratio);
    ring.fill(Qt::transparent);
    QPainter painter(&ring);
    AppIcons::paintProgressRing(painter, QRectF(2, 2, kButtonIconSize - 4, kButtonIconSize - 4),
                                AppColors::secondaryTextOnDark(), m_busyAngle);
    painter.end();
    // A disabled button draws its icon's disabled mode, which would grey the ring out.
    QIcon icon;
    icon.addPixmap(ring, QIcon::Normal);
    icon.addPixmap(ring, QIcon::Disabled);
    m_exportButton->setIcon(icon);
}

void MonthlyStatisticsSelector::startExport()
{
    runDetached(m_export->exportStatistics(languageCode()));
}

} // namespace quorvel::app
