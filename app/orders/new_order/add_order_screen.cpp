#include "app/orders/new_order/add_order_screen.h"

#include "app/core/detached_task.h"
#include "app/data/db/database_helper.h"
#include "app/data/db/date_format_preferences.h"
#include "app/data/db/preference_keys.h"
#include "app/l10n/s.h"
#include "app/orders/deadline_picker/deadline_picker_dialog.h"
#include "app/orders/new_order/client_entry_delegate.h"
#include "app/orders/new_order/client_rating_display.h"
#include "app/orders/new_order/client_rating_warning.h"
#include "app/orders/new_order/orderer_dialogs.h"
#include "app/orders/order_creator.h"
#include "app/shell/app_context.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/ui/sheet/bottom_sheet.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_metrics.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/amount_input.h"
#include "app/ui/widgets/clamped_label.h"
#include "app/ui/widgets/match_highlight_delegate.h"
#include "app/ui/widgets/name_combo_box.h"
#include "app/ui/widgets/plain_label.h"
#include "app/ui/widgets/star_rating.h"
#include "app/ui/widgets/suggestion_popup.h"
#include "app/ui/widgets/text_limit.h"
#include "app/ui/widgets/text_limit_counter.h"
#include "engine/prefs/preferences.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

namespace quorvel::app {

namespace {
constexpr int kDescriptionLength = 50;
constexpr int kOrdererListWidth = 280;
constexpr int kDescriptionListWidth = 320;
constexpr int kArrowWidth = 28; // the client box's drop-down arrow

qint64 rowIdOf(const engine::Row &row)
{
    return row.value(QStringLiteral("id")).toLongLong();
}

QString nameOf(const engine::Row &row)
{
    return row.value(QStringLiteral("nazwisko")).toString();
}

// A field's label with a help icon that explains the field in its tooltip.
QWidget *fieldLabel(const QString &text, const QString &help, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(4);
    auto *label = new PlainLabel(text, row);
    label->setStyleSheet(AppStyleSheets::textColor(AppColors::sheetText()) + QStringLiteral(" font-weight: 600;"));
    auto *icon = new PlainLabel(row);
    icon->setObjectName(QStringLiteral("helpIcon"));
    icon->setPixmap(AppIcons::pixmap(AppIcon::HelpOutline, AppColors::sheetHint(), 16, row->devicePixelRatioF()));
    icon->setToolTip(help);
    layout->addWidget(label);
    layout->addWidget(icon);
    layout->addStretch();
    return row;
}

} // namespace

AddOrderScreen::AddOrderScreen(AppContext &context, DatabaseHelper &database, QWidget *parent)
    : QWidget(parent), m_context(&context), m_database(database)
{
    setObjectName(QStringLiteral("addOrderScreen"));
    m_creator = new OrderCreator(context, database, this, {}, this);
    buildUi();
    runDetached(initialLoad());
}

AddOrderScreen::~AddOrderScreen() = default;

void AddOrderScreen::buildUi()
{
    const S s = S::current();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 14, 24, 24);
    layout->setSpacing(8);

