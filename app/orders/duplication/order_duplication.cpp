#include "app/orders/duplication/order_duplication.h"

#include "app/data/db/settings_store.h"
#include "app/data/storage/file_manager.h"
#include "app/data/storage/file_system_error_text.h"
#include "app/data/stores/client_columns.h"
#include "app/data/stores/order_columns.h"
#include "app/data/stores/order_store.h"
#include "app/l10n/s.h"
#include "app/orders/order_creator.h"
#include "app/orders/orders_screen/orders_card_screen_state.h"
#include "app/orders/orders_screen/orders_screen_rules.h"
#include "app/storage_health/storage_issue_dialog.h"
#include "app/ui/dialog/confirmation_dialog.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/widgets/plain_label.h"
#include "engine/time/clock.h"

#include <QCheckBox>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

#include <qcoro/qcorofuture.h>

#include <optional>
#include <stdexcept>

namespace quorvel::app {

namespace o = order_columns;

namespace {

const QString kNoClientMessage = QStringLiteral("No client is selected");
const QString kNoFolderPathMessage = QStringLiteral("The order has no folder path");
const QString kOutsideCatalogMessage = QStringLiteral("Folder outside the orders catalog refused: ");
constexpr int kQuestionSpacing = 12;

// The dialog's answer and the state of its checkbox, which outlives the dialog.
struct DuplicateQuestion {
    QFuture<bool> confirmed;
    std::shared_ptr<bool> withContent;
};

DuplicateQuestion askToDuplicate(QWidget *context)
{
    const S s = S::current();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kQuestionSpacing);
    auto *question = new PlainLabel(s.duplicate_question());
    question->setObjectName(OrderDuplication::kQuestionName);
    question->setWordWrap(true);
    auto *withContentBox = new QCheckBox(s.duplicate_checkbox());
    withContentBox->setObjectName(OrderDuplication::kWithContentName);
    column->addWidget(question);
    column->addWidget(withContentBox);

    DuplicateQuestion asked;
    asked.withContent = std::make_shared<bool>(false);
    // A cleared box, as a partly checked one, counts as without content.
    QObject::connect(withContentBox, &QCheckBox::stateChanged, withContentBox,
                     [flag = asked.withContent](int state) { *flag = state == Qt::Checked; });
    asked.confirmed = askForConfirmation(context, OrderDuplication::kDialogName, s.duplicate_title(), content,
                                         s.cancel(), s.duplicate_confirm());
    return asked;
}

struct SelectedClient {
    std::optional<qint64> id;
    QString name; // null when the selected client is not among the screen's clients
};

SelectedClient selectedClientOf(const OrdersCardScreenState *state)
{
    SelectedClient client;
    if (!state || !state->selectedClientId())
        return client;
    client.id = state->selectedClientId();
    for (const engine::Row &row : state->clients()) {
        if (row.value(client_columns::kId).toLongLong() == *client.id)
            client.name = row.value(client_columns::kName).toString();
    }
    return client;
}

double liveTotalOf(const OrderEntry &order)
{
    return order.totalCost ? order.totalCost->value() : orders_screen_rules::orderTotalCost(order.row);
}

TopSnackBarOptions noticeOptions()
{
    TopSnackBarOptions options;
    options.duration = std::chrono::milliseconds(2000);
    return options;
}

// The old order folder (the parent of its work folder) copied into the new one, leaving out at every depth what is
// named after the orderer, so the old work folder stays behind. Nothing is copied when the old folder is gone. Only
// order folders inside the orders catalog are read or written: a stored path may point anywhere on the disk.
QCoro::Task<> copyOrderContent(FileManager &files, QString sourceWorkFolder, QString newWorkFolder, QString ordererName)
{
    if (sourceWorkFolder.trimmed().isEmpty())
        throw FileSystemError(kNoFolderPathMessage);
    const QString source = QFileInfo(QDir::cleanPath(sourceWorkFolder)).absolutePath();
    const QString target = QFileInfo(QDir::cleanPath(newWorkFolder)).absolutePath();
    if (!QFileInfo(source).isDir()) {
        qInfo().noquote() << "[OrderDuplication] The old order folder is gone, nothing copied:" << source;
        co_return;
    }
    const bool sourceInCatalog = co_await files.isOrderFolderInCatalog(sourceWorkFolder);
    if (!sourceInCatalog)
        throw FileSystemError(kOutsideCatalogMessage + source, source);
    const bool targetInCatalog = co_await files.isOrderFolderInCatalog(newWorkFolder);
    if (!targetInCatalog)
        throw FileSystemError(kOutsideCatalogMessage + target, target);
    co_await FileManager::copyDirectory(source, target, ordererName);
}

} // namespace

