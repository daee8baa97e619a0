#pragma once

#include <QWidget>

namespace quorvel::app {

// One dimension of the format page: "Width: 2480 px", the number underlined, and after it a note when one is given
// (the resolution of pixels that are not counted at the heading's 300 dpi). A click anywhere on the row asks for the
// number to be copied.
class DimensionRow : public QWidget {
    Q_OBJECT
public:
    DimensionRow(const QString &label, int value, const QString &unit, const QString &note = {},
                 QWidget *parent = nullptr);

    int value() const { return m_value; }

signals:
    void copyRequested(const QString &number);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_value;
};

} // namespace quorvel::app