    // 1. Client: the drop-down with each client's stars, or the first-client prompt.
    m_clientArea = new QStackedWidget(this);
    m_clientBox = new NameComboBox(m_clientArea);
    m_clientBox->setObjectName(QStringLiteral("clientBox"));
    m_clientBox->setItemDelegate(new ClientEntryDelegate(m_clientBox));
    m_clientBox->installEventFilter(this);
    auto *prompt = new QWidget(m_clientArea);
    prompt->setObjectName(QStringLiteral("firstClientPrompt"));
    auto *promptLayout = new QVBoxLayout(prompt);
    auto *promptText = new PlainLabel(s.add_order_first_client_prompt(), prompt);
    promptText->setWordWrap(true);
    auto *promptButton = new QPushButton(s.add_order_first_client_action(), prompt);
    promptButton->setObjectName(QStringLiteral("addFirstClientButton"));
    promptButton->setIcon(AppIcons::pixmap(AppIcon::Add, AppColors::sheetText(), 18, devicePixelRatioF()));
    promptLayout->addWidget(promptText);
    promptLayout->addWidget(promptButton);
    m_clientArea->addWidget(m_clientBox);
    m_clientArea->addWidget(prompt);
    layout->addWidget(m_clientArea);
    connect(promptButton, &QPushButton::clicked, this, &AddOrderScreen::handleAddFirstClient);
    connect(m_clientBox, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= m_clients.size())
            return;
        m_selectedClientId = rowIdOf(m_clients.at(index));
        m_selectedOrdererId.reset();
        showClientRating();
        runDetached(loadOrderers());
    });

    // 2. Rating warning: placed here while the selected client deserves it.
    m_warningSlot = new QVBoxLayout;
    m_warningSlot->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_warningSlot);

    // 3. Orderer: the add button alone, or the search field with its floating suggestions.
    m_ordererArea = new QStackedWidget(this);
    const QPixmap plus = AppIcons::pixmap(AppIcon::Add, AppColors::sheetText(), 18, devicePixelRatioF());
    auto *addOrdererButton = new QPushButton(s.ordereditordererplaceholder(), m_ordererArea);
    addOrdererButton->setObjectName(QStringLiteral("addOrdererButton"));
    addOrdererButton->setIcon(plus);
    auto *ordererBox = new QWidget(m_ordererArea);
    auto *ordererRow = new QHBoxLayout(ordererBox);
    ordererRow->setContentsMargins(0, 0, 0, 0);
    m_ordererField = new QLineEdit(ordererBox);
    m_ordererField->setObjectName(QStringLiteral("ordererField"));
    m_ordererField->setPlaceholderText(s.ordereditordererplaceholder());
    auto *smallAdd = new QToolButton(ordererBox);
    smallAdd->setObjectName(QStringLiteral("addOrdererSmallButton"));
    smallAdd->setIcon(plus);
    smallAdd->setAutoRaise(true);
    smallAdd->setFixedSize(32, 32);
    ordererRow->addWidget(m_ordererField, 1);
    ordererRow->addWidget(smallAdd);
    m_ordererArea->addWidget(addOrdererButton);
    m_ordererArea->addWidget(ordererBox);
    m_ordererArea->setFixedHeight(36);
    layout->addWidget(m_ordererArea);
    m_ordererSuggestions = new SuggestionPopup(m_ordererField, kOrdererListWidth);
    m_ordererSuggestions->setObjectName(QStringLiteral("ordererSuggestions"));
    connect(addOrdererButton, &QPushButton::clicked, this, [this] { runDetached(showAddNewOrdererDialog()); });
    connect(smallAdd, &QToolButton::clicked, this, [this] { runDetached(showAddNewOrdererDialog()); });
    connect(m_ordererField, &QLineEdit::textEdited, this, &AddOrderScreen::showOrdererSuggestions);
    connect(m_ordererField, &QLineEdit::returnPressed, this, &AddOrderScreen::commitOrdererFromInput);
    connect(m_ordererSuggestions, &SuggestionPopup::rowChosen, this, [this](int row) {
        selectOrderer(m_ordererSuggestions->item(row)->data(Qt::UserRole).toLongLong());
        m_ordererSuggestions->hide();
    });
    m_ordererField->installEventFilter(this);

    // 4. Description with suggestions from earlier orders.
    layout->addWidget(fieldLabel(s.field_order_description(), s.tooltip_desc(), this));
    m_descriptionField = new QLineEdit(this);
    m_descriptionField->setObjectName(QStringLiteral("descriptionField"));
    m_descriptionLimit = TextLimit::attach(m_descriptionField, kDescriptionLength);
    m_descriptionField->installEventFilter(this);
    layout->addWidget(m_descriptionField);
    // The limit is shown under the field (it names the order's folder too), and an edit cut to it says so.
    layout->addWidget(new TextLimitCounter(m_descriptionLimit, AppColors::sheetHint(), this));
    m_descriptionSuggestions = new SuggestionPopup(m_descriptionField, kDescriptionListWidth);
    m_descriptionSuggestions->setObjectName(QStringLiteral("descriptionSuggestions"));
    m_descriptionHighlight = new MatchHighlightDelegate(m_descriptionSuggestions);
    m_descriptionSuggestions->setItemDelegate(m_descriptionHighlight);
    connect(m_descriptionField, &QLineEdit::textEdited, this, &AddOrderScreen::showDescriptionSuggestions);
    connect(m_descriptionSuggestions, &SuggestionPopup::rowChosen, this, &AddOrderScreen::acceptDescriptionSuggestion);

    // 5. Price: an amount with up to two decimals.
    layout->addWidget(fieldLabel(s.field_price(), s.tooltip_price(), this));
    m_priceField = new QLineEdit(this);
    m_priceField->setObjectName(QStringLiteral("priceField"));
    AmountInput::attach(m_priceField);
    m_priceField->installEventFilter(this);
    layout->addWidget(m_priceField);
    connect(m_priceField, &QLineEdit::returnPressed, this, [this] {
        // The field's own submit (the Enter key itself is taken by the key handler first).
        OrderCreator::saveToHistory(preference_keys::kPriceHistory, m_priceField->text());
        createOrder();
    });

    // 6. Deadline: read-only, the picker on a click.
    layout->addWidget(fieldLabel(s.field_deadline_label(), s.tooltip_deadline(), this));
    m_deadlineField = new QLineEdit(this);
    m_deadlineField->setObjectName(QStringLiteral("deadlineField"));
    m_deadlineField->setReadOnly(true);
    m_deadlineField->setPlaceholderText(s.field_deadline_hint());
    m_deadlineField->installEventFilter(this);
    layout->addWidget(m_deadlineField);

    // 7. Create Order.
    layout->addSpacing(8);
    m_createButton = new QPushButton(s.add_ordercreate(), this);
    m_createButton->setObjectName(QStringLiteral("createOrderButton"));
    m_createButton->setMinimumHeight(40);
    m_createButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                                                 " border-radius: %3px; font-weight: 600; }")
                                      .arg(AppColors::primary().name(), AppColors::css(AppColors::textOnPrimary()))
                                      .arg(AppMetrics::kMediumRadius));
    connect(m_createButton, &QPushButton::clicked, this, &AddOrderScreen::createOrder);
    layout->addWidget(m_createButton);
    layout->addStretch();
    // The client box keeps its right part free for the stars before the arrow.
    setStyleSheet(QStringLiteral("QLineEdit, QComboBox { min-height: 30px; color: %1; }"
                                 "QComboBox#clientBox { padding-left: 4px; padding-right: %2px; }")
                      .arg(AppColors::css(AppColors::sheetText()))
                      .arg(StarRating::width(ClientRatingDisplay::kStarSize) + kArrowWidth + 8));
    showClientsOrPrompt();
}

