#include "app/stats/advanced/advanced_statistics_screen.h"

#include "app/core/detached_task.h"
#include "app/l10n/s.h"
#include "app/platform/active_app_helper.h"
#include "app/stats/advanced/advanced_stats_pdf_export.h"
#include "app/stats/advanced/advanced_stats_rules.h"
#include "app/stats/advanced/tracked_apps_dialog.h"
#include "app/stats/advanced/usage_donut_chart.h"
#include "app/stats/advanced/usage_list_model.h"
#include "app/stats/advanced/usage_row_delegate.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_metrics.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/clamped_label.h"
#include "app/ui/widgets/loading_ring.h"
#include "app/ui/widgets/name_combo_box.h"
#include "app/ui/widgets/plain_label.h"
#include "engine/time/next_emission.h"
#include "engine/time/one_shot_timer.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QListView>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

namespace quorvel::app {

namespace {

constexpr int kSidePadding = 20;

QToolButton *headerButton(AppIcon icon, const QString &toolTip, const QString &objectName, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip.isEmpty() ? objectName : toolTip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(32, 32);
    button->setIconSize(QSize(20, 20));
    button->setIcon(QIcon(AppIcons::pixmap(icon, AppColors::sheetText(), 20, parent->devicePixelRatioF())));
    return button;
}

// Names of clients and orders: the box and its list are cut to the page's width, never widened by a long name.
QComboBox *filterBox(const QString &objectName, QWidget *parent)
{
    auto *box = new NameComboBox(parent);
    box->setObjectName(objectName);
    box->setMinimumHeight(30);
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

QLabel *filterLabel(const QString &text, QWidget *parent)
{
    auto *label = new PlainLabel(text, parent);
    label->setFont(AppFonts::dmSans(AppFonts::kSmallPixels, QFont::DemiBold));
    label->setStyleSheet(AppStyleSheets::transparentText(AppColors::sheetHint()));
    label->setMinimumWidth(60);
    return label;
}

// The options menu's icons, and the room between an icon and its text.
constexpr int kMenuIconPixels = 18;
constexpr int kMenuIconGap = 8;

// A menu entry's icon with the gap after it, as one picture for the button.
QIcon menuIcon(AppIcon icon, const QColor &color, qreal devicePixelRatio)
{
    QPixmap spaced(QSize(kMenuIconPixels + kMenuIconGap, kMenuIconPixels) * devicePixelRatio);
    spaced.setDevicePixelRatio(devicePixelRatio);
    spaced.fill(Qt::transparent);
    QPainter painter(&spaced);
    painter.drawPixmap(0, 0, AppIcons::pixmap(icon, color, kMenuIconPixels, devicePixelRatio));
    return QIcon(spaced);
}

} // namespace

AdvancedStatisticsScreen::AdvancedStatisticsScreen(AdvancedStatisticsState::Services services, Hooks hooks,
                                                   QWidget *parent)
    : QWidget(parent), m_state(new AdvancedStatisticsState(std::move(services), this)),
      m_messenger(hooks.messenger ? *hooks.messenger : engine::BinaryMessenger::instance()),
      m_menuClose(std::make_unique<engine::OneShotTimer>(hooks.timers)),
      m_iconStart(std::make_unique<engine::OneShotTimer>(hooks.timers)),
      m_exportReport(hooks.exportReport ? std::move(hooks.exportReport)
                                        : decltype(m_exportReport)(exportAdvancedStatsToPdf))
{
    setObjectName(QStringLiteral("advancedStatisticsScreen"));
    buildUi();
    connect(m_state, &AdvancedStatisticsState::changed, this, &AdvancedStatisticsScreen::refresh);
    m_state->start();
    refresh();
}

AdvancedStatisticsScreen::~AdvancedStatisticsScreen() = default;

void AdvancedStatisticsScreen::buildUi()
{
    const S s = S::current();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(kSidePadding, 8, kSidePadding, 0);
    outer->setSpacing(10);

    auto *header = new QHBoxLayout;
    // On one line beside the buttons, ended with "…" where the language's words are longer than the room left.
    auto *title = new ClampedLabel(1, this);
    title->setText(s.advanced_stats_title());
    title->setObjectName(QStringLiteral("advancedStatsTitle"));
    title->setFont(AppFonts::dmSans(22, QFont::Bold));
    title->setStyleSheet(AppStyleSheets::transparentText(AppColors::sheetText()));
    m_refresh =
        headerButton(AppIcon::Refresh, s.advanced_stats_refresh_tooltip(), QStringLiteral("refreshButton"), this);
    m_export = headerButton(AppIcon::Download, s.tooltip_export_pdf(), QStringLiteral("exportPdfButton"), this);
    m_exportRing = new LoadingRing(m_export, 16);
    m_exportRing->setFixedSize(32, 32);
    m_exportRing->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_exportRing->hide();
    m_more = headerButton(AppIcon::MoreVert, QString(), QStringLiteral("moreButton"), this);
    m_more->installEventFilter(this);
    header->addWidget(title, 1);
    header->addWidget(m_refresh);
    header->addWidget(m_export);
    header->addWidget(m_more);
    outer->addLayout(header);

    m_hint = new PlainLabel(s.advanced_stats_enable_hint(), this);
    m_hint->setObjectName(QStringLiteral("enableHint"));
    m_hint->setWordWrap(true);
    m_hint->setStyleSheet(AppStyleSheets::transparentText(AppColors::sheetHint()));
    outer->addWidget(m_hint);

    auto *scroll = new QScrollArea(this);
    m_scroll = scroll;
    scroll->setObjectName(QStringLiteral("advancedStatsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea#advancedStatsScroll, QWidget#advancedStatsContent"
                                         " { background: transparent; }") +
                          AppStyleSheets::thinScrollBar(QStringLiteral("QScrollArea#advancedStatsScroll"),
                                                        AppColors::suggestionBorder()));
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("advancedStatsContent"));
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(8);
    const auto filterRow = [this, column](const QString &label, QComboBox *box) {
        auto *row = new QWidget(m_content);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(filterLabel(label, row));
        box->setParent(row);
        line->addWidget(box, 1);
        column->addWidget(row);
        return row;
    };
    m_range = filterBox(QStringLiteral("rangeBox"), m_content);
    for (const auto range : {AdvancedStatisticsState::Range::today, AdvancedStatisticsState::Range::week,
                             AdvancedStatisticsState::Range::month, AdvancedStatisticsState::Range::all})
        m_range->addItem(AdvancedStatisticsState::rangeLabel(range), int(range));
    filterRow(s.advanced_stats_range_label(), m_range);
    m_client = filterBox(QStringLiteral("clientBox"), m_content);
    filterRow(s.advanced_stats_client_label(), m_client);
    m_order = filterBox(QStringLiteral("orderBox"), m_content);
    m_orderRow = filterRow(s.advanced_stats_order_label(), m_order);

