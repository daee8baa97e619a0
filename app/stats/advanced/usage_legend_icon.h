#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

namespace quorvel::app {

// An application's mark in the app-usage list: its icon (16 × 16, rounded corners) once it has one, until then an
// 8-pixel dot in the row's colour.
class UsageLegendIcon : public QWidget {
public:
    UsageLegendIcon(const QByteArray &icon, const QColor &color, QWidget *parent = nullptr);

    // The application's icon as PNG bytes; empty bytes leave the dot.
    void setIcon(const QByteArray &icon);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_icon;
    QColor m_color;
};

} // namespace quorvel::app