QCoro::Task<> AddOrderScreen::initialLoad()
{
    QPointer<AddOrderScreen> self(this);
    co_await validateAndCleanSharedPreferences();
    if (!self)
        co_return;
    loadHistory();
    co_await loadClients();
    if (!self)
        co_return;
    m_initialLoadDone = true;
    emit initialLoadFinished();
}

QCoro::Task<> AddOrderScreen::whenLoaded()
{
    if (!m_initialLoadDone)
        co_await qCoro(this, &AddOrderScreen::initialLoadFinished);
}

QCoro::Task<> AddOrderScreen::validateAndCleanSharedPreferences()
{
    // The preference store is looked up afresh after each wait: nothing of it is held across one.
    const std::optional<QString> client =
        engine::Preferences::instance().getString(preference_keys::kLastSelectedClient);
    const std::optional<QString> orderer =
        engine::Preferences::instance().getString(preference_keys::kLastSelectedOrderer);
    ClientStore &clients = m_database.clients();
    try {
        if (client && !co_await clients.clientExists(client->toLongLong()))
            engine::Preferences::instance().remove(preference_keys::kLastSelectedClient);
        if (orderer && !co_await clients.ordererExists(orderer->toLongLong()))
            engine::Preferences::instance().remove(preference_keys::kLastSelectedOrderer);
    } catch (const std::exception &) {
        // A failing read leaves the remembered selections as they are.
    }
}

