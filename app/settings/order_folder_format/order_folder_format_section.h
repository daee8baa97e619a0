#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quorvel::app {

class DatabaseHelper;
class OrderFolderFormatSettings;

// The folders section's expandable entry "Order folder name format": a row led by a chevron (right while closed, down
// while open) that shows the format panel below it while expanded. Each expansion builds the panel anew (so it starts
// from the stored rule); collapsing discards it with its unsaved picks.
class OrderFolderFormatSection : public QWidget {
    Q_OBJECT
public:
    explicit OrderFolderFormatSection(DatabaseHelper &database, QWidget *parent = nullptr);

    bool isExpanded() const;
    void setExpanded(bool expanded);
    // The panel while expanded, else null.
    OrderFolderFormatSettings *panel() const;

private:
    void showChevron();

    DatabaseHelper &m_database;
    QPushButton *m_header;
    QLabel *m_chevron;
    QVBoxLayout *m_body;
    QPointer<OrderFolderFormatSettings> m_panel;
};

} // namespace quorvel::app
