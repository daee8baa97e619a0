#pragma once

#include "engine/db/row.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace quorvel::app {

class NameComboBox;

class AppContext;
class ClientRatingDisplay;
class DatabaseHelper;
class ClientRatingWarning;
class MatchHighlightDelegate;
class OrderCreator;
class SuggestionPopup;
class TextLimit;

// Page 0 of the bottom sheet: the form for a new order. The visible clients with their average rating, the client's
// orderers (search, add, delete), a description with suggestions from earlier orders, a price, an optional deadline
// and the "Create Order" button, which hands everything to OrderCreator.
class AddOrderScreen : public QWidget {
    Q_OBJECT
public:
    AddOrderScreen(AppContext &context, DatabaseHelper &database, QWidget *parent = nullptr);
    ~AddOrderScreen() override;

    // The orderers to suggest for the typed text: those whose name contains it (ignoring case, trimmed) first, then
    // the others, each group in stored order; all of them for an empty text.
    static engine::Rows ordererSuggestions(const engine::Rows &orderers, const QString &text);
    // The orderer whose name equals the trimmed text ignoring case, or none.
    static std::optional<qint64> ordererMatching(const engine::Rows &orderers, const QString &text);
    // The history entries to suggest: every entry for an empty text, else those containing it (ignoring case).
    static QStringList descriptionSuggestions(const QStringList &history, const QString &text);

    // Test access to the state the form holds.
    std::optional<qint64> selectedClientId() const { return m_selectedClientId; }
    std::optional<qint64> selectedOrdererId() const { return m_selectedOrdererId; }
    std::optional<QDateTime> selectedDeadline() const { return m_selectedDeadline; }
    void setSelectedDeadline(const std::optional<QDateTime> &deadline);
    OrderCreator *creator() const { return m_creator; }
    ClientRatingWarning *ratingWarning() const { return m_ratingWarning; }
    // Completes when the load the screen begins with has finished, at once when it has.
    QCoro::Task<> whenLoaded();

signals:
    void initialLoadFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    QCoro::Task<> initialLoad();
    QCoro::Task<> validateAndCleanSharedPreferences();
    QCoro::Task<> loadClients();
    // Whether this load's answer was kept: a newer load begun meanwhile replaces it.
    QCoro::Task<bool> loadOrderers();
    QCoro::Task<> refreshRatingWarning();
    QCoro::Task<> loadClientRatings(engine::Rows clients);
    void showClientRating();
    void placeClientRating();
    void loadHistory();
    void selectOrderer(std::optional<qint64> id);
    void syncOrdererSearchText();
    void commitOrdererFromInput();
    void showOrdererSuggestions();
    void showDescriptionSuggestions();
    void acceptDescriptionSuggestion(int row);
    QCoro::Task<> deleteOrderer(qint64 ordererId);
    QCoro::Task<> showAddNewOrdererDialog();
    void handleAddFirstClient();
    QCoro::Task<> pickDeadline();
    void createOrder();
    void showClientsOrPrompt();

    QPointer<AppContext> m_context;
    DatabaseHelper &m_database;
    engine::Rows m_clients;
    engine::Rows m_orderers;
    std::optional<qint64> m_selectedClientId;
    std::optional<qint64> m_selectedOrdererId;
    std::optional<QDateTime> m_selectedDeadline;
    QStringList m_descriptionHistory;
    bool m_loaded = false;
    bool m_initialLoadDone = false;
    // Counts the loads of the orderers begun: they can overlap, and only the newest one's answer is kept.
    int m_ordererLoads = 0;

    OrderCreator *m_creator;
    QStackedWidget *m_clientArea;
    NameComboBox *m_clientBox;
    ClientRatingDisplay *m_clientRating = nullptr;
    QVBoxLayout *m_warningSlot;
    ClientRatingWarning *m_ratingWarning = nullptr;
    // The client whose warning is shown.
    std::optional<qint64> m_warnedClientId;
    QStackedWidget *m_ordererArea;
    QLineEdit *m_ordererField;
    SuggestionPopup *m_ordererSuggestions;
    QLineEdit *m_descriptionField;
    TextLimit *m_descriptionLimit;
    SuggestionPopup *m_descriptionSuggestions;
    MatchHighlightDelegate *m_descriptionHighlight;
    QLineEdit *m_priceField;
    QLineEdit *m_deadlineField;
    QPushButton *m_createButton;
};

} // namespace quorvel::app
