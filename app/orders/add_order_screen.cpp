#include "app/orders/add_order_screen.h"

#include "app/data/database_helper.h"
#include "app/data/date_format_preferences.h"
#include "app/data/preference_keys.h"
#include "app/l10n/s.h"
#include "app/orders/deadline_picker_dialog.h"
#include "app/orders/order_creator.h"
#include "app/shell/app_colors.h"
#include "app/shell/app_context.h"
#include "app/shell/bottom_sheet.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/custom_top_snack_bar.h"
#include "app/shell/detached_task.h"
#include "app/shell/quorvel_dialog.h"
#include "app/shell/quorvel_dialog_action.h"
#include "engine/prefs/preferences.h"

#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStringListModel>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace quorvel::app {

namespace {
constexpr int kDescriptionLength = 50;
constexpr QRgb kWarningColor = 0xFFFDC305;
constexpr QRgb kStarColor = 0xFFFFC107;

qint64 idOf(const engine::Row &row)
{
    return row.value(QStringLiteral("id")).toLongLong();
}

QString nameOf(const engine::Row &row)
{
    return row.value(QStringLiteral("nazwisko")).toString();
}

QLabel *fieldLabel(const QString &text, const QString &tooltip, QWidget *parent)
{
    auto *label = new QLabel(tooltip.isEmpty() ? text : text + QStringLiteral("  (?)"), parent);
    label->setToolTip(tooltip);
    label->setStyleSheet(QStringLiteral("color: #1c1c1c; font-weight: 600;"));
    return label;
}

QString stars(double average)
{
    const int filled = int(std::lround(std::clamp(average, 0.0, 5.0)));
    return QString(filled, QChar(0x2605)) + QString(5 - filled, QChar(0x2606));
}

// Asks the delete question; true for "Delete".
QFuture<bool> askDeleteOrderer(QWidget *context, const QString &name)
{
    const S s = S::current();
    auto *dialog = new QuorvelDialog(context);
    dialog->setObjectName(QStringLiteral("deleteOrdererDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTitle(s.delete_orderer_title());
    auto *content = new QLabel(s.delete_orderer_confirm() + QStringLiteral("\n\n<b>") + name.toHtmlEscaped() +
                               QStringLiteral("</b>"));
    content->setTextFormat(Qt::RichText);
    content->setText(s.delete_orderer_confirm().toHtmlEscaped() + QStringLiteral("<br><br><b>") + name.toHtmlEscaped() +
                     QStringLiteral("</b>"));
    dialog->setContent(content);
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    auto settle = [promise](bool answer) {
        if (promise->future().isFinished())
            return;
        promise->addResult(answer);
        promise->finish();
    };
    QPointer<QuorvelDialog> guard(dialog);
    dialog->setActions({new QuorvelDialogAction(s.cancel(),
                                                [guard, settle] {
                                                    settle(false);
                                                    if (guard)
                                                        guard->reject();
                                                }),
                        new QuorvelDialogAction(
                            s.delete_(),
                            [guard, settle] {
                                settle(true);
                                if (guard)
                                    guard->accept();
                            },
                            std::nullopt, true)});
    QObject::connect(dialog, &QObject::destroyed, [settle] { settle(false); });
    dialog->open();
    return promise->future();
}

// The add-orderer dialog: the typed name, or none when dismissed. A blank name keeps it open with an error notice.
QFuture<std::optional<QString>> askNewOrderer(QWidget *context)
{
    const S s = S::current();
    auto *dialog = new QuorvelDialog(context);
    dialog->setObjectName(QStringLiteral("addOrdererDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTitle(s.ordereditordererplaceholder());
    auto *field = new QLineEdit;
    field->setObjectName(QStringLiteral("newOrdererName"));
    field->setPlaceholderText(s.ordereditordererplaceholder_name());
    dialog->setContent(field);
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    promise->start();
    auto settle = [promise](std::optional<QString> answer) {
        if (promise->future().isFinished())
            return;
        promise->addResult(answer);
        promise->finish();
    };
    QPointer<QuorvelDialog> guard(dialog);
    QPointer<QLineEdit> input(field);
    QPointer<QWidget> where(context);
    auto add = [guard, input, where, settle] {
        if (!guard || !input)
            return;
        if (input->text().trimmed().isEmpty()) {
            showCustomTopSnackBar(where, S::current().ordereditordererplaceholder_nameerror(), QStringLiteral("Error"),
                                  SnackBarType::error);
            return;
        }
        settle(input->text());
        guard->accept();
    };
    dialog->setActions({new QuorvelDialogAction(s.add_clienttitle(), add, std::nullopt, true)});
    QObject::connect(field, &QLineEdit::returnPressed, dialog, add);
    QObject::connect(dialog, &QObject::destroyed, [settle] { settle(std::nullopt); });
    dialog->open();
    field->setFocus();
    return promise->future();
}
} // namespace

AddOrderScreen::AddOrderScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("addOrderScreen"));
    m_creator = new OrderCreator(this, {}, this);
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

    auto *title = new QLabel(s.drag_buttonadd_order(), this);
    QFont titleFont = title->font();
    titleFont.setPointSize(18);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: #1c1c1c;"));
    layout->addWidget(title);

    // 1. Client: the drop-down, or the first-client prompt.
    m_clientArea = new QStackedWidget(this);
    auto *clientRow = new QWidget(m_clientArea);
    auto *clientLayout = new QHBoxLayout(clientRow);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    m_clientBox = new QComboBox(clientRow);
    m_clientBox->setObjectName(QStringLiteral("clientBox"));
    m_clientRating = new QLabel(clientRow);
    m_clientRating->setObjectName(QStringLiteral("clientRating"));
    m_clientRating->setStyleSheet(
        QStringLiteral("color: #%1; font-size: 16px;").arg(kStarColor & 0xFFFFFF, 6, 16, QLatin1Char('0')));
    m_clientRating->setMinimumWidth(84);
    clientLayout->addWidget(m_clientBox, 1);
    clientLayout->addWidget(m_clientRating);
    auto *prompt = new QWidget(m_clientArea);
    prompt->setObjectName(QStringLiteral("firstClientPrompt"));
    auto *promptLayout = new QVBoxLayout(prompt);
    auto *promptText = new QLabel(s.add_order_first_client_prompt(), prompt);
    promptText->setWordWrap(true);
    auto *promptButton = new QPushButton(QStringLiteral("+  ") + s.add_order_first_client_action(), prompt);
    promptButton->setObjectName(QStringLiteral("addFirstClientButton"));
    promptLayout->addWidget(promptText);
    promptLayout->addWidget(promptButton);
    m_clientArea->addWidget(clientRow);
    m_clientArea->addWidget(prompt);
    m_clientArea->setFixedHeight(90);
    layout->addWidget(m_clientArea);
    connect(promptButton, &QPushButton::clicked, this, &AddOrderScreen::handleAddFirstClient);
    connect(m_clientBox, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= m_clients.size())
            return;
        m_selectedClientId = idOf(m_clients.at(index));
        m_selectedOrdererId.reset();
        runDetached(loadOrderers());
    });

