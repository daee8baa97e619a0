#include "app/orders/orders_screen/orders_card_screen.h"

#include "app/core/detached_task.h"
#include "app/core/while_alive.h"
#include "app/data/db/database_helper.h"
#include "app/data/db/date_format_preferences.h"
#include "app/data/db/write_failure_text.h"
#include "app/data/stores/client_columns.h"
#include "app/data/stores/order_columns.h"
#include "app/data/stores/order_store.h"
#include "app/l10n/s.h"
#include "app/orders/bottom_bar/bulk_status_change.h"
#include "app/orders/bottom_bar/orders_bottom_bar.h"
#include "app/orders/card/order_card.h"
#include "app/orders/card/order_notes.h"
#include "app/orders/card/order_status_transitions.h"
#include "app/orders/card/unsaved_note_texts.h"
#include "app/orders/duplication/order_duplication.h"
#include "app/orders/files_panel/order_files_panel_launcher.h"
#include "app/orders/folders/correction_folders.h"
#include "app/orders/folders/order_card_drop_target.h"
#include "app/orders/folders/order_folder_availability.h"
#include "app/orders/new_order/client_entry_delegate.h"
#include "app/orders/order_edits/order_edits.h"
#include "app/orders/order_lifecycle.h"
#include "app/orders/orders_screen/orders_card_screen_state.h"
#include "app/orders/orders_screen/scroll_to_top_button.h"
#include "app/orders/statement_export/statement_export_flow.h"
#include "app/orders/thumbnail/order_thumbnail_capture.h"
#include "app/orders/thumbnail/thumbnail_magnifier.h"
#include "app/platform/reminder_channel.h"
#include "app/shell/app_context.h"
#include "app/shell/drop_zone_manager.h"
#include "app/statements/pdf/pdf_export_generator.h"
#include "app/ui/snack/scaffold_messenger.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/list_fade.h"
#include "app/ui/widgets/loading_ring.h"
#include "app/ui/widgets/name_combo_box.h"
#include "app/ui/widgets/plain_label.h"
#include "app/ui/widgets/range_slider.h"
#include "app/ui/widgets/staggered_entry.h"
#include "app/ui/widgets/text_label.h"
#include "app/ui/widgets/toggle_switch.h"
#include "engine/prefs/preferences.h"
#include "engine/time/timer_source.h"
#include "engine/widgets/swipe_actions.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QEasingCurve>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace quorvel::app {

namespace rules = orders_screen_rules;

namespace {

// The orders pages alive now: the page's drop zone leaves the stack with the last of them.
int g_liveScreens = 0;

const QString kOpenSwitch = QStringLiteral("open");
const QString kClosedSwitch = QStringLiteral("closed");
const QString kThisMonthSwitch = QStringLiteral("thisMonth");
const QString kLastMonthSwitch = QStringLiteral("lastMonth");
const QString kArchivedSwitch = QStringLiteral("archived");

// The orders screen's way with an order's folder: a client name from its own list when the order's is missing, and
// a new path written into both lists.
OrderFolderAvailability::Options folderOptions(OrdersCardScreenState &state)
{
    OrderFolderAvailability::Options options;
    options.variant = OrderFolderAvailability::Variant::ordersScreen;
    options.clients = [&state] { return state.clients(); };
    options.synchronizeOrderField = [&state](qint64 orderId, const QString &column, const QVariant &value) {
        state.synchronizeOrderField(orderId, column, value);
    };
    return options;
}

} // namespace

