#include "app/shell/main_screen/main_screen_state.h"

#include "app/core/detached_task.h"
#include "app/core/while_alive.h"
#include "app/data/db/database_helper.h"
#include "app/data/stores/order_columns.h"
#include "app/data/stores/order_store.h"
#include "app/l10n/s.h"
#include "app/orders/order_navigation_notifier.h"
#include "app/platform/window_visibility_service.h"
#include "app/shell/app_context.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/bottom_sheet_widget.h"
#include "app/shell/drop_zone_manager.h"
#include "app/shell/main_screen/adaptive_logo.h"
#include "app/shell/main_screen/dashboard_switcher.h"
#include "app/shell/navigation/navigation_widget.h"
#include "app/storage_health/storage_health_banner.h"
#include "app/time/chip_list.h"
#include "app/time/timer_bar/timer_widget.h"
#include "app/time/timer_service.h"
#include "app/ui/dialog/dialog_closed_event.h"
#include "app/ui/sheet/bottom_sheet.h"
#include "app/ui/snack/scaffold_messenger.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/clamped_label.h"
#include "app/ui/widgets/plain_label.h"
#include "app/ui/widgets/view_dot.h"
#include "app/ui/window_drag/window_drag_blocker.h"
#include "app/ui/window_drag/window_drag_exclusion_tracker.h"
#include "engine/channels/binary_messenger.h"
#include "engine/prefs/preferences.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

constexpr int kSideInset = 20;
constexpr int kHeadingPixels = 50;
constexpr int kHeadingSecondLineLift = 25;
constexpr int kClientLineLift = 30;
constexpr int kViewAreaLift = 20;
constexpr int kDotsAboveBottom = 52;
constexpr int kDotGap = 10;
constexpr int kNavigationHeight = 100;

std::optional<qint64> integerOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const qint64 number =
        value.typeId() == QMetaType::QString ? value.toString().trimmed().toLongLong(&ok) : value.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

QLabel *headingLine(const QString &text, const QColor &color, QWidget *parent)
{
    auto *label = new PlainLabel(text, parent);
    QFont font = AppFonts::dmSans(kHeadingPixels, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -3);
    label->setFont(font);
    label->setStyleSheet(AppStyleSheets::transparentText(color));
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

QLabel *titleLine(QLabel *label)
{
    QFont font = label->font();
    font.setPixelSize(11);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, AppColors::textOnDark());
    label->setPalette(palette);
    label->setStyleSheet(AppStyleSheets::transparentText(AppColors::textOnDark()));
    return label;
}

QToolButton *iconButton(AppIcon icon, const QColor &color, int iconSize, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(QIcon(AppIcons::pixmap(icon, color, iconSize, 2.0)));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 4px; }"));
    return button;
}

} // namespace

MainScreenState::MainScreenState(AppContext &context, Hooks hooks, std::function<void()> restart, QWidget *parent)
    : QWidget(parent), m_context(context), m_hooks(std::move(hooks)), m_restart(std::move(restart))
{
    setObjectName(QStringLiteral("mainScreen"));
    m_optionsMenuCloseTimer.setSingleShot(true);
    m_optionsMenuCloseTimer.setInterval(kOptionsMenuCloseMs);
    connect(&m_optionsMenuCloseTimer, &QTimer::timeout, this, [this] {
        if (!m_isHoveringOptionsButton && !m_isHoveringOptionsMenu)
            closeOptionsMenu();
    });

    buildHeader();
    buildBody();
    connect(&m_context.bottomSheet(), &BottomSheetNotifier::changed, this, &MainScreenState::updateBackButton);
    connect(&m_context.bottomSheet(), &BottomSheetNotifier::pageShown, this, &MainScreenState::updateBackButton);

    // The page callback is taken over once this screen has been drawn.
    QTimer::singleShot(
        0, this, [this] { m_context.bottomSheet().setOpenCallback(whileAlive(this, [this] { openBottomSheet(); })); });
    loadLastView();
    loadAdvancedStatsMenuEnabled();
    startSessionPersistTimer();
}

MainScreenState::~MainScreenState()
{
    m_optionsMenuCloseTimer.stop();
    m_sessionPersistTimer.stop();
}