    // 2. Rating warning.
    m_ratingWarning = new QLabel(s.client_rating_warning(), this);
    m_ratingWarning->setObjectName(QStringLiteral("ratingWarning"));
    m_ratingWarning->setWordWrap(true);
    m_ratingWarning->setStyleSheet(QStringLiteral("color: #FDC305; font-size: 11px;"));
    m_ratingWarning->hide();
    layout->addWidget(m_ratingWarning);

    // 3. Orderer: the add button alone, or the search field with its suggestions.
    m_ordererArea = new QStackedWidget(this);
    auto *addOrdererButton = new QPushButton(QStringLiteral("+  ") + s.ordereditordererplaceholder(), m_ordererArea);
    addOrdererButton->setObjectName(QStringLiteral("addOrdererButton"));
    auto *ordererBox = new QWidget(m_ordererArea);
    auto *ordererLayout = new QVBoxLayout(ordererBox);
    ordererLayout->setContentsMargins(0, 0, 0, 0);
    auto *ordererRow = new QHBoxLayout;
    m_ordererField = new QLineEdit(ordererBox);
    m_ordererField->setObjectName(QStringLiteral("ordererField"));
    m_ordererField->setPlaceholderText(s.ordereditordererplaceholder());
    auto *smallAdd = new QPushButton(QStringLiteral("+"), ordererBox);
    smallAdd->setObjectName(QStringLiteral("addOrdererSmallButton"));
    smallAdd->setFixedWidth(32);
    ordererRow->addWidget(m_ordererField, 1);
    ordererRow->addWidget(smallAdd);
    ordererLayout->addLayout(ordererRow);
    m_ordererSuggestions = new QListWidget(this);
    m_ordererSuggestions->setObjectName(QStringLiteral("ordererSuggestions"));
    m_ordererSuggestions->setMaximumHeight(240);
    m_ordererSuggestions->setFocusPolicy(Qt::NoFocus);
    m_ordererSuggestions->hide();
    m_ordererArea->addWidget(addOrdererButton);
    m_ordererArea->addWidget(ordererBox);
    m_ordererArea->setFixedHeight(36);
    layout->addWidget(m_ordererArea);
    layout->addWidget(m_ordererSuggestions);
    connect(addOrdererButton, &QPushButton::clicked, this, [this] { runDetached(showAddNewOrdererDialog()); });
    connect(smallAdd, &QPushButton::clicked, this, [this] { runDetached(showAddNewOrdererDialog()); });
    connect(m_ordererField, &QLineEdit::textEdited, this, &AddOrderScreen::showOrdererSuggestions);
    connect(m_ordererField, &QLineEdit::returnPressed, this, &AddOrderScreen::commitOrdererFromInput);
    connect(m_ordererSuggestions, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        selectOrderer(item->data(Qt::UserRole).toLongLong());
        m_ordererSuggestions->hide();
    });
    m_ordererField->installEventFilter(this);

    // 4. Description with suggestions from earlier orders.
    layout->addWidget(fieldLabel(s.field_order_description(), s.tooltip_desc(), this));
    m_descriptionField = new QLineEdit(this);
    m_descriptionField->setObjectName(QStringLiteral("descriptionField"));
    m_descriptionField->setMaxLength(kDescriptionLength);
    layout->addWidget(m_descriptionField);

    // 5. Price: digits only.
    layout->addWidget(fieldLabel(s.field_price(), s.tooltip_price(), this));
    m_priceField = new QLineEdit(this);
    m_priceField->setObjectName(QStringLiteral("priceField"));
    m_priceField->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this));
    m_priceField->installEventFilter(this);
    layout->addWidget(m_priceField);
    connect(m_descriptionField, &QLineEdit::returnPressed, m_priceField, qOverload<>(&QWidget::setFocus));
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
    m_createButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                                 " border-radius: 8px; font-weight: 600; }")
                                      .arg(AppColors::primary().name()));
    connect(m_createButton, &QPushButton::clicked, this, &AddOrderScreen::createOrder);
    layout->addWidget(m_createButton);
    layout->addStretch();
    setStyleSheet(QStringLiteral("QLineEdit, QComboBox { min-height: 30px; color: #1c1c1c; }"));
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
}

