#pragma once

#include "app/orders/files_panel/order_files_panel_rules.h"

#include <QWidget>

class QTimer;

namespace quorvel::app {

class ElidedTextTips;

// The files panel's breadcrumbs: the crumbs with "/" between them, left-aligned and wrapping, two pixels apart. A
// single tap on a crumb asks for its folder in the file manager, a double tap for the folder in the panel; a single
// tap is told once the time for a second one has passed.
class OrderBreadcrumbBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = 2;

    explicit OrderBreadcrumbBar(QWidget *parent = nullptr);

    void setCrumbs(QList<OrderFilesPanelRules::Crumb> crumbs);
    const QList<OrderFilesPanelRules::Crumb> &crumbs() const { return m_crumbs; }
    // Where crumb `index` is drawn.
    QRect crumbRect(int index) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    void crumbTapped(const QString &folder);
    void crumbDoubleTapped(const QString &folder);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Piece {
        QRect rect;
        int crumb = -1; // -1: a separator
    };
    QList<Piece> layoutFor(int width) const;
    std::optional<int> crumbAt(const QPoint &point) const;

    QList<OrderFilesPanelRules::Crumb> m_crumbs;
    QList<Piece> m_pieces;
    QTimer *m_singleTap;
    int m_pendingCrumb = -1;
    // The crumbs' names as drawn last, and the whole of each cut one over its place.
    ElidedTextTips *m_tips;
    // The release that ends a double tap is no single tap.
    bool m_swallowRelease = false;
};

} // namespace quorvel::app