void MainScreenState::buildHeader()
{
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("mainHeader"));
    auto *row = new QHBoxLayout(m_header);
    row->setContentsMargins(8, 0, 12, 0);
    row->setSpacing(0);
    m_back = iconButton(AppIcon::ArrowBack, AppColors::primaryMarkOn(AppColors::screenGradientTop()), 20, m_header);
    m_back->setObjectName(QStringLiteral("backButton"));
    m_back->hide();
    connect(m_back, &QToolButton::clicked, this, [this] { pop(); });
    m_logo = new AdaptiveLogo(m_context.theme(), 71, 23, m_header);
    m_logo->setCursor(Qt::PointingHandCursor);
    m_logo->installEventFilter(this);
    m_workingOn = new QWidget(m_header);
    m_workingOn->setObjectName(QStringLiteral("workingOnLabel"));
    m_workingOn->setCursor(Qt::PointingHandCursor);
    m_workingOn->installEventFilter(this);
    auto *lines = new QVBoxLayout(m_workingOn);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    lines->addStretch();
    lines->addWidget(titleLine(new PlainLabel(S::current().appbar_working_on(), m_workingOn)));
    // The session's description is the user's: one line, cut with "…" and isolated as every name (ClampedLabel).
    m_workingOnDescription = titleLine(new ClampedLabel(1, m_workingOn));
    m_workingOnDescription->setObjectName(QStringLiteral("workingOnDescription"));
    lines->addWidget(m_workingOnDescription);
    lines->addStretch();
    // The timer bar, kept out of the window-drag strip.
    m_timerBar = new TimerWidget(timerBarServices());
    m_timerSlot = new WindowDragBlocker(m_timerBar, m_header);
    m_timerSlot->setObjectName(QStringLiteral("timerBarSlot"));
    row->addWidget(m_back);
    row->addSpacing(8);
    row->addWidget(m_logo);
    row->addWidget(m_workingOn, 1);
    row->addStretch();
    row->addSpacing(8);
    row->addWidget(m_timerSlot);
    connect(&m_context.timer(), &TimerService::changed, this, &MainScreenState::updateTitle);
    updateTitle();
}

TimerWidgetState::Services MainScreenState::timerBarServices()
{
    AppContext *context = &m_context;
    std::function<QCoro::Task<>()> stopActiveSession = [context] { return context->chips().stopActiveSession(); };
    return {m_context.timer(), std::move(stopActiveSession), engine::Preferences::instance(),
            WindowVisibilityService::instance(), engine::BinaryMessenger::instance()};
}

void MainScreenState::updateTitle()
{
    const TimerService &timer = m_context.timer();
    const std::optional<QString> description =
        timer.activeSessionId() ? timer.activeSessionDescription() : std::nullopt;
    const bool working = description && !description->isEmpty();
    if (working && m_workingOnDescription->text() != description->trimmed())
        m_workingOnDescription->setText(description->trimmed());
    m_workingOn->setVisible(working);
    m_logo->setVisible(!working);
}

void MainScreenState::buildBody()
{
    const S s = S::current();
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("mainBody"));

    m_headingTop = headingLine(s.main_screencreate_new(), AppColors::textOnDark(), m_body);
    m_headingBottom = headingLine(s.main_screenorder(), AppColors::mutedTextOnDark(), m_body);
    m_headingTop->installEventFilter(this);
    m_headingBottom->installEventFilter(this);

    m_clientLine = new PlainLabel(m_body);
    m_clientLine->setObjectName(QStringLiteral("clientLine"));
    m_clientLine->setTextFormat(Qt::RichText);
    m_clientLine->setText(
        QStringLiteral("<span style=\"color:%1\">%2</span><span style=\"color:%5\">%3</span>"
                       "<span style=\"color:%1\">%4</span>")
            .arg(AppColors::css(AppColors::mutedTextOnDark()), s.main_screenselect_client().toHtmlEscaped(),
                 s.main_screenadd_client().toHtmlEscaped(),
                 s.main_screennew_client().toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;")),
                 AppColors::css(AppColors::textOnDark())));
    QFont lineFont = m_clientLine->font();
    lineFont.setPixelSize(12);
    m_clientLine->setFont(lineFont);
    m_clientLine->setCursor(Qt::PointingHandCursor);
    m_clientLine->installEventFilter(this);

    m_dashboards = new DashboardSwitcher(m_context, m_body);
    m_dashboards->setObjectName(QStringLiteral("dashboards"));
    connect(m_dashboards, &DashboardSwitcher::swiped, this, &MainScreenState::toggleView);

    m_bannerSlot = new StorageHealthBanner(
        m_context.database().storageHealth(), [this] { openOptionsSheet(); }, m_body,
        &m_context.database().backups().health());
    m_bannerSlot->setObjectName(QStringLiteral("storageBanner"));
    m_bannerSlot->installEventFilter(this); // its height follows what it says

    m_dots = new QWidget(m_body);
    auto *dotRow = new QHBoxLayout(m_dots);
    dotRow->setContentsMargins(0, 0, 0, 0);
    dotRow->setSpacing(kDotGap);
    m_statisticsDot = new ViewDot([this] { setView(true); }, m_dots);
    m_commandCenterDot = new ViewDot([this] { setView(false); }, m_dots);
    dotRow->addWidget(m_statisticsDot);
    dotRow->addWidget(m_commandCenterDot);
    updateDots();

    m_optionsButton = iconButton(AppIcon::MoreVert, AppColors::mutedTextOnDark(), 24, m_body);
    m_optionsButton->setObjectName(QStringLiteral("optionsButton"));
    // It reaches into the window's drag strip and keeps its presses; the floating buttons keep clear of it too.
    new WindowDragExclusionTracker(m_optionsButton, WindowDragExclusionTracker::Timing::immediately);
    m_optionsButton->installEventFilter(this);
    connect(m_optionsButton, &QToolButton::clicked, this, &MainScreenState::toggleOptionsMenu);

    m_optionsMenu = new OptionsMenu(m_body);
    m_optionsMenu->hide();
    connect(m_optionsMenu, &OptionsMenu::selected, this, &MainScreenState::handleMainMenuSelection);
    connect(m_optionsMenu, &OptionsMenu::hovered, this, [this](bool inside) {
        m_optionsMenuCloseTimer.stop();
        m_isHoveringOptionsMenu = inside;
        if (!inside)
            requestOptionsMenuClose();
    });

    QPointer<MainScreenState> self(this);
    m_navigation = new NavigationWidget(
        m_context, this,
        [self] {
            if (self)
                self->handleBottomSheetClosed();
        },
        m_body);
    m_navigation->setObjectName(QStringLiteral("navigation"));
}

