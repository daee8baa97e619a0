#pragma once

#include "app/clients/client_list_rules.h"
#include "engine/db/row.h"

#include <QHash>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace quorvel::engine {
class TimerSource;
}

namespace quorvel::app {

class AppContext;
class ClientTile;
class DatabaseHelper;
class ListFade;
class QuorvelDialog;
class ScaffoldMessenger;

// Page 5 of the bottom sheet: creates a client (its folder with "_Docs" and its row), lists every client as a tile,
// the active ones first and the hidden ones in the collapsible "Inactive Clients" section, and offers the two
// contract templates of the Polish interface. While it is open its drop zone is on top, so files dropped on a tile
// go into that client's "_Docs" folder; the tiles take drops only while no other dialog lies over the page.
class AddClientScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNameLength = 20;
    static constexpr int kFadeHeight = 32;
    static constexpr int kFadeMs = 200;
    static constexpr int kScrollDelayMs = 200;
    static constexpr int kScrollMs = 300;
    static constexpr double kScrollAlignment = 0.04;

    // What the screen does outside the program; by default the desktop's browser and file opener, the bottom sheet
    // the screen sits on and the user's private temporary folder.
    struct Hooks {
        std::function<bool(const QUrl &)> openUrl;
        std::function<bool(const QString &path)> openFile;
        std::function<void()> closePage;
        std::function<QString()> privateTempFolder;
    };

    AddClientScreen(AppContext &context, DatabaseHelper &database, Hooks hooks = {},
                    engine::TimerSource *timers = nullptr, QWidget *parent = nullptr);
    ~AddClientScreen() override;

    // "Save Client": storage gate, name check, client folder, row; completes when it has ended.
    QCoro::Task<> saveClient();
    // Reads all clients and builds the lists; without fromToggle the tiles' entry animation plays again.
    QCoro::Task<> loadAllClients(bool fromToggle = false);
    // Copies the template of a kind ("dzieło", else the cooperation contract) and opens the copy.
    void openContractFile(const QString &kind);
    void showContractDialog();

    // The screen's state, for tests.
    bool isLoaded() const { return m_loaded; }
    int listVersion() const { return m_listVersion; }
    std::optional<qint64> highlightedClientId() const { return m_highlightedClientId; }
    bool isRouteActive() const { return m_routeActive; }
    bool isInactiveExpanded() const { return m_inactiveExpanded; }
    void setInactiveExpanded(bool expanded);
    ClientListRules::Fades fades() const { return m_fades; }
    QList<ClientTile *> activeTiles() const { return m_activeOrder; }
    QList<ClientTile *> hiddenTiles() const { return m_hiddenOrder; }
    ClientTile *tileOf(qint64 clientId) const;
    ScaffoldMessenger *messenger() const { return m_messenger; }

signals:
    // The lists were built from a load.
    void listBuilt();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildUi();
    void buildContent();
    void placeTiles(const engine::Rows &rows, QHash<qint64, ClientTile *> &tiles, QList<ClientTile *> &order,
                    QVBoxLayout *layout, bool hidden, int activeCount, bool replay);
    ClientTile *makeTile(const engine::Row &row, QWidget *parent);
    QCoro::Task<> updateClient(engine::Row row);
    void setConflictDialogOpen(bool open);
    void updateRouteActive(bool active);
    void watchWindow();
    void watchDialog(QObject *child);
    void refreshRouteActive();
    void handleClientListScroll();
    void placeFadeOverlays();
    void scrollToInactiveSection();
    void showMessage(const QString &message, const QString &title, bool error);

    AppContext &m_context;
    DatabaseHelper &m_database;
    Hooks m_hooks;
    engine::TimerSource &m_timers;

    engine::Rows m_rows;
    bool m_loaded = false;
    int m_listVersion = 0;
    int m_builtVersion = 0;
    std::optional<qint64> m_highlightedClientId;
    bool m_inactiveExpanded = false;
    bool m_routeActive = false;
    bool m_conflictDialogOpen = false;
    bool m_saving = false;
    ClientListRules::Fades m_fades;
    QHash<qint64, bool> m_contracts;

    QStackedLayout *m_stack;
    QLineEdit *m_nameField;
    QPushButton *m_saveButton;
    QScrollArea *m_list;
    QWidget *m_listBody;
    QVBoxLayout *m_activeLayout;
    QWidget *m_inactiveHeader;
    QLabel *m_inactiveArrow;
    QWidget *m_inactiveBody;
    QVBoxLayout *m_hiddenLayout;
    ListFade *m_topFade;
    ListFade *m_bottomFade;
    ScaffoldMessenger *m_messenger;
    QHash<qint64, ClientTile *> m_activeTiles;
    QHash<qint64, ClientTile *> m_hiddenTiles;
    QList<ClientTile *> m_activeOrder;
    QList<ClientTile *> m_hiddenOrder;
    QPointer<QWidget> m_watchedWindow;
    QList<QPointer<QWidget>> m_dialogs;
};

} // namespace quorvel::app
