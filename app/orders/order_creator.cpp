#include "app/orders/order_creator.h"

#include "app/core/amount_text.h"
#include "app/core/error_only_logger.h"
#include "app/core/unicode_text.h"
#include "app/data/db/database_helper.h"
#include "app/data/db/date_format_preferences.h"
#include "app/data/db/preference_keys.h"
#include "app/data/db/write_failure_text.h"
#include "app/data/storage/file_manager.h"
#include "app/data/storage/file_system_error.h"
#include "app/data/storage/file_system_error_text.h"
#include "app/data/storage/folder_name_error.h"
#include "app/l10n/s.h"
#include "app/orders/order_navigation_notifier.h"
#include "app/platform/finder_utils.h"
#include "app/shell/app_context.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/storage_health/storage_issue_dialog.h"
#include "app/ui/sheet/bottom_sheet.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "engine/channels/platform_exception.h"
#include "engine/prefs/preferences.h"
#include "engine/time/clock.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>

#include <stdexcept>

namespace quorvel::app {

namespace {

const QString kIsoFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

// Sends the user to the new order on the orders page, once the form's page has gone.
void requestOrderOnOrdersPage(QPointer<AppContext> context, qint64 clientId, int orderNumber)
{
    QTimer::singleShot(0, QCoreApplication::instance(), [context, clientId, orderNumber] {
        if (!context)
            return;
        OrderNavigationRequest request;
        request.clientId = int(clientId);
        request.orderNumber = orderNumber;
        request.showInList = true;
        request.onlyNotInStatement = false;
        context->orderNavigation().setRequest(request);
        context->bottomSheet().openBottomSheetWithIndex(BottomSheetNotifier::kOrders);
    });
}

// Why the order was not saved: the user is told in the interface language, the error's own text goes to the error
// log.
struct SaveFailure {
    QString detail;
    QString cause;