void MainScreenState::layoutChildren()
{
    const int w = width();
    m_header->setGeometry(0, 0, w, kHeaderHeight);
    const bool showBody = height() >= kBodyMinimumWindowHeight;
    m_body->setVisible(showBody);
    showPagesIfRoom();
    if (!showBody)
        return;
    const int bodyHeight = height() - kHeaderHeight;
    m_body->setGeometry(0, kHeaderHeight, w, bodyHeight);

    const int contentWidth = w - 2 * kSideInset;
    const int lineHeight = m_headingTop->sizeHint().height();
    m_headingTop->setGeometry(kSideInset, 0, contentWidth, lineHeight);
    m_headingBottom->setGeometry(kSideInset, lineHeight - kHeadingSecondLineLift, contentWidth, lineHeight);
    const int clientTop = 2 * lineHeight;
    const int clientHeight = m_clientLine->sizeHint().height();
    m_clientLine->setGeometry(kSideInset, clientTop - kClientLineLift, m_clientLine->sizeHint().width(), clientHeight);
    const int viewTop = clientTop + clientHeight;
    m_dashboards->setGeometry(kSideInset, viewTop - kViewAreaLift, contentWidth, std::max(0, bodyHeight - viewTop));

    m_bannerSlot->setGeometry(kSideInset, 12, contentWidth, m_bannerSlot->sizeHint().height());
    m_dots->adjustSize();
    const int dotsWidth = ViewDot::kActiveWidth + ViewDot::kInactiveWidth + kDotGap;
    m_dots->setGeometry((w - dotsWidth) / 2, bodyHeight - kDotsAboveBottom - ViewDot::kHeight, dotsWidth,
                        ViewDot::kHeight);
    const QSize optionsSize = m_optionsButton->sizeHint();
    m_optionsButton->setGeometry(w - 6 - optionsSize.width(), 6, optionsSize.width(), optionsSize.height());
    m_optionsMenu->adjustSize();
    m_optionsMenu->move(w - 16 - OptionsMenu::kWidth, 12);
    m_navigation->setGeometry(0, bodyHeight - kNavigationHeight + 3, w, kNavigationHeight);

    m_dashboards->lower();
    m_optionsButton->raise();
    m_optionsMenu->raise();
}

void MainScreenState::showPagesIfRoom()
{
    // A window folded to the timer bar's strip shows the header alone, whatever page is open: a page over the strip
    // would hide the bar and its way back. The page waits hidden, as it was, until the window is tall again.
    const bool room = height() >= kBodyMinimumWindowHeight;
    for (BottomSheet *sheet : findChildren<BottomSheet *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!sheet->isDismissing())
            sheet->setVisible(room);
    }
}

