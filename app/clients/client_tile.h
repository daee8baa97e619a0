#pragma once

#include "app/clients/client_docs_drop.h"
#include "engine/db/row.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class QGraphicsOpacityEffect;

namespace quorvel::engine {
class TimerSource;
}

namespace quorvel::app {

class AppContext;
class ClientRatingLine;
class ClientVisibilityToggle;
class ContractCheckbox;
class DatabaseHelper;
class ToggleSwitch;

// One client in the lists of the clients page: a collapsible entry headed by the client's name, with a switch that
// hides or shows the client. Expanded it edits the company data (full name, address, VAT number, notes), holds the
// contract mark, the average rating and "Save Changes". Its frame tells whether the client has a contract. While its
// page's route is the current one and the page's drop zone is on top, files dropped on it go into the client's
// "_Docs" folder.
class ClientTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 8;
    static constexpr int kCollapseMs = 400;
    // The tint over a tile while files are dragged over it: the primary colour at alpha 36.
    static constexpr int kHoverAlpha = 36;

    // What the tile asks of its page.
    struct Callbacks {
        // Reads the client list again without replaying the entry animation.
        std::function<QCoro::Task<>()> reloadFromToggle;
        // Writes the tile's row back.
        std::function<QCoro::Task<>(engine::Row)> save;
        std::function<void()> showContractDialog;
        std::function<void(bool open)> setConflictDialogOpen;
        // Opens an address in the browser; false when it could not.
        std::function<bool(const QUrl &)> openUrl;
        // A plain message at the bottom of the page.
        std::function<void(const QString &)> showPlainMessage;
        // Leaves the clients page for the main screen.
        std::function<void()> closePage;
    };

    // How the latest build of the list shows the tile.
    struct Looks {
        bool polish = false;
        bool contract = true;
        bool routeActive = false;
        bool highlighted = false;
    };

    ClientTile(AppContext &context, DatabaseHelper &database, engine::TimerSource &timers, const engine::Row &row,
               Callbacks callbacks, QWidget *parent = nullptr);
    ~ClientTile() override;

    // A new build of the list: the looks follow; the row copy and the four fields take the stored row when it
    // changed since the last build (edits not yet saved stay otherwise); the switch, the expanded state (unless the
    // highlight changed) and the drop flags stay.
    void rebuild(const engine::Row &row, const Looks &looks);
    // Whether the page is the current one: the tile takes drops only then. A hover ends when it becomes false.
    void setRouteActive(bool active);

    qint64 clientId() const { return m_clientId; }
    engine::Row row() const { return m_row; }
    const Looks &looks() const { return m_looks; }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    bool isHovered() const { return m_hovered; }
    bool isProcessing() const { return m_processing; }
    ClientVisibilityToggle &visibility() const { return *m_visibility; }

    // The steps behind the tile's controls, for the screen's tests.
    QCoro::Task<> saveChanges();
    QCoro::Task<> openCompanyDirectory(QString phrase);
    QCoro::Task<> handleClientDrop(DroppedItems items);
    // The tile's side of a drop: its dialogs and notices, while it is shown.
    ClientDocsDrop::Hooks dropHooks();

signals:
    void expandedChanged(bool expanded);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildUi();
    void fillFields();
    void applyLooks();
    void updateLinkButtons();
    void growNotes();
    void setHovered(bool hovered);
    void fadeOut();
    bool acceptsDrops() const;
    void showError(const QString &message);
    QCoro::Task<> runDrop(DroppedItems items);

    AppContext &m_context;
    DatabaseHelper &m_database;
    Callbacks m_callbacks;
    qint64 m_clientId;
    engine::Row m_row;
    engine::Row m_stored;
    Looks m_looks;
    bool m_expanded = false;
    bool m_hovered = false;
    bool m_processing = false;

    ClientVisibilityToggle *m_visibility;
    QWidget *m_card;
    QWidget *m_header;
    QLabel *m_name;
    ToggleSwitch *m_switch;
    QWidget *m_body;
    QLineEdit *m_fullName;
    QLineEdit *m_address;
    QLineEdit *m_nip;
    QPlainTextEdit *m_notes;
    QAction *m_fullNameLink;
    QAction *m_nipLink;
    ContractCheckbox *m_contract;
    ClientRatingLine *m_rating;
    QWidget *m_warning;
    QPushButton *m_saveButton;
    QWidget *m_hoverTint;
    QGraphicsOpacityEffect *m_fade = nullptr;
};

} // namespace quorvel::app