    m_loading = new LoadingRing(m_content);
    column->addWidget(m_loading, 0, Qt::AlignHCenter);
    m_noData = new PlainLabel(s.advanced_stats_no_data(), m_content);
    m_noData->setObjectName(QStringLiteral("noData"));
    m_noData->setAlignment(Qt::AlignCenter);
    m_noData->setStyleSheet(AppStyleSheets::transparentText(AppColors::sheetHint()));
    column->addWidget(m_noData);
    m_chart = new UsageDonutChart(m_content);
    column->addItem(UsageDonutChart::layoutItem(m_chart));
    // One view over the rows, which lays out rows of one height and draws only those in view, whatever their number.
    m_listModel = new UsageListModel(this);
    m_list = new QListView(m_content);
    m_list->setObjectName(QStringLiteral("usageList"));
    m_rowDelegate = new UsageRowDelegate(m_list);
    m_list->setItemDelegate(m_rowDelegate);
    m_list->setModel(m_listModel);
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page scrolls the list with the rest of its column, so the view is as tall as its rows.
    m_list->setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    m_list->setStyleSheet(QStringLiteral("QListView#usageList { background: transparent; border: none; }"));
    m_list->viewport()->setAutoFillBackground(false);
    m_list->viewport()->installEventFilter(this);
    column->addWidget(m_list);
    column->addStretch();
    scroll->setWidget(m_content);
    outer->addWidget(scroll, 1);

