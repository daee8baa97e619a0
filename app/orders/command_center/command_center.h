#pragma once

#include "engine/db/row.h"

#include <QElapsedTimer>
#include <QWidget>

#include <memory>

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace quorvel::app {

class AnonymousCover;
class AppContext;
class CommandCenterState;
class DatabaseHelper;
class ListFade;
class OrderFilesPanelLauncher;
class OrderFolderAvailability;
class OrderLifecycle;
class QuickNotes;
class ReminderChannel;

// The command-center dashboard, one of the main screen's two views: the open orders of visible clients as cards
// above the quick notes, and the eye button of anonymous mode, which blurs the whole view while letting input
// through. A new instance is a fresh start that loads everything again.
class CommandCenter : public QWidget {
    Q_OBJECT
public:
    static constexpr int kInset = 5;
    static constexpr int kPaneGap = 8;
    static constexpr int kBottomSpace = 45;
    static constexpr int kFadeHeight = 32;
    // The cards are made as the list comes to them: those in view and this many views' height below it, a few at a
    // time, so the view costs what it shows, not what the register holds.
    static constexpr int kViewsAhead = 1;
    static constexpr int kCardsAtATime = 6;

    CommandCenter(QString key, AppContext &context, DatabaseHelper &database, QWidget *parent = nullptr);
    ~CommandCenter() override;

    const QString &key() const { return m_key; }
    CommandCenterState &state() { return *m_state; }

    QuickNotes &notes() { return *m_notes; }
    // The cards made so far, in the list's order (each a sliding row with its card inside), for tests.
    QList<QWidget *> cards() const;
    bool showsTopFade() const { return m_showTopFade; }
    bool showsBottomFade() const { return m_showBottomFade; }
    QScrollArea *list() const { return m_list; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    QWidget *buildOrdersPane();
    // The to-do pane below the orders; the panes share the height by the number of notes.
    QWidget *buildNotesPane();
    void applyFlex();
    void rebuildCards();
    // Makes the cards of the open orders that are not made yet while the made ones end less than kViewsAhead views
    // below the view.
    void fillView();
    void appendCard(int index);
    void placeOverlays();
    void handleScroll();
    void refreshAnonymous(bool animate);
    void reactivateDropZone();
    void openOrder(const engine::Row &row);
    void toggleAcceptance(const engine::Row &row);
    // The panel of the order's files.
    void openOrderFilesPanel(const engine::Row &row);

    QString m_key;
    AppContext &m_context;
    DatabaseHelper &m_database;
    std::unique_ptr<ReminderChannel> m_reminders;
    std::unique_ptr<OrderLifecycle> m_lifecycle;
    CommandCenterState *m_state;
    OrderFolderAvailability *m_folders;
    OrderFilesPanelLauncher *m_filesPanel;
    QuickNotes *m_notes = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_ordersPane = nullptr;
    QWidget *m_notesPane = nullptr;
    QScrollArea *m_list = nullptr;
    QVBoxLayout *m_cardsLayout = nullptr;
    // Cards made of the current open orders, and when they were read: cards made during the first entry enter too.
    int m_made = 0;
    QElapsedTimer m_sinceRebuild;
    ListFade *m_topFade = nullptr;
    ListFade *m_bottomFade = nullptr;
    bool m_showTopFade = false;
    bool m_showBottomFade = false;
    AnonymousCover *m_cover = nullptr;
};

} // namespace quorvel::app
