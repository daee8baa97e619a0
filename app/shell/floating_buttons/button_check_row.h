#pragma once

#include <QAbstractButton>

namespace quorvel::app {

// A row of the "Manage Buttons" dialog: a dark tile with rounded corners holding the button's label (white, 14 px)
// and a check box in the primary colour with a white tick. The whole row toggles it.
class ButtonCheckRow : public QAbstractButton {
    Q_OBJECT
public:
    ButtonCheckRow(int id, const QString &label, QWidget *parent = nullptr);

    int id() const { return m_id; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_id;
};

} // namespace quorvel::app
