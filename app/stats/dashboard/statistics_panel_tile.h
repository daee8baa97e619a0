#pragma once

#include "app/orders/command_center/command_center_style.h"

#include <QPointer>

class QLabel;
class QVBoxLayout;

namespace quorvel::app {

class AppContext;
class DatabaseHelper;
class DotsIndicator;
class StatisticsWidgetState;

// The statistics panel's tile of four views that the user steps through with its label or its dots: the deadline
// calendar, the deadline list, the orders sent after their deadline in a period, and the orders not yet in any
// statement, from which the orders screen opens on them.
class StatisticsPanelTile : public CommandCenterPane {
    Q_OBJECT
public:
    StatisticsPanelTile(StatisticsWidgetState &state, AppContext &context, DatabaseHelper &database,
                        QWidget *parent = nullptr);

    QLabel *label() const { return m_label; }
    DotsIndicator *dots() const { return m_dots; }
    // The view of the mode shown.
    QWidget *view() const { return m_view; }
    int shownMode() const { return m_shownMode; }
    // The figure of the late or unsettled view and the text under it (a tap target).
    QLabel *footer() const { return m_footer; }

    // Shows the view of the state's mode (a new one only when the mode changed) with the last figures.
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildView(int mode);
    // The late or unsettled count of the last load, and the late orders' period.
    void showCount(bool late);

    StatisticsWidgetState &m_state;
    AppContext &m_context;
    DatabaseHelper &m_database;
    QVBoxLayout *m_column;
    QLabel *m_label;
    DotsIndicator *m_dots;
    QPointer<QWidget> m_view;
    QPointer<QLabel> m_footer;
    int m_shownMode = -1;
};

} // namespace quorvel::app