OrderDuplication::OrderDuplication(OrdersCardScreenState &state, OrderStore &orders, SettingsStore &settings,
                                   FileManager &files, StorageHealthService &storageHealth, QObject *parent)
    : QObject(parent), m_state(&state), m_orders(orders), m_settings(settings), m_files(files),
      m_storageHealth(storageHealth)
{
}

QCoro::Task<> OrderDuplication::showDuplicateDialog(QWidget *context, std::shared_ptr<OrderEntry> order)
{
    QPointer<OrderDuplication> self(this);
    const QPointer<QWidget> where(context);
    const DuplicateQuestion question = askToDuplicate(context);
    const bool confirmed = co_await question.confirmed;
    if (!confirmed || !self)
        co_return;
    co_await duplicateOrder(where.data(), order, *question.withContent);
}

QCoro::Task<> OrderDuplication::duplicateOrder(QWidget *context, std::shared_ptr<OrderEntry> order, bool withContent)
{
    // Only copies from here on (see the class comment); the stores live as long as the database helper.
    const QPointer<QWidget> where(context);
    const QPointer<OrdersCardScreenState> state = m_state;
    OrderStore &orders = m_orders;
    SettingsStore &settings = m_settings;
    FileManager &files = m_files;
    const SelectedClient client = selectedClientOf(state.data());
    const S s = S::current();

    const bool ready = co_await ensureStorageReadyOrDialog(m_storageHealth, where.data());
    if (!ready)
        co_return;

    bool failed = false;
    QString failure;
    QString cause;
    try {
        if (!client.id)
            throw std::runtime_error(kNoClientMessage.toStdString());
        const int number = co_await orders.getNextOrderNumber(*client.id);
        const QString createdAt = OrderCreator::isoText(engine::Clock::instance().now());
        const QString ordererName = order->row.value(o::kOrdererName).toString();
        const QString description = order->row.value(o::kDescription).toString();
        const double total = liveTotalOf(*order);
        const QString sourceWorkFolder = order->row.value(o::kFolderPath).toString();
        const bool openFolder = co_await settings.shouldOpenFolderAfterOrderCreation();
        const QString orderNumber = QString::number(number);
        const QString workFolder =
            co_await files.createOrderDirectory(client.name, orderNumber, ordererName, createdAt, description);
        if (withContent)
            co_await copyOrderContent(files, sourceWorkFolder, workFolder, ordererName);
        const std::optional<QString> noDeadline;
        co_await orders.insertOrder(*client.id, ordererName, description, createdAt, number, total, workFolder,
                                    noDeadline);
        showCustomTopSnackBar(where, s.duplicate_success_message(orderNumber), s.duplicate_success_title(),
                              SnackBarType::success, noticeOptions());
        if (openFolder)
            co_await OrderCreator::openNewOrderFolder(settings, workFolder);
        if (state)
            co_await state->refreshOrdersAfterDuplication(number);
    } catch (const std::exception &error) {
        failed = true;
        failure = QString::fromUtf8(error.what());
        cause = FileSystemErrorText::knownCauseOf(error);
    }
    if (!failed)
        co_return;
    qWarning().noquote() << "[OrderDuplication] The order was not duplicated:" << failure;
    // The disk's cause in the interface's language where the program names it.
    showCustomTopSnackBar(where, s.duplicate_error_message(cause.isEmpty() ? failure : cause),
                          s.duplicate_error_title(), SnackBarType::error, noticeOptions());
}

} // namespace quorvel::app