QCoro::Task<> AddOrderScreen::validateAndCleanSharedPreferences()
{
    engine::Preferences &preferences = engine::Preferences::instance();
    try {
        auto db = co_await DatabaseHelper::instance().database();
        if (const auto client = preferences.getString(preference_keys::kLastSelectedClient)) {
            const engine::Rows rows =
                co_await db->rawQuery(QStringLiteral("SELECT id FROM klient WHERE id = ?"), QVariantList() << *client);
            if (rows.isEmpty())
                preferences.remove(preference_keys::kLastSelectedClient);
        }
        if (const auto orderer = preferences.getString(preference_keys::kLastSelectedOrderer)) {
            const engine::Rows rows = co_await db->rawQuery(
                QStringLiteral("SELECT id FROM osoba_zamawiajaca WHERE id = ?"), QVariantList() << *orderer);
            if (rows.isEmpty())
                preferences.remove(preference_keys::kLastSelectedOrderer);
        }
    } catch (const std::exception &) {
        // A failing read leaves the remembered selections as they are.
    }
}

QCoro::Task<> AddOrderScreen::loadClients()
{
    QPointer<AddOrderScreen> self(this);
    engine::Rows rows;
    try {
        rows = co_await DatabaseHelper::instance().clients().getClients();
    } catch (const std::exception &) {
        co_return;
    }
    if (!self)
        co_return;
    const auto remembered = engine::Preferences::instance().getString(preference_keys::kLastSelectedClient);
    m_clients = rows;
    m_selectedClientId.reset();
    for (const engine::Row &row : std::as_const(m_clients))
        if (remembered && QString::number(idOf(row)) == *remembered)
            m_selectedClientId = idOf(row);
    if (!m_selectedClientId && !m_clients.isEmpty())
        m_selectedClientId = idOf(m_clients.first());
    m_clientBox->clear();
    for (const engine::Row &row : std::as_const(m_clients))
        m_clientBox->addItem(row.value(QStringLiteral("nazwa")).toString(), idOf(row));
    m_clientBox->setCurrentIndex(m_selectedClientId ? m_clientBox->findData(*m_selectedClientId) : -1);
    showClientsOrPrompt();
    co_await loadOrderers();
}