OrdersCardScreen::OrdersCardScreen(AppContext &context, DatabaseHelper &database, engine::TimerSource *timers,
                                   QWidget *parent)
    : QWidget(parent), m_context(context), m_database(database),
      m_state(new OrdersCardScreenState(database.orderQueries(), database.clients(), engine::Preferences::instance(),
                                        &context.orderNavigation(), timers ? *timers : engine::TimerSource::instance(),
                                        this)),
      m_notes(new OrderNotes(database.orders(), m_state->viewState(), context.dateFormatPreferences(), nullptr, this,
                             &UnsavedNoteTexts::of(context))),
      m_reminders(std::make_unique<ReminderChannel>()),
      m_lifecycle(std::make_unique<OrderLifecycle>(database.orders(), database.files(), *m_reminders)),
      m_transitions(new OrderStatusTransitions(*m_state, database.orders(), database.orderQueries(), *m_lifecycle,
                                               m_notes, &context.deadlineAlerts(), this)),
      m_edits(new OrderEdits(*m_state,
                             OrderEdits::Stores{database.orders(), database.clients(), database.files(),
                                                database.storageHealth(), *m_lifecycle, *m_notes,
                                                &context.deadlineAlerts()},
                             this)),
      m_duplication(new OrderDuplication(*m_state, database.orders(), database.settings(), database.files(),
                                         database.storageHealth(), this)),
      m_folders(new OrderFolderAvailability(database.orders(), database.settings(), database.files(),
                                            folderOptions(*m_state), this)),
      m_corrections(new CorrectionFolders(*m_folders, database.storageHealth(), context.dateFormatPreferences(), this)),
      m_thumbnails(new OrderThumbnailCapture(*m_state, *m_folders, database, {}, this)),
      m_magnifier(new ThumbnailMagnifier(*m_state, timers ? *timers : engine::TimerSource::instance(), this)),
      m_filesPanel(new OrderFilesPanelLauncher({*m_folders,
                                                {database.settings(), database.files(), database.storageHealth()},
                                                context.dropZones(),
                                                context.quickLook(),
                                                {}},
                                               OrderFolderAvailability::Variant::ordersScreen, this)),
      m_messenger(new ScaffoldMessenger(this))
{
    setObjectName(QStringLiteral("ordersScreen"));
    buildUi();
    ++g_liveScreens;
    m_context.dropZones().setActive(DropZoneManager::kOrdersCard);

    connect(m_state, &OrdersCardScreenState::changed, this, &OrdersCardScreen::updateHeader);
    connect(m_state, &OrdersCardScreenState::listChanged, this, &OrdersCardScreen::updateList);
    connect(m_state, &OrdersCardScreenState::viewKeyChanged, this, &OrdersCardScreen::resetView);
    connect(m_state, &OrdersCardScreenState::ratingChanged, this, &OrdersCardScreen::updateRatings);
    connect(m_state, &OrdersCardScreenState::orderChanged, this, [this](qint64 orderId) {
        if (OrderCard *card = m_rows.value(orderId))
            card->refreshFromRow();
    });
    connect(m_state, &OrdersCardScreenState::jumpToTop, this, [this] { m_list->verticalScrollBar()->setValue(0); });
    connect(m_state, &OrdersCardScreenState::searchTextReset, this, [this](const QString &value) {
        if (m_search->text() != value)
            m_search->setText(value);
    });
    connect(m_transitions, &OrderStatusTransitions::failed, this, [this] {
        m_messenger->showSnackBar(S::current().order_status_change_failed(), AppColors::snackbarError());
    });
    connect(m_notes, &OrderNotes::noteNotSaved, this, [this](qint64, const QString &cause) {
        // A sentence to read: longer on screen than a short notice.
        m_messenger->showSnackBar(S::current().order_note_save_failed(cause), AppColors::snackbarError(),
                                  2 * ScaffoldMessenger::kDefaultDuration);
    });
    connect(m_state, &OrdersCardScreenState::loadFailed, this,
            [this] { m_messenger->showSnackBar(S::current().order_card_load_error(), AppColors::snackbarPlain()); });
    updateHeader();
    updateList();
    runDetached(m_state->initializeApp());
}

OrdersCardScreen::~OrdersCardScreen()
{
    m_magnifier->hide();
    if (--g_liveScreens == 0)
        m_context.dropZones().deactivate(DropZoneManager::kOrdersCard);
    clearStatementPreviewCache();
}

QCoro::Task<bool> OrdersCardScreen::rateOrder(qint64 orderId, qint64 clientId, int rating)
{
    QPointer<OrdersCardScreen> self(this);
    OrderStore &orders = m_database.orders();
    try {
        co_await orders.updateOrderRating(orderId, rating);
    } catch (const std::exception &error) {
        qWarning().noquote() << "[OrdersScreen] the rating of order" << orderId << "was not stored:" << error.what();
        if (self)
            m_messenger->showSnackBar(S::current().order_rating_save_failed(WriteFailureText::causeOf(error)),
                                      AppColors::snackbarError());
        co_return false;
    }
    if (self && clientId > 0)
        m_state->refreshClientAverageRating(clientId);
    co_return true;
}

void OrdersCardScreen::updateChipList(qint64 orderId)
{
    runDetached(m_state->updateChipList(orderId));
}

QCoro::Task<> OrdersCardScreen::updateTotalCost(qint64 orderId)
{
    QPointer<OrdersCardScreen> self(this);
    co_await m_database.sessions().updateTotalCost(int(orderId));
    if (self)
        co_await m_state->reloadAfterTotalChange();
}

void OrdersCardScreen::clearStatementPreviewCache()
{
    // The statement keeps the previews it shrank while this screen is open; a new screen reads them afresh.
    PdfExportGenerator::clearCache();
}

void OrdersCardScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // After the first frame: a request posted before the page opened is carried out now.
    QTimer::singleShot(0, m_state, &OrdersCardScreenState::attachNavigation);
}