QCoro::Task<> AddOrderScreen::loadClients()
{
    QPointer<AddOrderScreen> self(this);
    engine::Rows rows;
    try {
        rows = co_await m_database.clients().getClients();
    } catch (const std::exception &) {
        co_return;
    }
    if (!self)
        co_return;
    const auto remembered = engine::Preferences::instance().getString(preference_keys::kLastSelectedClient);
    m_clients = rows;
    m_selectedClientId.reset();
    for (const engine::Row &row : std::as_const(m_clients))
        if (remembered && QString::number(rowIdOf(row)) == *remembered)
            m_selectedClientId = rowIdOf(row);
    if (!m_selectedClientId && !m_clients.isEmpty())
        m_selectedClientId = rowIdOf(m_clients.first());
    m_clientBox->clear();
    for (const engine::Row &row : std::as_const(m_clients))
        m_clientBox->addItem(row.value(QStringLiteral("nazwa")).toString(), rowIdOf(row));
    m_clientBox->setCurrentIndex(m_selectedClientId ? m_clientBox->findData(*m_selectedClientId) : -1);
    showClientsOrPrompt();
    showClientRating();
    runDetached(loadClientRatings(m_clients));
    co_await loadOrderers();
}

QCoro::Task<> AddOrderScreen::loadClientRatings(engine::Rows clients)
{
    // Each entry of the drop-down loads its client's average once; an entry whose query fails keeps its indicator.
    QPointer<AddOrderScreen> self(this);
    ClientStore &store = m_database.clients();
    for (const engine::Row &client : std::as_const(clients)) {
        const qint64 id = rowIdOf(client);
        const std::optional<double> average = co_await loadAverageRating(store, id);
        if (!self)
            co_return;
        const int index = m_clientBox->findData(id);
        if (average && index >= 0)
            m_clientBox->setItemData(index, *average, ClientEntryDelegate::kRatingRole);
    }
}

void AddOrderScreen::showClientRating()
{
    // The closed drop-down shows the selected client's stars, loaded afresh for each selection.
    delete m_clientRating;
    m_clientRating = nullptr;
    if (!m_selectedClientId)
        return;
    m_clientRating = new ClientRatingDisplay(m_database.clients(), *m_selectedClientId,
                                             ClientRatingDisplay::OnFailure::showError, m_clientBox);
    placeClientRating();
    m_clientRating->show();
}

void AddOrderScreen::placeClientRating()
{
    if (!m_clientRating)
        return;
    // Inside the box, just before its arrow.
    const QSize size = m_clientRating->sizeHint();
    m_clientRating->setGeometry(m_clientBox->width() - kArrowWidth - size.width(),
                                (m_clientBox->height() - size.height()) / 2, size.width(), size.height());
}