QCoro::Task<> AddOrderScreen::loadOrderers()
{
    QPointer<AddOrderScreen> self(this);
    if (!m_selectedClientId) {
        m_orderers.clear();
        m_selectedOrdererId.reset();
    } else {
        engine::Rows rows;
        try {
            rows = co_await DatabaseHelper::instance().clients().queryRows(*m_selectedClientId);
        } catch (const std::exception &) {
            co_return;
        }
        if (!self)
            co_return;
        const auto remembered = engine::Preferences::instance().getString(preference_keys::kLastSelectedOrderer);
        m_orderers = rows;
        m_selectedOrdererId.reset();
        for (const engine::Row &row : std::as_const(m_orderers))
            if (remembered && QString::number(idOf(row)) == *remembered)
                m_selectedOrdererId = idOf(row);
        if (!m_selectedOrdererId && !m_orderers.isEmpty())
            m_selectedOrdererId = idOf(m_orderers.first());
    }
    m_ordererArea->setCurrentIndex(m_orderers.isEmpty() ? 0 : 1);
    syncOrdererSearchText();
    co_await refreshRatingWarning();
    if (self)
        m_loaded = true;
}

QCoro::Task<> AddOrderScreen::refreshRatingWarning()
{
    QPointer<AddOrderScreen> self(this);
    m_ratingWarning->hide();
    m_clientRating->clear();
    if (!m_selectedClientId)
        co_return;
    const qint64 clientId = *m_selectedClientId;
    double average = 0;
    bool hasOrders = false;
    try {
        average = co_await DatabaseHelper::instance().clients().getClientAverageRating(clientId);
        hasOrders = co_await DatabaseHelper::instance().clients().hasOrders(clientId);
    } catch (const std::exception &) {
        if (self)
            m_clientRating->setText(QStringLiteral("⚠"));
        co_return;
    }
    if (!self || m_selectedClientId != clientId)
        co_return;
    m_clientRating->setText(stars(average));
    m_ratingWarning->setVisible(hasOrders && average < 3.0);
}

