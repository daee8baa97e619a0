#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace quorvel::app {

class AppContext;
class DatabaseHelper;
class SettingsStore;

// What the new-order form hands over for one creation. Ids are those of the selected client and orderer.
struct NewOrderInput {
    std::optional<qint64> clientId;
    std::optional<qint64> ordererId;
    QString description;
    QString priceText;
    std::optional<QDateTime> deadline;
};

// Turns the new-order form's selections into an order: its folder tree, its row and starting total, the optional
// confirmation text on the clipboard, the messages, the optional opening of its folder, and the request that shows
// it on the orders page. One creation at a time: a start while one runs returns at once.
class OrderCreator : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // Closes the form's page; by default dismisses the bottom sheet the context widget sits on.
        std::function<void()> closePage;
        // Puts plain text on the clipboard; by default the application's clipboard.
        std::function<void(const QString &)> copyText;
    };

    static constexpr int kHistoryLimit = 50;

    // Messages and dialogs appear over `widget`'s window; the new order is shown through the root's holders.
    OrderCreator(AppContext &context, DatabaseHelper &database, QWidget *widget, Hooks hooks = {},
                 QObject *parent = nullptr);

    // Completes when the creation has ended, whichever way; failures are shown to the user, not thrown.
    QCoro::Task<> createOrder(NewOrderInput input);
    bool isCreating() const { return m_isCreating; }

    // The confirmation text for the client, in the current language.
    static QString confirmationText(const std::optional<QDateTime> &deadline, const QString &description,
                                    int orderNumber, const QString &priceText);
    // The text list under the preference key with the value moved or put in front, at most 50 entries; nothing for
    // an empty value.
    static void saveToHistory(const QString &key, const QString &value);
    // Local time as ISO-8601 text without a zone, with milliseconds: 2026-12-14T14:37:05.120.
    static QString isoText(const QDateTime &dateTime);
    // The price field read as an amount (amount_text::parse, "," or "." as the decimal point): 0 for an empty text
    // or one that is not a number.
    static double parsePrice(const QString &priceText);
    // Shows a new order's work folder (as its order folder) in the file manager or Bridge; a failure is only logged,
    // the order counts all the same.
    static QCoro::Task<> openNewOrderFolder(SettingsStore &settings, QString workFolder);

private:
    QCoro::Task<> run(NewOrderInput input);

    QPointer<AppContext> m_appContext;
    DatabaseHelper &m_database;
    QPointer<QWidget> m_context;
    Hooks m_hooks;
    bool m_isCreating = false;
};

} // namespace quorvel::app