QCoro::Task<bool> AddOrderScreen::loadOrderers()
{
    QPointer<AddOrderScreen> self(this);
    const int load = ++m_ordererLoads;
    if (!m_selectedClientId) {
        m_orderers.clear();
        m_selectedOrdererId.reset();
    } else {
        engine::Rows rows;
        try {
            rows = co_await m_database.clients().queryRows(*m_selectedClientId);
        } catch (const std::exception &) {
            co_return false;
        }
        if (!self || load != m_ordererLoads)
            co_return false;
        const auto remembered = engine::Preferences::instance().getString(preference_keys::kLastSelectedOrderer);
        m_orderers = rows;
        m_selectedOrdererId.reset();
        for (const engine::Row &row : std::as_const(m_orderers))
            if (remembered && QString::number(rowIdOf(row)) == *remembered)
                m_selectedOrdererId = rowIdOf(row);
        if (!m_selectedOrdererId && !m_orderers.isEmpty())
            m_selectedOrdererId = rowIdOf(m_orderers.first());
    }
    m_ordererArea->setCurrentIndex(m_orderers.isEmpty() ? 0 : 1);
    syncOrdererSearchText();
    co_await refreshRatingWarning();
    if (!self)
        co_return false;
    m_loaded = true;
    co_return load == m_ordererLoads;
}

QCoro::Task<> AddOrderScreen::refreshRatingWarning()
{
    QPointer<AddOrderScreen> self(this);
    // Loads can overlap (the screen's own first load and another one asked for): the warning shown stays until an
    // answer arrives, and an answer for the selected client changes it only when it says otherwise. The database
    // answers in the order asked, so the newest answer comes last. Another client's warning goes at once.
    if (m_selectedClientId != m_warnedClientId) {
        delete m_ratingWarning;
        m_ratingWarning = nullptr;
        m_warnedClientId.reset();
    }
    if (!m_selectedClientId)
        co_return;
    const qint64 clientId = *m_selectedClientId;
    ClientStore &clients = m_database.clients();
    double average = 0;
    bool hasOrders = false;
    try {
        average = co_await clients.getClientAverageRating(clientId);
        hasOrders = co_await clients.hasOrders(clientId);
    } catch (const std::exception &) {
        co_return;
    }
    if (!self || m_selectedClientId != clientId)
        co_return;
    // 3.0 itself gives no warning here, although the warning itself would show at 3.0.
    const bool warn = hasOrders && average < ClientRatingWarning::kThreshold;
    if (warn == (m_ratingWarning != nullptr))
        co_return;
    delete m_ratingWarning;
    m_ratingWarning = nullptr;
    m_warnedClientId.reset();
    if (warn) {
        m_ratingWarning = new ClientRatingWarning(clients, clientId, this);
        m_warnedClientId = clientId;
        m_warningSlot->addWidget(m_ratingWarning);
    }
}

void AddOrderScreen::loadHistory()
{
    m_descriptionHistory =
        engine::Preferences::instance().getStringList(preference_keys::kDescHistory).value_or(QStringList());
}

void AddOrderScreen::selectOrderer(std::optional<qint64> id)
{
    m_selectedOrdererId = id;
    syncOrdererSearchText();
}

void AddOrderScreen::syncOrdererSearchText()
{
    QString text;
    if (m_selectedOrdererId)
        for (const engine::Row &row : std::as_const(m_orderers))
            if (rowIdOf(row) == *m_selectedOrdererId)
                text = nameOf(row);
    m_ordererField->setText(text);
    m_ordererField->setCursorPosition(int(text.size()));
}

void AddOrderScreen::commitOrdererFromInput()
{
    if (const auto id = ordererMatching(m_orderers, m_ordererField->text()))
        selectOrderer(*id);
    m_ordererSuggestions->hide();
}