void MainScreenState::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void MainScreenState::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::screenBackground());
    if (!m_body->isVisible())
        return;
    QLinearGradient gradient(0, kHeaderHeight, 0, height());
    gradient.setColorAt(0, AppColors::screenGradientTop());
    gradient.setColorAt(1, AppColors::screenBackground());
    painter.fillRect(QRect(0, kHeaderHeight, width(), height() - kHeaderHeight), gradient);
}

void MainScreenState::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_window == window())
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window();
    m_window->installEventFilter(this);
}

bool MainScreenState::eventFilter(QObject *watched, QEvent *event)
{
    // A dialog closed over this screen, not over a page opened on it: the screen is shown again.
    if (watched == m_window && event->type() == DialogClosedEvent::eventType()) {
        if (!BottomSheet::openOn(this))
            didPopNext();
        return false;
    }
    // Escape that nothing in the window took (a dialog or a field takes its own) closes the page on top.
    if (watched == m_window && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel) && pop())
        return true;
    const bool release =
        event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    if (release && (watched == m_headingTop || watched == m_headingBottom)) {
        m_context.bottomSheet().openBottomSheetWithIndex(BottomSheetNotifier::kAddOrder);
        return true;
    }
    if (release && watched == m_clientLine) {
        m_context.bottomSheet().openBottomSheetWithIndex(BottomSheetNotifier::kClients);
        return true;
    }
    if (release && watched == m_workingOn) {
        runDetached(openActiveSessionOrder(m_context.timer().activeSessionOrderId()));
        return true;
    }
    if (release && watched == m_logo && m_restart) {
        // Deferred: the restart deletes this screen.
        QTimer::singleShot(0, QCoreApplication::instance(), m_restart);
        return true;
    }
    if (watched == m_bannerSlot && event->type() == QEvent::LayoutRequest)
        layoutChildren();
    if (watched == m_optionsButton && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        m_optionsMenuCloseTimer.stop();
        m_isHoveringOptionsButton = event->type() == QEvent::Enter;
        if (!m_isHoveringOptionsButton)
            requestOptionsMenuClose();
    }
    return QWidget::eventFilter(watched, event);
}

void MainScreenState::loadLastView()
{
    m_isStatisticsView = engine::Preferences::instance().getBool(kLastViewKey).value_or(true);
    m_isViewLoaded = true;
    showDashboard(false);
    updateDots();
    activateDashboardZone();
}

void MainScreenState::loadAdvancedStatsMenuEnabled()
{
    m_advancedStatsMenuEnabled = engine::Preferences::instance().getBool(kAdvancedStatsEnabledKey).value_or(false);
    if (m_optionsMenu->hasAdvancedStatsEntry() != m_advancedStatsMenuEnabled)
        m_optionsMenu->rebuild(m_advancedStatsMenuEnabled);
}

void MainScreenState::activateDashboardZone()
{
    DropZoneManager::instance().setActive(m_isStatisticsView ? DropZoneManager::kOrdersCard
                                                             : DropZoneManager::kCommandCenter);
}

void MainScreenState::showDashboard(bool animate)
{
    if (!m_isViewLoaded)
        return;
    m_dashboards->showView(m_isStatisticsView,
                           m_isStatisticsView ? m_statisticsReloadCount : m_commandCenterReloadCount, animate);
}

void MainScreenState::updateDots()
{
    m_statisticsDot->setActive(m_isStatisticsView);
    m_commandCenterDot->setActive(!m_isStatisticsView);
}

void MainScreenState::setView(bool value)
{
    if (value == m_isStatisticsView)
        return;
    m_isStatisticsView = value;
    showDashboard(true);
    updateDots();
    engine::Preferences::instance().setBool(kLastViewKey, value);
    activateDashboardZone();
}

void MainScreenState::toggleView()
{
    setView(!m_isStatisticsView);
}

void MainScreenState::reloadDashboards()
{
    ++m_statisticsReloadCount;
    ++m_commandCenterReloadCount;
    showDashboard(false);
}

void MainScreenState::openOptionsSheet()
{
    m_context.bottomSheet().openBottomSheetWithIndex(BottomSheetNotifier::kOptions);
}

void MainScreenState::openAdvancedStatsSheet()
{
    m_context.bottomSheet().openBottomSheetWithIndex(BottomSheetNotifier::kAdvancedStatistics);
}

void MainScreenState::openBottomSheet()
{
    QPointer<MainScreenState> self(this);
    BottomSheetWidget(m_context, this, [self] {
        if (self)
            self->handleBottomSheetClosed();
    }).showBottomSheet(m_context.bottomSheet().requestedIndex());
    showPagesIfRoom(); // a page asked for while the window is folded (a floating button) waits below the strip
    updateBackButton();
}