    static SaveFailure of(const std::exception &error)
    {
        return {QString::fromUtf8(error.what()), WriteFailureText::causeOf(error)};
    }
};

void showSaveFailure(const QPointer<QWidget> &context, const SaveFailure &failure)
{
    ErrorOnlyLogger::instance().logError(QStringLiteral("[AddOrder] The order was not saved"), failure.detail);
    const S s = S::current();
    showCustomTopSnackBar(context, s.add_order_save_failed(failure.cause), s.add_order_save_error_title(),
                          SnackBarType::error);
}

QCoro::Task<> copyConfirmationTextIfEnabled(SettingsStore &settings, std::function<void(const QString &)> copyText,
                                            std::optional<QDateTime> deadline, QString description, int orderNumber,
                                            QString priceText)
{
    const bool enabled = co_await settings.shouldCopyOrderConfirmationText();
    if (!enabled)
        co_return;
    copyText(OrderCreator::confirmationText(deadline, description, orderNumber, priceText));
}

} // namespace

OrderCreator::OrderCreator(AppContext &context, DatabaseHelper &database, QWidget *widget, Hooks hooks, QObject *parent)
    : QObject(parent), m_appContext(&context), m_database(database), m_context(widget), m_hooks(std::move(hooks))
{
    if (!m_hooks.copyText)
        m_hooks.copyText = [](const QString &text) {
            QClipboard *clipboard = QGuiApplication::clipboard();
            clipboard->setText(text);
            if (clipboard->text() != text)
                throw std::runtime_error("the clipboard did not take the text");
        };
    if (!m_hooks.closePage) {
        m_hooks.closePage = [context = m_context] {
            if (BottomSheet *sheet = context ? BottomSheet::of(context) : nullptr)
                sheet->dismiss();
        };
    }
}

QCoro::Task<> OrderCreator::createOrder(NewOrderInput input)
{
    if (m_isCreating)
        co_return;
    m_isCreating = true;
    QPointer<OrderCreator> self(this);
    co_await run(std::move(input));
    if (self)
        self->m_isCreating = false;
}

QCoro::Task<> OrderCreator::run(NewOrderInput input)
{
    // Only copies are used from here on: the form (and this object) may go while the creation waits.
    const QPointer<QWidget> context = m_context;
    const QPointer<AppContext> appContext = m_appContext;
    DatabaseHelper &db = m_database;
    const Hooks hooks = m_hooks;
    const S s = S::current();

    if (!input.clientId || !input.ordererId) {
        showCustomTopSnackBar(context, s.add_client_snackbar3(), QStringLiteral("Upss!"), SnackBarType::error);
        co_return;
    }
    const qint64 clientId = *input.clientId;
    const qint64 ordererId = *input.ordererId;

    qint64 orderId = 0;
    int number = 0;
    QString workFolder;
    bool namesShortened = false;
    bool openFolder = false;
    try {
        const double price = parsePrice(input.priceText);
        const QString ordererName = co_await db.clients().getOrdererName(ordererId);
        const QString clientName = co_await db.clients().getClientName(clientId);
        const QString createdAt = isoText(engine::Clock::instance().now());
        number = co_await db.orders().getNextOrderNumber(clientId);
        std::optional<QString> deadlineText;
        if (input.deadline)
            deadlineText = isoText(QDateTime(input.deadline->date(),
                                             QTime(input.deadline->time().hour(), input.deadline->time().minute())));
        openFolder = co_await db.settings().shouldOpenFolderAfterOrderCreation();

        if (!input.description.isEmpty())
            saveToHistory(preference_keys::kDescHistory, input.description);
        if (!input.priceText.isEmpty())
            saveToHistory(preference_keys::kPriceHistory, input.priceText);
        engine::Preferences &preferences = engine::Preferences::instance();
        preferences.setString(preference_keys::kLastSelectedClient, QString::number(clientId));
        preferences.setString(preference_keys::kLastSelectedOrderer, QString::number(ordererId));

        const bool storageReady = co_await ensureStorageReadyOrDialog(db.storageHealth(), context);
        if (!storageReady)
            co_return;

        std::optional<QString> directoryError;
        std::optional<QString> unusableName;
        FileManager::OrderDirectory folders;
        try {
            folders = co_await db.files().makeOrderDirectory(clientName, QString::number(number), ordererName,
                                                             createdAt, input.description);
        } catch (const FolderNameError &error) {
            unusableName = error.name();
        } catch (const FileSystemError &error) {
            qWarning().noquote() << "[OrderCreator] The order's folders could not be made:" << error.text();
            // The system's cause in the interface's language, beside the folder it refused.
            directoryError = s.add_order_folder_error(UnicodeText::shownIsolated(QFileInfo(error.path()).fileName()),
                                                      FileSystemErrorText::causeOf(error));
        }
        // A name that makes no folder is the cause, not the access to the folders: the user is told which name.
        if (unusableName) {
            showCustomTopSnackBar(context, s.add_order_folder_name_invalid(UnicodeText::shownIsolated(*unusableName)),
                                  s.add_order_save_error_title(), SnackBarType::error);
            co_return;
        }
        if (directoryError) {
            showCustomTopSnackBar(context, *directoryError, s.add_order_directory_access_title(), SnackBarType::error);
            co_return;
        }
        workFolder = folders.workFolder;
        namesShortened = folders.shortened;

        std::optional<SaveFailure> insertFailure;
        try {
            orderId = co_await db.orders().insertOrder(clientId, ordererName, input.description, createdAt, number,
                                                       price, workFolder, deadlineText);
        } catch (const std::exception &error) {
            insertFailure = SaveFailure::of(error);
        }
        if (insertFailure) {
            // No order points at the folders made for it: those this attempt made go again while they are empty.
            co_await FileManager::removeFoldersIfEmpty(folders.created);
            showSaveFailure(context, *insertFailure);
            co_return;
        }
    } catch (const engine::PlatformException &error) {
        const QString message = error.message().isEmpty() ? s.add_order_disk_access_message() : error.message();
        showCustomTopSnackBar(context, message, s.add_order_disk_access_title(), SnackBarType::error);
        co_return;
    } catch (const std::exception &error) {
        showSaveFailure(context, SaveFailure::of(error));
        co_return;
    }

    // The order exists from here on. What follows is best effort: a failure is logged and the creation still
    // counts, so the form never stays open to make the same order twice.
    co_await db.sessions().updateTotalCost(int(orderId));
    bool copied = true;
    try {
        co_await copyConfirmationTextIfEnabled(db.settings(), hooks.copyText, input.deadline, input.description, number,
                                               input.priceText);
    } catch (const std::exception &error) {
        qWarning() << "[AddOrder] The confirmation text was not copied:" << error.what();
        copied = false;
    }
    // The user would paste whatever the clipboard held before, so a failed copy is said with the success.
    QString saved = s.order_success_message(QFileInfo(workFolder).absolutePath());
    if (namesShortened)
        saved += QLatin1Char('\n') + s.order_folder_name_shortened();
    if (!copied)
        saved += QLatin1Char('\n') + s.order_confirmation_copy_failed();
    showCustomTopSnackBar(context, saved, s.order_success_title(), SnackBarType::success);
    if (openFolder)
        co_await openNewOrderFolder(db.settings(), workFolder);
    if (hooks.closePage)
        hooks.closePage();
    requestOrderOnOrdersPage(appContext, clientId, number);
}

QString OrderCreator::confirmationText(const std::optional<QDateTime> &deadline, const QString &description,
                                       int orderNumber, const QString &priceText)
{
    const S s = S::current();
    QString text = s.order_confirmation_intro() + QLatin1Char('\n');
    text += s.order_confirmation_number(QString::number(orderNumber)) + QLatin1Char('\n');
    text += s.order_confirmation_description(description.isEmpty() ? QStringLiteral("-")
                                                                   : UnicodeText::shownIsolated(description)) +
            QLatin1Char('\n');
    const QString price = priceText.trimmed();
    if (!price.isEmpty())
        text += s.order_confirmation_price(price) + QLatin1Char('\n');
    if (deadline)
        text += s.order_confirmation_deadline(
                    DateFormatPreferences::instance().format(*deadline, DatePatternStyle::shortDateTime)) +
                QLatin1Char('\n');
    text += QLatin1Char('\n');
    text += s.order_confirmation_footer();
    return text;
}

void OrderCreator::saveToHistory(const QString &key, const QString &value)
{
    if (value.isEmpty())
        return;
    engine::Preferences &preferences = engine::Preferences::instance();
    QStringList history = preferences.getStringList(key).value_or(QStringList());
    history.removeOne(value);
    history.prepend(value);
    if (history.size() > kHistoryLimit)
        history = history.mid(0, kHistoryLimit);
    preferences.setStringList(key, history);
}

QCoro::Task<> OrderCreator::openNewOrderFolder(SettingsStore &settings, QString workFolder)
{
    try {
        co_await FinderUtils::openDirectory(settings, workFolder);
    } catch (const std::exception &error) {
        qWarning() << "[OrderFolder] The new order's folder was not opened:" << error.what();
    }
}

QString OrderCreator::isoText(const QDateTime &dateTime)
{
    return dateTime.toLocalTime().toString(kIsoFormat);
}

double OrderCreator::parsePrice(const QString &priceText)
{
    return amount_text::parse(priceText).value_or(0.0);
}

} // namespace quorvel::app