void AddOrderScreen::loadHistory()
{
    m_descriptionHistory =
        engine::Preferences::instance().getStringList(preference_keys::kDescHistory).value_or(QStringList());
    auto *completer = new QCompleter(m_descriptionHistory, m_descriptionField);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setMaxVisibleItems(8);
    m_descriptionField->setCompleter(m_descriptionHistory.isEmpty() ? nullptr : completer);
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
            if (idOf(row) == *m_selectedOrdererId)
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
    for (const engine::Row &row : ordererSuggestions(m_orderers, m_ordererField->text())) {
        auto *item = new QListWidgetItem(m_ordererSuggestions);
        item->setData(Qt::UserRole, idOf(row));
        auto *line = new QWidget;
        auto *lineLayout = new QHBoxLayout(line);
        lineLayout->setContentsMargins(6, 0, 2, 0);
        auto *name = new QLabel(line);
        name->setText(name->fontMetrics().elidedText(nameOf(row), Qt::ElideRight, 220));
        auto *remove = new QPushButton(QStringLiteral("✕"), line);
        remove->setObjectName(QStringLiteral("removeOrderer"));
        remove->setFlat(true);
        remove->setFixedWidth(26);
        const qint64 id = idOf(row);
        connect(remove, &QPushButton::clicked, this, [this, id] { runDetached(deleteOrderer(id)); });
        lineLayout->addWidget(name, 1);
        lineLayout->addWidget(remove);
        item->setSizeHint(QSize(0, 30));
        m_ordererSuggestions->setItemWidget(item, line);
    }
    m_ordererSuggestions->setVisible(m_ordererSuggestions->count() > 0);
}

QCoro::Task<> AddOrderScreen::deleteOrderer(qint64 ordererId)
{
    QPointer<AddOrderScreen> self(this);
    const QString name = co_await DatabaseHelper::instance().clients().getOrdererName(ordererId);
    if (!self)
        co_return;
    const QFuture<bool> answer = askDeleteOrderer(this, name);
    const bool confirmed = co_await answer;
    if (!confirmed || !self)
        co_return;
    co_await DatabaseHelper::instance().clients().deleteOrderer(ordererId);
    if (!self)
        co_return;
    co_await loadOrderers();
    if (!self)
        co_return;
    m_selectedOrdererId = m_orderers.isEmpty() ? std::nullopt : std::optional(idOf(m_orderers.first()));
    syncOrdererSearchText();
    showOrdererSuggestions();
}

QCoro::Task<> AddOrderScreen::showAddNewOrdererDialog()
{
    QPointer<AddOrderScreen> self(this);
    const QFuture<std::optional<QString>> answer = askNewOrderer(this);
    const std::optional<QString> name = co_await answer;
    if (!self || !name || name->trimmed().isEmpty() || !m_selectedClientId)
        co_return;
    const qint64 id = co_await DatabaseHelper::instance().clients().upsertOrderer(name->trimmed(), *m_selectedClientId);
    if (!self)
        co_return;
    co_await loadOrderers();
    if (!self)
        co_return;
    selectOrderer(id);
}

void AddOrderScreen::handleAddFirstClient()
{
    if (BottomSheet *sheet = BottomSheet::of(this))
        sheet->dismiss();
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        if (AppContext *context = AppContext::current())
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
    if (watched == m_priceField && event->type() == QEvent::KeyPress) {
        // The main Enter key creates the order; the keypad's Enter does not count.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return) {
            createOrder();
            return true;
        }
    }
    if (watched == m_deadlineField && event->type() == QEvent::MouseButtonPress) {
        runDetached(pickDeadline());
        return true;
    }
    if (watched == m_ordererField && event->type() == QEvent::FocusIn)
        showOrdererSuggestions();
    if (watched == m_ordererField && event->type() == QEvent::FocusOut)
        QTimer::singleShot(150, this, [this] { m_ordererSuggestions->hide(); });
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
            return idOf(row);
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
