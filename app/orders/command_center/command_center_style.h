#pragma once

#include "app/ui/theme/app_metrics.h"

#include <QRectF>
#include <QString>
#include <QWidget>

class QLabel;
class QPainter;

namespace quorvel::app {

// The look that the command center's two panes and the cards inside them share: a translucent dark fill inside a
// thin grey rim with corners rounded by 8 px, and the pane headers in small grey type.
class CommandCenterStyle {
public:
    static constexpr int kRadius = AppMetrics::kMediumRadius;
    static constexpr int kBorderWidth = 1;
    // Between a pane's rim and its content, and between the cards of a pane.
    static constexpr int kPanePadding = 12;
    static constexpr int kCardSpacing = 8;

    // Draws the look over the whole rect (a widget's rect()), rim inside it.
    static void paintPane(QPainter &painter, const QRectF &rect);
    // The same look as a style sheet rule for the widgets the selector names ("QFrame#openOrdersPane"); a plain
    // QWidget draws it only with Qt::WA_StyledBackground set.
    static QString paneStyleSheet(const QString &selector);
    // A slim vertical scroll bar, a grey handle on nothing, for the scroll areas the selector names
    // ("QScrollArea#quickNotesScroll").
    static QString scrollBarStyleSheet(const QString &scrollArea);
    // A pane's header line.
    static QLabel *createHeader(const QString &text, QWidget *parent);
};

// A pane in that look: the command center's panes and the statistics dashboard's tile.
class CommandCenterPane : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace quorvel::app