    // The menu floats over the page below its button.
    m_menu = new QFrame(this);
    m_menu->setObjectName(QStringLiteral("advancedStatsMenu"));
    m_menu->setStyleSheet(QStringLiteral("QFrame#advancedStatsMenu { background: %1; border: 1px solid %2;"
                                         " border-radius: %3px; }")
                              .arg(AppColors::css(AppColors::menuBackground()), AppColors::css(AppColors::menuBorder()))
                              .arg(AppMetrics::kLargeRadius));
    m_menu->installEventFilter(this);
    auto *menuLayout = new QVBoxLayout(m_menu);
    menuLayout->setContentsMargins(6, 6, 6, 6);
    menuLayout->setSpacing(0);
    const auto entry = [this, menuLayout](AppIcon icon, const QString &text, const QString &objectName,
                                          std::function<void()> run) {
        if (!m_menuEntries.isEmpty()) {
            auto *line = new QFrame(m_menu);
            line->setFixedHeight(1);
            line->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::css(AppColors::menuSeparator())));
            menuLayout->addWidget(line);
        }
        auto *button = new QPushButton(text, m_menu);
        button->setObjectName(objectName);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(34);
        button->setIconSize(QSize(kMenuIconPixels + kMenuIconGap, kMenuIconPixels));
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; text-align: left; border: none;"
                                             " padding: 0 10px; }")
                                  .arg(AppColors::css(AppColors::textOnDark())));
        connect(button, &QPushButton::clicked, this, [this, run] {
            closeOptionsMenu();
            run();
        });
        menuLayout->addWidget(button);
        m_menuEntries.append({button, icon});
    };
    entry(AppIcon::Insights, s.advanced_stats_title(), QStringLiteral("menuEnabled"),
          [this] { runDetached(m_state->setEnabled(!m_state->isEnabled())); });
    entry(AppIcon::AddCircle, s.advanced_stats_menu_add_apps(), QStringLiteral("menuAddApps"),
          [this] { showAppsDialog(); });
    entry(AppIcon::AllInclusive, s.advanced_stats_menu_log_all(), QStringLiteral("menuLogAll"),
          [this] { runDetached(m_state->setAllTime(true)); });
    entry(AppIcon::Assignment, s.advanced_stats_menu_log_orders(), QStringLiteral("menuLogOrders"),
          [this] { runDetached(m_state->setAllTime(false)); });
    m_menu->hide();

    connect(m_refresh, &QToolButton::clicked, this, [this] { runDetached(m_state->refreshNow()); });
    connect(m_export, &QToolButton::clicked, this, [this] { runDetached(exportPdf()); });
    connect(m_more, &QToolButton::clicked, this, [this] {
        if (isMenuOpen())
            closeOptionsMenu();
        else
            openOptionsMenu();
    });
    connect(m_range, &QComboBox::activated, this,
            [this](int index) { m_state->setRange(AdvancedStatisticsState::Range(m_range->itemData(index).toInt())); });
    connect(m_client, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_client->itemData(index);
        m_state->setClient(id.isValid() ? std::optional(id.toLongLong()) : std::nullopt);
    });
    connect(m_order, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_order->itemData(index);
        m_state->setOrder(id.isValid() ? std::optional(id.toLongLong()) : std::nullopt);
    });
}