// ---- building ----

void OrdersCardScreen::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 12, 20, 0);
    layout->setSpacing(8);
    layout->addWidget(buildHeader());

    auto *listArea = new QWidget(this);
    m_listStack = new QStackedLayout(listArea);
    m_emptyText =
        textLabel(S::current().brakZlecen(), listArea, AppFonts::dmSans(AppFonts::kBodyPixels), AppColors::sheetHint());
    m_emptyText->setObjectName(QStringLiteral("noOrders"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_listStack->addWidget(m_emptyText);

    m_list = new QScrollArea(listArea);
    m_list->setObjectName(QStringLiteral("ordersList"));
    m_list->setWidgetResizable(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("ordersListBody"));
    // The list is as tall as its cards at the list's width. A card's least height is the one it would take at no
    // width at all, its texts broken at every word; kept as the body's least height, the sum of those made the list
    // scroll thousands of pixels on past its last card.
    body->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 2, 8, 80);
    column->setSpacing(2);
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(4);
    column->addLayout(m_rowsLayout);
    m_loadingEntry = new LoadingRing(body, 22);
    m_loadingEntry->setObjectName(QStringLiteral("ordersLoading"));
    m_loadingEntry->setFixedHeight(48);
    column->addWidget(m_loadingEntry);
    column->addStretch(1);
    m_list->setWidget(body);
    m_listStack->addWidget(m_list);
    layout->addWidget(listArea, 1);

    m_topFade = new ListFade(true, m_list);
    m_bottomFade = new ListFade(false, m_list);
    m_list->viewport()->installEventFilter(this); // the fade edges follow the list's size
    QScrollBar *bar = m_list->verticalScrollBar();
    // The user's scrolling moves the position; a list that does not fill its height reads on by itself, so that the
    // orders a filter keeps further down are drawn.
    connect(bar, &QScrollBar::valueChanged, this, &OrdersCardScreen::handleScroll);
    connect(bar, &QScrollBar::rangeChanged, this, &OrdersCardScreen::scheduleFadeUpdate);
    connect(bar, &QScrollBar::rangeChanged, this, &OrdersCardScreen::scheduleReadOn);

    m_scrollToTop = new ScrollToTopButton(this);
    m_scrollToTop->hide();
    connect(m_scrollToTop, &ScrollToTopButton::clicked, this, &OrdersCardScreen::scrollToTop);
    buildBottomButtonsBar();

    setStyleSheet(
        QStringLiteral("QScrollArea#ordersList, QWidget#ordersListBody { background: %1; }"
                       "QLineEdit#ordersSearch, QComboBox#clientSelector { min-height: 30px; color: %2; }")
            .arg(AppColors::css(AppColors::sheetBackground()), AppColors::css(AppColors::sheetText())) +
        AppStyleSheets::thinScrollBar(QStringLiteral("QScrollArea#ordersList"), AppColors::suggestionBorder()));
}

void OrdersCardScreen::buildBottomButtonsBar()
{
    m_bulkStatus = new BulkStatusChange(*m_state, m_database.orders(), this);
    m_statementExport = new StatementExportFlow(*m_state, m_database, engine::Preferences::instance(), {}, this);
    m_bottomBar = new OrdersBottomBar(this);
    connect(m_bottomBar, &OrdersBottomBar::pdfRequested, this,
            [this] { runDetached(m_statementExport->exportDisplayedOrders(this)); });
    connect(m_bottomBar, &OrdersBottomBar::manageRequested, this, [this] { showBulkStatusModal(this, *m_bulkStatus); });
    connect(&m_state->totalDisplayedCost(), &ChangeNotifier::changed, this, &OrdersCardScreen::updateBottomBar);
    connect(m_state, &OrdersCardScreenState::listChanged, this, &OrdersCardScreen::updateBottomBar);
    connect(m_state, &OrdersCardScreenState::changed, this, &OrdersCardScreen::updateBottomBar);
    updateBottomBar();
}

QString OrdersCardScreen::dateRangeDisplayText() const
{
    const std::optional<rules::Range> range = m_state->dateRange();
    if (!range)
        return S::current().ordersearchdate_range();
    const DateFormatPreferences &dates = m_context.dateFormatPreferences();
    const QString start = dates.format(range->start, DatePatternStyle::shortDate);
    const QString end = dates.format(range->end, DatePatternStyle::shortDate);
    return start == end ? start : start + QStringLiteral(" - ") + end;
}

void OrdersCardScreen::updateBottomBar()
{
    m_bottomBar->setSummary(m_state->totalDisplayedCost().value(), m_state->displayedCount(), dateRangeDisplayText());
}

