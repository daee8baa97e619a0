#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QPropertyAnimation;

namespace quorvel::engine {

// A row that slides sideways to show actions under it: dragging the content right shows the start pane, dragging it
// left the end pane. A release past half a pane's width opens it, otherwise the row closes again; a tap on an action
// closes the row and runs the action. While sliding is off the row stays closed and ignores drags.
class SwipeActions : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int offset READ offset WRITE setOffset)
public:
    struct Action {
        QString name; // object name of its button
        QIcon icon;
        QColor background;
        QString toolTip;
        std::function<void()> run;
    };
    static constexpr int kDragThreshold = 8;
    static constexpr int kSnapMs = 180;

    // content is the row itself; the panes take startShare and endShare of the row's width.
    SwipeActions(QWidget *content, QWidget *parent = nullptr);

    void setStartActions(QList<Action> actions, double share);
    void setEndActions(QList<Action> actions, double share);
    void setSlidingEnabled(bool enabled);
    bool isSlidingEnabled() const { return m_sliding; }

    // Positive: the start pane shows; negative: the end pane.
    int offset() const { return m_offset; }
    void setOffset(int offset);
    void openStart();
    void openEnd();
    void close();
    bool isOpen() const { return m_offset != 0; }
    QWidget *content() const { return m_content; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

signals:
    void opened();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildPane(QWidget *&pane, const QList<Action> &actions);
    // Shows a hidden pane, its buttons given their look first.
    void showPane(QWidget *pane, const QList<Action> &actions);
    void layoutChildren();
    void animateTo(int offset);
    int startWidth() const;
    int endWidth() const;

    QWidget *m_content;
    QWidget *m_startPane = nullptr;
    QWidget *m_endPane = nullptr;
    QList<Action> m_startActions;
    QList<Action> m_endActions;
    double m_startShare = 0;
    double m_endShare = 0;
    bool m_sliding = true;
    int m_offset = 0;
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressAt;
    int m_offsetAtPress = 0;
    QPointer<QPropertyAnimation> m_snap;
};

} // namespace quorvel::engine