void AdvancedStatisticsScreen::refresh()
{
    const bool enabled = m_state->isEnabled();
    m_hint->setVisible(!enabled);
    m_content->parentWidget()->parentWidget()->setVisible(enabled);
    m_export->setEnabled(!m_exporting);
    m_exportRing->setVisible(m_exporting);
    m_export->setIcon(
        m_exporting ? QIcon()
                    : QIcon(AppIcons::pixmap(AppIcon::Download, AppColors::sheetText(), 20, devicePixelRatioF())));
    // The menu's icons are in the primary colour while their entries are in force, dimmed white otherwise.
    const QList<bool> active{enabled, true, m_state->isAllTime(), !m_state->isAllTime()};
    for (int i = 0; i < m_menuEntries.size(); ++i) {
        const QColor color =
            active.at(i) ? AppColors::primaryMarkOn(AppColors::menuBackground()) : AppColors::faintWhite(0.7);
        m_menuEntries.at(i).button->setIcon(menuIcon(m_menuEntries.at(i).icon, color, devicePixelRatioF()));
    }
    rebuildFilters();
    rebuildList();
}

void AdvancedStatisticsScreen::rebuildFilters()
{
    const S s = S::current();
    const QSignalBlocker rangeBlocker(m_range);
    const QSignalBlocker clientBlocker(m_client);
    const QSignalBlocker orderBlocker(m_order);
    m_range->setCurrentIndex(m_range->findData(int(m_state->range())));
    m_client->clear();
    m_client->addItem(s.advanced_stats_client_all());
    for (const engine::Row &client : m_state->clients()) {
        const QVariant name = client.value(QStringLiteral("nazwa"));
        m_client->addItem(name.isNull() ? s.advanced_stats_client_unknown() : name.toString(),
                          client.value(QStringLiteral("id")).toLongLong());
    }
    m_client->setCurrentIndex(m_state->clientId() ? qMax(0, m_client->findData(*m_state->clientId())) : 0);
    m_orderRow->setVisible(m_state->clientId().has_value());
    m_order->clear();
    m_order->addItem(s.advanced_stats_order_all());
    for (const engine::Row &order : m_state->orders())
        m_order->addItem(AdvancedStatisticsState::orderLabel(order), order.value(QStringLiteral("id")).toLongLong());
    m_order->setCurrentIndex(m_state->orderId() ? qMax(0, m_order->findData(*m_state->orderId())) : 0);
}

void AdvancedStatisticsScreen::rebuildList()
{
    const bool loading = m_state->isLoading();
    const QList<AdvancedStatisticsState::UsageRow> rows = m_state->rows();
    m_loading->setVisible(loading);
    m_noData->setVisible(!loading && rows.isEmpty());
    m_chart->setVisible(!rows.isEmpty());
    m_list->setVisible(!rows.isEmpty());
    const std::optional<QDateTime> last = m_state->lastDataTime();
    m_chart->setCaption(last ? last->toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString());
    const bool changedRows = rows != m_shownRows;
    m_shownRows = rows;
    qint64 total = 0;
    for (const auto &row : rows)
        total += row.seconds;
    if (!changedRows)
        return;
    QList<UsageDonutChart::Section> sections;
    QList<UsageListModel::Row> lines;
    sections.reserve(rows.size());
    lines.reserve(rows.size());
    const QString language = QLocale().name().section(QLatin1Char('_'), 0, 0);
    for (int i = 0; i < rows.size(); ++i) {
        const AdvancedStatisticsState::UsageRow &row = rows.at(i);
        sections.append({double(row.seconds), AdvancedStatisticsState::colorAt(i),
                         row.appName == AdvancedStatisticsState::kOtherApp});
    }
    m_chart->setSections(sections);
    // Each row in the colour the ring draws it in: the other applications, and the applications too small for a
    // slice of their own, in the colour of the ring's "other".
    for (int i = 0; i < rows.size(); ++i) {
        const AdvancedStatisticsState::UsageRow &row = rows.at(i);
        lines.append({row.appName, AdvancedStatisticsState::displayAppName(row.appName, language),
                      advanced_stats_rules::formatDuration(row.seconds),
                      advanced_stats_rules::shareText(row.seconds, total), m_chart->shownColor(i)});
    }
    // The icons fetched before stay with the model.
    m_listModel->setRows(lines);
    m_list->setFixedHeight(std::max(0, int(lines.size()) * m_rowDelegate->rowHeight() - UsageRowDelegate::kRowGap));
    if (!rows.isEmpty())
        scheduleIconLoad();
}