QWidget *OrdersCardScreen::buildHeader()
{
    const S s = S::current();
    auto *header = new QWidget(this);
    m_headerStack = new QStackedLayout(header);
    auto *loading = new LoadingRing(header, 18);
    loading->setObjectName(QStringLiteral("clientsLoading"));
    loading->setFixedHeight(30);
    m_headerStack->addWidget(loading);

    auto *content = new QWidget(header);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    m_clientBox = new NameComboBox(content);
    m_clientBox->setObjectName(QStringLiteral("clientSelector"));
    m_clientBox->setPlaceholderText(s.wybierzKlienta());
    m_clientBox->setToolTip(s.wybierzKlienta());
    m_clientBox->setItemDelegate(new ClientEntryDelegate(m_clientBox));
    connect(m_clientBox, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_clientBox->itemData(index);
        m_state->chooseClient(id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt);
    });
    auto *selectorLabel =
        textLabel(s.wybierzKlienta(), content, AppFonts::dmSans(AppFonts::kSmallPixels), AppColors::sheetHint());
    column->addWidget(selectorLabel);
    column->addWidget(m_clientBox);

    m_search = new QLineEdit(content);
    m_search->setObjectName(QStringLiteral("ordersSearch"));
    m_search->setPlaceholderText(s.szukajZlecen());
    m_search->setClearButtonEnabled(true);
    connect(m_search, &QLineEdit::textChanged, m_state, &OrdersCardScreenState::searchFieldChanged);
    column->addWidget(m_search);

    m_backRow = new QPushButton(content);
    m_backRow->setObjectName(QStringLiteral("backToList"));
    m_backRow->setCursor(Qt::PointingHandCursor);
    m_backRow->setFlat(true);
    auto *backLayout = new QHBoxLayout(m_backRow);
    backLayout->setContentsMargins(0, 0, 0, 0);
    auto *arrow = new PlainLabel(m_backRow);
    // The row lies on the white sheet, not on the screen's background.
    arrow->setPixmap(AppIcons::pixmap(AppIcon::ArrowBack, AppColors::primaryMarkOn(AppColors::sheetBackground()), 20,
                                      devicePixelRatioF()));
    auto *backText = textLabel(s.wrocDoListy(), m_backRow, AppFonts::dmSans(AppFonts::kBodyPixels, QFont::DemiBold),
                               AppColors::primaryTextOn(AppColors::sheetBackground()));
    for (QWidget *part : {static_cast<QWidget *>(arrow), static_cast<QWidget *>(backText)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    backLayout->addWidget(arrow);
    backLayout->addWidget(backText, 1);
    m_backRow->setMinimumHeight(32);
    m_backRow->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(m_backRow, &QPushButton::clicked, m_state, &OrdersCardScreenState::exitSingleOrderMode);
    m_backRow->hide();
    column->addWidget(m_backRow);
    column->addWidget(buildDatePanel());
    m_headerStack->addWidget(content);
    return header;
}

QWidget *OrdersCardScreen::buildDatePanel()
{
    const S s = S::current();
    auto *panel = new QWidget(this);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    m_datePanelHeader = new QPushButton(panel);
    m_datePanelHeader->setObjectName(QStringLiteral("datePanelHeader"));
    m_datePanelHeader->setCursor(Qt::PointingHandCursor);
    m_datePanelHeader->setMinimumHeight(32);
    m_datePanelHeader->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    auto *headerRow = new QHBoxLayout(m_datePanelHeader);
    headerRow->setContentsMargins(0, 0, 0, 0);
    auto *title = textLabel(QString(), m_datePanelHeader, AppFonts::dmSans(AppFonts::kBodyPixels, QFont::DemiBold),
                            AppColors::sheetText());
    title->setObjectName(QStringLiteral("datePanelTitle"));
    title->setTextFormat(Qt::RichText);
    auto *expand = new PlainLabel(m_datePanelHeader);
    expand->setObjectName(QStringLiteral("datePanelArrow"));
    for (QWidget *part : {static_cast<QWidget *>(title), static_cast<QWidget *>(expand)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    headerRow->addWidget(title, 1);
    headerRow->addWidget(expand);
    connect(m_datePanelHeader, &QPushButton::clicked, this, [this] { setDatePanelOpen(!isDatePanelOpen()); });
    column->addWidget(m_datePanelHeader);

    m_datePanelBody = new QWidget(panel);
    m_datePanelBody->setObjectName(QStringLiteral("datePanelBody"));
    auto *body = new QVBoxLayout(m_datePanelBody);
    body->setContentsMargins(0, 0, 0, 6);
    body->setSpacing(8);
    auto *switches = new QHBoxLayout;
    switches->setSpacing(4);
    const QList<std::pair<QString, QString>> labels = {{kThisMonthSwitch, s.tenMiesiac()},
                                                       {kLastMonthSwitch, s.zeszlyMiesiac()},
                                                       {kOpenSwitch, s.orderstatusopen_orders()},
                                                       {kClosedSwitch, s.orderstatusclosed_orders()},
                                                       {kArchivedSwitch, s.archiwalne()}};
    for (const auto &[key, label] : labels) {
        auto *cell = new QVBoxLayout;
        cell->setSpacing(2);
        auto *toggle = new ToggleSwitch(0.8, m_datePanelBody);
        toggle->setObjectName(key + QStringLiteral("Switch"));
        auto *caption = textLabel(label, m_datePanelBody, AppFonts::dmSans(11), AppColors::sheetHint());
        caption->setAlignment(Qt::AlignHCenter);
        cell->addWidget(toggle, 0, Qt::AlignHCenter);
        cell->addWidget(caption, 0, Qt::AlignHCenter);
        switches->addLayout(cell, 1);
        m_switches.insert(key, toggle);
    }
    body->addLayout(switches);
    connect(m_switches[kThisMonthSwitch], &ToggleSwitch::toggled, m_state,
            &OrdersCardScreenState::setCurrentMonthSelected);
    connect(m_switches[kLastMonthSwitch], &ToggleSwitch::toggled, m_state,
            &OrdersCardScreenState::setPreviousMonthSelected);
    connect(m_switches[kOpenSwitch], &ToggleSwitch::toggled, m_state, &OrdersCardScreenState::setShowOnlyOpen);
    connect(m_switches[kClosedSwitch], &ToggleSwitch::toggled, m_state, &OrdersCardScreenState::setShowOnlyClosed);
    connect(m_switches[kArchivedSwitch], &ToggleSwitch::toggled, m_state,
            &OrdersCardScreenState::setShowArchivedOrders);

    auto *sliderArea = new QWidget(m_datePanelBody);
    m_sliderStack = new QStackedLayout(sliderArea);
    auto *sliderLoading = new LoadingRing(sliderArea, 16);
    sliderLoading->setFixedHeight(28);
    m_sliderStack->addWidget(sliderLoading);
    m_slider = new RangeSlider(sliderArea);
    m_slider->setObjectName(QStringLiteral("dateRangeSlider"));
    m_slider->setStep(86'400'000);
    m_slider->setValueFormatter([this](qint64 value) {
        return m_context.dateFormatPreferences().format(QDateTime::fromMSecsSinceEpoch(value), DatePatternStyle::date);
    });
    connect(m_slider, &RangeSlider::released, m_state, &OrdersCardScreenState::applySliderRange);
    m_sliderStack->addWidget(m_slider);
    body->addWidget(sliderArea);
    column->addWidget(m_datePanelBody);
    setDatePanelOpen(false);
    return panel;
}

// ---- drawing the state ----

bool OrdersCardScreen::isDatePanelOpen() const
{
    return m_datePanelBody && !m_datePanelBody->isHidden();
}

void OrdersCardScreen::setDatePanelOpen(bool open)
{
    m_datePanelBody->setVisible(open);
    if (auto *arrow = m_datePanelHeader->findChild<QLabel *>(QStringLiteral("datePanelArrow")))
        arrow->setPixmap(AppIcons::pixmap(AppIcon::ExpandMore, AppColors::sheetHint(), 22, devicePixelRatioF())
                             .transformed(QTransform().rotate(open ? 180 : 0)));
}

void OrdersCardScreen::updateHeader()
{
    const OrdersCardScreenState &state = *m_state;
    m_headerStack->setCurrentIndex(state.clients().isEmpty() ? 0 : 1);
    updateClients();
    m_search->setVisible(!state.singleOrderMode());
    m_backRow->setVisible(state.singleOrderMode());

    const bool monthOn = state.isCurrentMonthSelected() || state.isPreviousMonthSelected();
    if (auto *title = m_datePanelHeader->findChild<QLabel *>(QStringLiteral("datePanelTitle"))) {
        QString value = S::current().wybierzZakresDat().toHtmlEscaped();
        if (monthOn)
            value += QStringLiteral("<span style=\"color: %1\"> *</span>").arg(AppColors::primary().name());
        title->setText(value);
    }
    const QList<std::pair<QString, bool>> checked = {{kThisMonthSwitch, state.isCurrentMonthSelected()},
                                                     {kLastMonthSwitch, state.isPreviousMonthSelected()},
                                                     {kOpenSwitch, state.showOnlyOpen()},
                                                     {kClosedSwitch, state.showOnlyClosed()},
                                                     {kArchivedSwitch, state.showArchivedOrders()}};
    for (const auto &[key, on] : checked) {
        ToggleSwitch *toggle = m_switches.value(key);
        const QSignalBlocker blocker(toggle);
        toggle->setChecked(on);
    }
    if (const std::optional<OrdersCardScreenState::Range> range = state.dateRange()) {
        const QSignalBlocker blocker(m_slider);
        m_slider->setRange(state.sliderMin(), state.sliderMax());
        m_slider->setValues(range->start.toMSecsSinceEpoch(), range->end.toMSecsSinceEpoch());
        m_sliderStack->setCurrentIndex(1);
    } else {
        m_sliderStack->setCurrentIndex(0);
    }
    m_scrollToTop->setVisible(state.showScrollToTop() || state.isScrollingToTop());
    m_scrollToTop->setRunning(state.isScrollingToTop());
    if (m_scrollToTop->isVisible())
        m_scrollToTop->raise();
    placeBottomBar();
}

void OrdersCardScreen::updateClients()
{
    const engine::Rows &clients = m_state->clients();
    bool same = m_clientBox->count() == clients.size();
    for (int i = 0; same && i < clients.size(); ++i) {
        same = m_clientBox->itemData(i).toLongLong() == clients[i].value(client_columns::kId).toLongLong() &&
               m_clientBox->itemText(i) == clients[i].value(client_columns::kName).toString();
    }
    const QSignalBlocker blocker(m_clientBox);
    if (!same) {
        m_clientBox->clear();
        for (const engine::Row &client : clients)
            m_clientBox->addItem(client.value(client_columns::kName).toString(),
                                 client.value(client_columns::kId).toLongLong());
        updateRatings();
    }
    const std::optional<qint64> selected = m_state->selectedClientId();
    const int index = selected ? m_clientBox->findData(*selected) : -1;
    m_clientBox->setCurrentIndex(index >= 0 ? index : (clients.isEmpty() ? -1 : 0));
}

void OrdersCardScreen::updateRatings()
{
    for (int i = 0; i < m_clientBox->count(); ++i) {
        const qint64 id = m_clientBox->itemData(i).toLongLong();
        const std::optional<double> rating = m_state->clientRating(id);
        m_clientBox->setItemData(i, rating ? QVariant(*rating) : QVariant(), ClientEntryDelegate::kRatingRole);
        m_clientBox->setItemData(i, m_state->clientRatingFailed(id), ClientEntryDelegate::kRatingFailedRole);
    }
}

QList<OrderCard *> OrdersCardScreen::rows() const
{
    QList<OrderCard *> shown;
    for (int i = 0; i < m_rowsLayout->count(); ++i) {
        auto *slide = qobject_cast<engine::SwipeActions *>(m_rowsLayout->itemAt(i)->widget());
        if (auto *row = slide ? qobject_cast<OrderCard *>(slide->content()) : nullptr)
            shown << row;
    }
    return shown;
}

bool OrdersCardScreen::showsEmptyText() const
{
    return m_listStack->currentWidget() == m_emptyText;
}

bool OrdersCardScreen::showsLoadingEntry() const
{
    return !showsEmptyText() && !m_loadingEntry->isHidden();
}

void OrdersCardScreen::updateList()
{
    const DisplayedOrders &displayed = m_state->displayedOrders();
    // A list whose count is on its way is no empty list yet.
    m_listStack->setCurrentWidget(displayed.isEmpty() && m_state->isDisplayedListCounted()
                                      ? static_cast<QWidget *>(m_emptyText)
                                      : static_cast<QWidget *>(m_list));
    // Only orders held whole with a complete view state are drawn; the rest take no space.
    QSet<qint64> listed;
    m_toDraw.clear();
    for (const std::shared_ptr<OrderEntry> &entry : displayed.wholeOrders()) {
        if (!entry->hasId() || !m_state->viewState().isDrawable(entry->id()) || listed.contains(entry->id()))
            continue;
        listed.insert(entry->id());
        m_toDraw << entry;
    }
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (listed.contains(it.key())) {
            ++it;
            continue;
        }
        it.value()->wrapInSwipeActions()->deleteLater();
        it = m_rows.erase(it);
    }
    // The rows that keep their places stay laid out; the layout changes from the first that does not.
    int kept = 0;
    while (kept < m_toDraw.size() && kept < m_rowsLayout->count()) {
        OrderCard *row = m_rows.value(m_toDraw.at(kept)->id());
        if (!row || m_rowsLayout->itemAt(kept)->widget() != row->swipe())
            break;
        row->setOrder(m_toDraw.at(kept));
        ++kept;
    }
    // Laid out once, with the body's new height (see layRows).
    m_list->widget()->layout()->setEnabled(false);
    while (m_rowsLayout->count() > kept)
        delete m_rowsLayout->takeAt(kept);
    m_loadingEntry->setVisible(m_state->isLoading());
    ++m_layGeneration;
    m_entryBatchStart = kept;
    layRows(kept, true);
}

OrderCard *OrdersCardScreen::makeCard(const std::shared_ptr<OrderEntry> &entry)
{
    const auto rate = [this](qint64 orderId, qint64 clientId, int rating) {
        return rateOrder(orderId, clientId, rating);
    };
    // The session callbacks go on to the root's chip list, which outlives this screen.
    auto *row = new OrderCard(
        entry, *m_state,
        OrderCard::Services{m_context.timer(), m_context.chips(), m_context.dateFormatPreferences(), rate, m_notes,
                            whileAlive(this, [this](qint64 id) { updateChipList(id); }),
                            whileAlive(this, [this](qint64 id) { return updateTotalCost(id); }), m_transitions, m_edits,
                            m_duplication, m_folders, m_corrections, m_thumbnails, m_magnifier, m_filesPanel},
        m_list->widget());
    OrderCardDropTarget::attachToOrderCard(
        row, m_state->viewState(), m_context.dropZones(),
        OrderFolderDrop({m_database.settings(), m_database.files(), m_database.storageHealth()}, m_folders), this);
    return row;
}

void OrdersCardScreen::layRows(int from, bool firstTurn)
{
    // The cards in the list's view are built at once; those below it, whose entries begin later anyway, a few at a
    // time on the next turns of the event loop, so that the first frame waits for none of them.
    const int view = std::max(m_list->viewport()->height(), window()->height());
    const int filled = m_list->verticalScrollBar()->value() + view;
    int height = 0;
    for (int i = 0; i < from && i < m_rowsLayout->count(); ++i)
        height += m_rowsLayout->itemAt(i)->sizeHint().height();
    int built = 0;
    int position = from;
    // A card shown lays the whole list out at once, in the body's height of before: the cards above would be squeezed
    // to make room, card after card. The list is laid out once, when the body has the height of all its cards.
    m_list->widget()->layout()->setEnabled(false);
    for (; position < m_toDraw.size(); ++position) {
        const std::shared_ptr<OrderEntry> &entry = m_toDraw.at(position);
        OrderCard *row = m_rows.value(entry->id());
        if (!row && (firstTurn ? height > filled : built >= kCardsPerTurn))
            break;
        if (row) {
            row->setOrder(entry);
        } else {
            row = makeCard(entry);
            m_rows.insert(entry->id(), row);
            ++built;
        }
        const bool entering = !row->swipe();
        QWidget *slide = row->wrapInSwipeActions();
        m_rowsLayout->addWidget(slide);
        slide->show();
        height += slide->sizeHint().height();
        // A new card comes in with the list's entry, unless a run back to the top is on its way past it.
        if (entering && !m_state->isScrollingToTop())
            StaggeredEntry::play(slide, rules::entryStep(position, m_entryBatchStart));
    }
    const int turn = m_layGeneration;
    fitBodyToCards();
    // A list made shorter scrolls up to its new end, where it may read its next page: that list is being laid already.
    if (turn != m_layGeneration)
        return;
    m_layingRows = position < m_toDraw.size();
    if (!m_layingRows) {
        scheduleReadOn();
        return;
    }
    QTimer::singleShot(0, this, [this, position, generation = m_layGeneration] {
        if (generation == m_layGeneration)
            layRows(position, false);
    });
}

void OrdersCardScreen::fitBodyToCards()
{
    QLayout *column = m_list->widget()->layout();
    column->setEnabled(true);
    // The cards' own layout tells only itself of a change; the body's would go on giving the height it worked out
    // before, and the list would give the body that height: a turn's cards short, every card squeezed to fit.
    column->invalidate();
    // The list gives its body the height of its cards now, as it would on its next turn, then the cards are laid out.
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(m_list, &request);
    column->activate();
}

void OrdersCardScreen::resetView()
{
    setDatePanelOpen(false);
    for (OrderCard *row : std::as_const(m_rows))
        row->wrapInSwipeActions()->deleteLater();
    m_rows.clear();
    m_toDraw.clear();
    while (m_rowsLayout->count() > 0)
        delete m_rowsLayout->takeAt(0);
    m_list->verticalScrollBar()->setValue(0);
    updateList();
}

// ---- scrolling ----

void OrdersCardScreen::handleScroll()
{
    m_magnifier->hide();
    // A slid card closes when the list moves.
    for (OrderCard *card : std::as_const(m_rows)) {
        if (card->swipe() && card->swipe()->isOpen())
            card->swipe()->close();
    }
    const QScrollBar *bar = m_list->verticalScrollBar();
    m_state->scrollPositionChanged(bar->value(), bar->maximum());
    scheduleFadeUpdate();
}

void OrdersCardScreen::scheduleReadOn()
{
    if (m_readOnScheduled)
        return;
    m_readOnScheduled = true;
    // After the laid out cards have given the list its height.
    QTimer::singleShot(0, this, [this] {
        m_readOnScheduled = false;
        const OrdersCardScreenState &state = *m_state;
        // Cards still being built give the list its height on the next turns.
        if (m_layingRows || state.isLoading() || !state.hasMore() || state.singleOrderMode() || !m_list->isVisible())
            return;
        const std::pair<qsizetype, int> at{state.orders().size(), state.loadRequestId()};
        if (at == m_readOnAskedAt)
            return;
        const QScrollBar *bar = m_list->verticalScrollBar();
        m_state->scrollPositionChanged(bar->value(), bar->maximum());
        if (state.loadRequestId() != at.second)
            m_readOnAskedAt = {at.first, state.loadRequestId()};
    });
}

void OrdersCardScreen::scheduleFadeUpdate()
{
    const QScrollBar *bar = m_list->verticalScrollBar();
    const rules::Fades wanted = rules::fadesFor(bar->value(), bar->minimum(), bar->maximum());
    if ((wanted.top == m_showTopFade && wanted.bottom == m_showBottomFade) || m_fadeUpdateScheduled)
        return;
    m_fadeUpdateScheduled = true;
    // Several scroll steps in one frame make one change.
    QTimer::singleShot(0, this, [this] {
        m_fadeUpdateScheduled = false;
        const QScrollBar *bar = m_list->verticalScrollBar();
        const rules::Fades fades = rules::fadesFor(bar->value(), bar->minimum(), bar->maximum());
        if (fades.top != m_showTopFade)
            m_topFade->fadeTo(m_showTopFade = fades.top);
        if (fades.bottom != m_showBottomFade)
            m_bottomFade->fadeTo(m_showBottomFade = fades.bottom);
    });
}

void OrdersCardScreen::scrollToTop()
{
    QScrollBar *bar = m_list->verticalScrollBar();
    if (m_state->isScrollingToTop())
        return;
    const rules::ScrollToTopPlan plan =
        rules::planScrollToTop(bar->value(), bar->minimum(), bar->maximum(), m_list->viewport()->height());
    if (!plan.run)
        return;
    m_state->setScrollingToTop(true, plan.far);
    if (plan.far)
        m_magnifier->hide();
    const auto finish = [this, far = plan.far] {
        QTimer::singleShot(0, this, [this, far] {
            m_state->setScrollingToTop(false, far);
            if (!far) {
                emit scrolledToTop();
                return;
            }
            QTimer::singleShot(0, this, [this] {
                m_state->setScrollingToTop(false, false);
                emit scrolledToTop();
            });
        });
    };
    QTimer::singleShot(0, this, [this, plan, finish] {
        QScrollBar *bar = m_list->verticalScrollBar();
        if (plan.jumpTo)
            bar->setValue(int(*plan.jumpTo));
        auto *run = new QPropertyAnimation(bar, "value", this);
        run->setDuration(plan.durationMs);
        run->setEasingCurve(QEasingCurve::OutCubic);
        run->setStartValue(bar->value());
        run->setEndValue(bar->minimum());
        connect(run, &QPropertyAnimation::finished, this, finish);
        run->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

bool OrdersCardScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::Resize)
        placeOverlays();
    return QWidget::eventFilter(watched, event);
}

void OrdersCardScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeOverlays();
}

void OrdersCardScreen::placeOverlays()
{
    const QRect viewport = m_list->viewport()->geometry();
    m_topFade->setGeometry(viewport.left(), viewport.top(), viewport.width(), kFadeHeight);
    m_bottomFade->setGeometry(viewport.left(), viewport.bottom() + 1 - kFadeHeight, viewport.width(), kFadeHeight);
    m_scrollToTop->move((width() - m_scrollToTop->width()) / 2,
                        height() - kScrollToTopBottom - m_scrollToTop->height());
    m_scrollToTop->raise();
    placeBottomBar();
}

void OrdersCardScreen::placeBottomBar()
{
    if (!m_bottomBar)
        return; // still being built
    m_bottomBar->setAvailableWidth(width() - 2 * kBottomBarMargin);
    m_bottomBar->setWindowHeight(window()->height());
    m_bottomBar->move(kBottomBarMargin, height() - kBottomBarMargin - m_bottomBar->height());
    m_bottomBar->raise();
}

} // namespace quorvel::app
