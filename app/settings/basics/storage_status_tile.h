#pragma once

#include "app/data/storage/storage_health_result.h"

#include <QWidget>

#include <optional>

class QLabel;
class QToolButton;

namespace quorvel::app {

class LoadingRing;
class StorageStateIcon;

// The Basics card's tile that tells whether the orders folder can be written: the state with its symbol and colour,
// what a problem means, the selected path, and a button that probes again. Green while fine; empty (no space taken)
// until the first result.
class StorageStatusTile : public QWidget {
    Q_OBJECT
public:
    explicit StorageStatusTile(QWidget *parent = nullptr);

    // What to show: the last result (none: the tile is empty), whether a refresh runs (the button is disabled and
    // turns), the path line's value, and whether that folder exists (false: the tile says it does not, whatever the
    // probe found; none: not known).
    void showStatus(const std::optional<StorageHealthResult> &result, bool refreshRunning, const QString &selectedPath,
                    std::optional<bool> folderExists = std::nullopt);

    QString statusText() const;
    QString pathText() const;
    QToolButton *refreshButton() const { return m_refresh; }

signals:
    void refreshPressed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StorageStateIcon *m_icon;
    QLabel *m_status;
    QLabel *m_description;
    QLabel *m_path;
    QToolButton *m_refresh;
    LoadingRing *m_ring;
    QWidget *m_card;
    bool m_ok = false;
    QColor m_color;
};

} // namespace quorvel::app