QStringList AdvancedStatisticsScreen::rowTexts() const
{
    QStringList texts;
    if (m_list->isHidden())
        return texts;
    for (const UsageListModel::Row &row : m_listModel->rows())
        texts << QStringList{row.name, row.duration, row.share}.join(QLatin1Char('|'));
    return texts;
}

void AdvancedStatisticsScreen::scheduleIconLoad()
{
    if (m_iconsScheduled)
        return;
    m_iconsScheduled = true;
    m_iconStart->start(kIconDelay, [this] { runDetached(loadIconsSequentially(m_shownRows)); });
}

QCoro::Task<> AdvancedStatisticsScreen::loadIconsSequentially(QList<AdvancedStatisticsState::UsageRow> rows)
{
    QPointer<AdvancedStatisticsScreen> self(this);
    engine::BinaryMessenger &messenger = m_messenger;
    for (const AdvancedStatisticsState::UsageRow &row : rows) {
        if (!self)
            co_return;
        if (row.appName == AdvancedStatisticsState::kOtherApp) {
            m_icons.insert(row.appName, QByteArray());
            continue;
        }
        if (m_icons.contains(row.appName))
            continue;
        const std::optional<QString> bundleId = m_state->bundleIdForAppName(row.appName);
        const std::optional<QByteArray> icon =
            co_await ActiveAppHelper::getAppIconCached(bundleId.value_or(row.appName), messenger);
        if (!self)
            co_return;
        if (icon && !icon->isEmpty()) {
            m_icons.insert(row.appName, *icon);
            if (bundleId && !bundleId->isEmpty())
                m_icons.insert(*bundleId, *icon);
            // Shown as it comes, in the row that shows the application now.
            m_listModel->setIcon(row.appName, *icon);
        }
        QTimer pause;
        pause.setSingleShot(true);
        pause.start(kIconPause);
        co_await pause;
    }
    if (!self)
        co_return;
    m_iconsScheduled = false;
}

bool AdvancedStatisticsScreen::isMenuOpen() const
{
    return m_menu->isVisible();
}

void AdvancedStatisticsScreen::openOptionsMenu()
{
    m_menuClose->stop();
    placeMenu();
    m_menu->show();
    m_menu->raise();
}

void AdvancedStatisticsScreen::closeOptionsMenu()
{
    m_menuClose->stop();
    m_menu->hide();
}

void AdvancedStatisticsScreen::setPointerOverButton(bool over)
{
    m_overButton = over;
    if (over)
        m_menuClose->stop();
    else
        requestMenuClose();
}

void AdvancedStatisticsScreen::setPointerOverMenu(bool over)
{
    m_overMenu = over;
    if (over)
        m_menuClose->stop();
    else
        requestMenuClose();
}

void AdvancedStatisticsScreen::requestMenuClose()
{
    if (m_menuClose->isActive())
        return;
    m_menuClose->start(kMenuCloseDelay, [this] {
        if (!m_overButton && !m_overMenu)
            closeOptionsMenu();
    });
}