void AddOrderScreen::showOrdererSuggestions()
{
    m_ordererSuggestions->clear();
    const QPixmap remove = AppIcons::pixmap(AppIcon::Close, AppColors::sheetHint(), 16, devicePixelRatioF());
    for (const engine::Row &row : ordererSuggestions(m_orderers, m_ordererField->text())) {
        auto *item = new QListWidgetItem(m_ordererSuggestions);
        item->setData(Qt::UserRole, rowIdOf(row));
        item->setSizeHint(QSize(0, SuggestionPopup::kRowHeight));
        auto *line = new QWidget;
        auto *lineLayout = new QHBoxLayout(line);
        lineLayout->setContentsMargins(8, 0, 2, 0);
        // Cut with "…" to the row and isolated as every name (ClampedLabel).
        auto *name = new ClampedLabel(1, line);
        name->setText(nameOf(row));
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *removeButton = new QToolButton(line);
        removeButton->setObjectName(QStringLiteral("removeOrderer"));
        removeButton->setIcon(remove);
        removeButton->setAutoRaise(true);
        removeButton->setFocusPolicy(Qt::NoFocus);
        const qint64 id = rowIdOf(row);
        connect(removeButton, &QToolButton::clicked, this, [this, id] { runDetached(deleteOrderer(id)); });
        lineLayout->addWidget(name, 1);
        lineLayout->addWidget(removeButton);
        m_ordererSuggestions->setItemWidget(item, line);
    }
    m_ordererSuggestions->popUp();
}

void AddOrderScreen::showDescriptionSuggestions()
{
    m_descriptionSuggestions->clear();
    if (m_descriptionHistory.isEmpty()) {
        m_descriptionSuggestions->hide();
        return;
    }
    m_descriptionHighlight->setQuery(m_descriptionField->text());
    m_descriptionSuggestions->addItems(descriptionSuggestions(m_descriptionHistory, m_descriptionField->text()));
    for (int row = 0; row < m_descriptionSuggestions->count(); ++row)
        m_descriptionSuggestions->item(row)->setSizeHint(QSize(0, SuggestionPopup::kRowHeight));
    m_descriptionSuggestions->popUp();
    m_descriptionSuggestions->setCurrentRow(0); // what Enter takes until the arrows move it
}

void AddOrderScreen::acceptDescriptionSuggestion(int row)
{
    if (row < 0 || row >= m_descriptionSuggestions->count())
        return;
    // A picked description is the user's edit: cut to the limit, and the cut said, as a paste is.
    const QString entry = m_descriptionLimit->chosen(m_descriptionSuggestions->item(row)->text());
    m_descriptionField->setText(entry);
    m_descriptionField->setCursorPosition(int(entry.size()));
    m_descriptionSuggestions->hide();
}

QCoro::Task<> AddOrderScreen::deleteOrderer(qint64 ordererId)
{
    QPointer<AddOrderScreen> self(this);
    ClientStore &clients = m_database.clients();
    const QString name = co_await clients.getOrdererName(ordererId);
    if (!self)
        co_return;
    const QFuture<bool> answer = askDeleteOrderer(this, name);
    const bool confirmed = co_await answer;
    if (!confirmed || !self)
        co_return;
    co_await clients.deleteOrderer(ordererId);
    if (!self || !co_await loadOrderers())
        co_return;
    m_selectedOrdererId = m_orderers.isEmpty() ? std::nullopt : std::optional(rowIdOf(m_orderers.first()));
    syncOrdererSearchText();
    if (m_ordererField->hasFocus())
        showOrdererSuggestions();
}

QCoro::Task<> AddOrderScreen::showAddNewOrdererDialog()
{
    QPointer<AddOrderScreen> self(this);
    const QFuture<std::optional<QString>> answer = askNewOrderer(this);
    const std::optional<QString> name = co_await answer;
    if (!self || !name || name->trimmed().isEmpty() || !m_selectedClientId)
        co_return;
    qint64 id = 0;
    try {
        id = co_await m_database.clients().upsertOrderer(name->trimmed(), *m_selectedClientId);
    } catch (const std::exception &error) {
        if (self)
            showOrdererNotSaved(this, error);
        co_return;
    }
    if (!self || !co_await loadOrderers())
        co_return;
    selectOrderer(id);
}

void AddOrderScreen::handleAddFirstClient()
{
    if (BottomSheet *sheet = BottomSheet::of(this))
        sheet->dismiss();
    QTimer::singleShot(0, QCoreApplication::instance(), [context = m_context] {
        if (context)
            context->bottomSheet().openBottomSheetWithIndex(BottomSheetNotifier::kClients);
    });
}

