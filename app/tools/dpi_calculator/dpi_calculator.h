#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel::app {

// The DPI calculator: the print's width and height in centimetres, and the resolution its file should have
// (dpi_calculator_rules). Nothing is computed while typing, only by the button.
class DpiCalculator : public QWidget {
    Q_OBJECT
public:
    explicit DpiCalculator(QWidget *parent = nullptr);

    QString resultText() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void calculateAndDisplayDpi();

    QLineEdit *m_width = nullptr;
    QLineEdit *m_height = nullptr;
    QPushButton *m_calculate = nullptr;
    QLabel *m_result = nullptr;
};

} // namespace quorvel::app