bool AdvancedStatisticsScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && m_list && watched == m_list->viewport()) {
        // The list is as tall as its rows and never scrolls itself: the wheel scrolls the page it is in.
        QCoreApplication::sendEvent(m_scroll->verticalScrollBar(), event);
        return true;
    }
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        const bool over = event->type() == QEvent::Enter;
        if (watched == m_more)
            setPointerOverButton(over);
        else if (watched == m_menu)
            setPointerOverMenu(over);
    }
    return QWidget::eventFilter(watched, event);
}

void AdvancedStatisticsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeMenu();
}

void AdvancedStatisticsScreen::placeMenu()
{
    m_menu->adjustSize();
    const QPoint below = m_more->mapTo(this, QPoint(m_more->width(), m_more->height() + 6));
    m_menu->move(below.x() - m_menu->width(), below.y());
}

void AdvancedStatisticsScreen::showAppsDialog()
{
    QPointer<AdvancedStatisticsState> state(m_state);
    TrackedAppsDialog::Page page;
    page.entries = [state] { return state ? state->trackedApps() : QStringList(); };
    page.change = [state](QStringList entries) -> QCoro::Task<> {
        if (state)
            co_await state->setTrackedApps(entries);
    };
    QPointer<AdvancedStatisticsScreen> self(this);
    page.pageIcon = [self](const QString &bundleId) { return self ? self->m_icons.value(bundleId) : QByteArray(); };
    TrackedAppsDialog::showFor(window(), std::move(page), m_messenger);
}

QCoro::Task<> AdvancedStatisticsScreen::exportPdf()
{
    if (m_exporting)
        co_return;
    QPointer<AdvancedStatisticsScreen> self(this);
    const S s = S::current();
    if (!m_state->isEnabled()) {
        showCustomTopSnackBar(this, s.advanced_stats_enable_hint(), s.pdf_exportsnackbarinfotitle(),
                              SnackBarType::info);
        co_return;
    }
    m_exporting = true;
    refresh();
    // The button comes back on every way out: a report made, nothing to report, a failure, the page gone.
    const auto exported = qScopeGuard([self] {
        if (self) {
            self->m_exporting = false;
            self->refresh();
        }
    });
    AdvancedStatisticsState *state = m_state;
    try {
        co_await state->refreshNow();
        if (!self)
            co_return;
        // The newest query's rows, once it has answered (looking again now and then, in case the page went).
        while (self && state->isLoading())
            co_await engine::nextEmission(state, &AdvancedStatisticsState::changed, std::chrono::milliseconds(200));
        if (!self)
            co_return;
        const QList<AdvancedStatisticsState::UsageRow> rows = state->rows();
        if (rows.isEmpty()) {
            showCustomTopSnackBar(this, s.advanced_stats_no_data(), s.pdf_exportsnackbarinfotitle(),
                                  SnackBarType::info);
            co_return;
        }
        AdvancedStatsReport report;
        report.title = s.advanced_stats_title();
        report.rangeLabel = s.advanced_stats_range_label();
        report.rangeText = co_await state->rangeValueForExport();
        if (!self)
            co_return;
        report.clientLabel = s.advanced_stats_client_label();
        report.clientText = state->clientLabel();
        if (state->clientId()) {
            report.orderLabel = s.advanced_stats_order_label();
            report.orderText = state->orderLabelForExport();
        }
        const QString language = QLocale().name().section(QLatin1Char('_'), 0, 0);
        for (const AdvancedStatisticsState::UsageRow &row : rows)
            report.rows.append({AdvancedStatisticsState::displayAppName(row.appName, language), row.seconds});
        // A copy: the page may go while the report is made, and its hook with it.
        const auto exportReport = m_exportReport;
        co_await exportReport(this, report);
    } catch (const std::exception &error) {
        qWarning().noquote() << "[AdvancedStatistics] The report could not be made:" << error.what();
        if (self)
            showCustomTopSnackBar(self, s.advanced_stats_pdf_generation_error(QString::fromStdString(error.what())),
                                  s.pdf_generation_error_title(), SnackBarType::error);
    }
}

} // namespace quorvel::app