void MainScreenState::handleBottomSheetClosed()
{
    reloadDashboards();
    loadAdvancedStatsMenuEnabled();
    activateDashboardZone();
    updateBackButton();
}

void MainScreenState::didPopNext()
{
    reloadDashboards();
    activateDashboardZone();
}

bool MainScreenState::pop()
{
    BottomSheet *open = BottomSheet::openOn(this);
    if (!open)
        return false;
    open->dismiss();
    activateDashboardZone();
    updateBackButton();
    return true;
}

void MainScreenState::updateBackButton()
{
    m_back->setVisible(BottomSheet::openOn(this) != nullptr);
}

QCoro::Task<> MainScreenState::openActiveSessionOrder(std::optional<qint64> orderId)
{
    if (!orderId)
        co_return;
    const QString missing = S::current().command_center_missing_data_message();
    QPointer<MainScreenState> self(this);
    std::optional<engine::Row> row;
    try {
        row = co_await m_context.database().orders().getOrderDirectoryMetadata(*orderId);
    } catch (const std::exception &) {
        row.reset();
    }
    if (!self)
        co_return;
    const std::optional<qint64> clientId = row ? integerOf(row->value(order_columns::kClientId)) : std::nullopt;
    const std::optional<qint64> number = row ? integerOf(row->value(order_columns::kNumber)) : std::nullopt;
    if (!clientId || !number) {
        showGlobalSnackbar(missing);
        co_return;
    }
    OrderNavigationRequest request;
    request.clientId = static_cast<int>(*clientId);
    request.orderNumber = static_cast<int>(*number);
    request.showInList = false;
    request.onlyNotInStatement = false;
    m_context.orderNavigation().setRequest(request);
    m_context.bottomSheet().openBottomSheetWithIndex(BottomSheetNotifier::kOrders);
}

void MainScreenState::toggleOptionsMenu()
{
    if (m_isOptionsMenuOpen)
        closeOptionsMenu();
    else
        openOptionsMenu();
}

void MainScreenState::openOptionsMenu()
{
    if (m_isOptionsMenuOpen)
        return;
    loadAdvancedStatsMenuEnabled();
    m_optionsMenuCloseTimer.stop();
    m_isOptionsMenuOpen = true;
    m_optionsMenu->adjustSize();
    m_optionsMenu->show();
    m_optionsMenu->raise();
}

void MainScreenState::closeOptionsMenu()
{
    if (!m_isOptionsMenuOpen)
        return;
    m_optionsMenuCloseTimer.stop();
    m_isOptionsMenuOpen = false;
    m_optionsMenu->hide();
}

void MainScreenState::requestOptionsMenuClose()
{
    if (!m_optionsMenuCloseTimer.isActive())
        m_optionsMenuCloseTimer.start();
}

void MainScreenState::handleMainMenuSelection(OptionsMenu::MainMenuAction action)
{
    closeOptionsMenu();
    switch (action) {
    case OptionsMenu::MainMenuAction::Options:
        openOptionsSheet();
        break;
    case OptionsMenu::MainMenuAction::ManageButtons:
        if (m_hooks.showButtonListDialog)
            m_hooks.showButtonListDialog(this);
        break;
    case OptionsMenu::MainMenuAction::AdvancedStats:
        openAdvancedStatsSheet();
        break;
    }
}

void MainScreenState::startSessionPersistTimer()
{
    m_sessionPersistTimer.stop();
    m_sessionPersistTimer.setInterval(m_hooks.persistInterval);
    connect(&m_sessionPersistTimer, &QTimer::timeout, this, &MainScreenState::persistTick);
    connect(&m_context.timer(), &TimerService::changed, this, &MainScreenState::followSessionPersist);
    followSessionPersist();
}

void MainScreenState::followSessionPersist()
{
    if (!m_sessionPersistTimer.isActive() && hasTimeToSave())
        m_sessionPersistTimer.start();
}

void MainScreenState::persistTick()
{
    // A tick does not wait for the previous tick's write; the seconds are taken before each write. The tick after
    // a pause still writes the seconds counted before it; only then does the timer sleep.
    if (m_hooks.persistActiveSession)
        runDetached(m_hooks.persistActiveSession());
    if (!hasTimeToSave())
        m_sessionPersistTimer.stop();
}

bool MainScreenState::hasTimeToSave() const
{
    return !m_hooks.hasTimeToSave || m_hooks.hasTimeToSave();
}

} // namespace quorvel::app