QCoro::Task<> AddOrderScreen::pickDeadline()
{
    QPointer<AddOrderScreen> self(this);
    const std::optional<QDateTime> chosen = co_await app::pickDeadline(this, m_selectedDeadline);
    if (self && chosen)
        setSelectedDeadline(chosen);
}

void AddOrderScreen::setSelectedDeadline(const std::optional<QDateTime> &deadline)
{
    m_selectedDeadline = deadline;
    m_deadlineField->setText(deadline ? DateFormatPreferences::instance().format(*deadline, DatePatternStyle::dateTime)
                                      : QString());
}

void AddOrderScreen::createOrder()
{
    NewOrderInput input;
    input.clientId = m_selectedClientId;
    input.ordererId = m_selectedOrdererId;
    input.description = m_descriptionField->text();
    input.priceText = m_priceField->text();
    input.deadline = m_selectedDeadline;
    runDetached(m_creator->createOrder(input));
}

void AddOrderScreen::showClientsOrPrompt()
{
    m_clientArea->setCurrentIndex(m_clients.isEmpty() ? 1 : 0);
    m_clientArea->setFixedHeight(m_clients.isEmpty() ? 90 : 36);
}

bool AddOrderScreen::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (watched == m_priceField && type == QEvent::KeyPress) {
        // The main Enter key creates the order; the keypad's Enter does not count.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return) {
            createOrder();
            return true;
        }
    }
    if (watched == m_descriptionField && type == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (m_descriptionSuggestions->moveHighlight(key))
            return true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter takes the highlighted suggestion first, then moves on to the price.
            if (m_descriptionSuggestions->isVisible())
                acceptDescriptionSuggestion(m_descriptionSuggestions->highlightedRow());
            m_priceField->setFocus();
            return true;
        }
        if (key->key() == Qt::Key_Escape && m_descriptionSuggestions->isVisible()) {
            m_descriptionSuggestions->hide();
            return true;
        }
    }
    if (watched == m_deadlineField && type == QEvent::MouseButtonPress) {
        runDetached(pickDeadline());
        return true;
    }
    if (watched == m_clientBox && type == QEvent::Resize)
        placeClientRating();
    if (watched == m_ordererField && type == QEvent::FocusIn)
        showOrdererSuggestions();
    if (watched == m_descriptionField && type == QEvent::FocusIn)
        showDescriptionSuggestions();
    // A click on a row must land before the list goes.
    if (watched == m_ordererField && type == QEvent::FocusOut)
        QTimer::singleShot(150, m_ordererSuggestions, &QWidget::hide);
    if (watched == m_descriptionField && type == QEvent::FocusOut)
        QTimer::singleShot(150, m_descriptionSuggestions, &QWidget::hide);
    return QWidget::eventFilter(watched, event);
}

engine::Rows AddOrderScreen::ordererSuggestions(const engine::Rows &orderers, const QString &text)
{
    const QString query = text.trimmed().toLower();
    if (query.isEmpty())
        return orderers;
    engine::Rows matches;
    engine::Rows others;
    for (const engine::Row &row : orderers)
        (nameOf(row).toLower().contains(query) ? matches : others).append(row);
    return matches + others;
}

std::optional<qint64> AddOrderScreen::ordererMatching(const engine::Rows &orderers, const QString &text)
{
    const QString query = text.trimmed().toLower();
    if (query.isEmpty())
        return std::nullopt;
    for (const engine::Row &row : orderers)
        if (nameOf(row).toLower() == query)
            return rowIdOf(row);
    return std::nullopt;
}

QStringList AddOrderScreen::descriptionSuggestions(const QStringList &history, const QString &text)
{
    const QString query = text.trimmed().toLower();
    if (query.isEmpty())
        return history;
    QStringList found;
    for (const QString &entry : history)
        if (entry.toLower().contains(query))
            found.append(entry);
    return found;
}

} // namespace quorvel::app
