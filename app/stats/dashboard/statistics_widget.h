#pragma once

#include <QWidget>

class QToolButton;
class QVBoxLayout;

namespace quorvel::app {

class AppContext;
class DatabaseHelper;

// The statistics dashboard, one of the main screen's two views. A new instance is a fresh start that loads its
// figures again. For now it holds one tile: the deadline calendar or the deadlines list, as preference
// calendar_view_mode chooses, under a label that switches between the two; and, in the row at its bottom where the
// revenue curve's caption goes, the button that opens the statistics archive.
class StatisticsWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kInset = 5;
    static constexpr int kListTileHeight = 300;
    static constexpr int kArchiveIconSize = 18;

    // What the list tile shows.
    enum ListMode { kCalendarMode = 0, kDeadlinesMode = 1 };

    StatisticsWidget(QString key, AppContext &context, DatabaseHelper &database, QWidget *parent = nullptr);
    const QString &key() const { return m_key; }

    // The mode shown: the stored one (the calendar when none is stored).
    int listMode() const { return m_listMode; }
    // The panel the list tile shows now.
    QWidget *listPanel() const { return m_listPanel; }
    QToolButton *listLabel() const { return m_listLabel; }
    QToolButton *archiveButton() const { return m_archiveButton; }

    // The mode after a click on the label: the calendar and the list take turns.
    static int nextListMode(int mode) { return mode == kDeadlinesMode ? kCalendarMode : kDeadlinesMode; }

private:
    void showListPanel();
    void switchListMode();
    // Shows the statistics archive in a dialog over the main screen.
    void openStatisticsArchive();

    QString m_key;
    AppContext &m_context;
    DatabaseHelper &m_database;
    int m_listMode = kCalendarMode;
    QWidget *m_listTile = nullptr;
    QVBoxLayout *m_listTileLayout = nullptr;
    QToolButton *m_listLabel = nullptr;
    QWidget *m_listPanel = nullptr;
    QToolButton *m_archiveButton = nullptr;
};

} // namespace quorvel::app
