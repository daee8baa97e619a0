#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace quorvel::app {

// A bar of the colour sampler's card: a label ("RGB:"), the value in the free width and a copy button, whose tool
// tip says "Kopiuj" and the label in every language.
class ColorValueRow : public QWidget {
    Q_OBJECT
public:
    ColorValueRow(const QString &label, const QString &objectName, QWidget *parent = nullptr);

    void setValue(const QString &value);
    QString value() const;
    QToolButton *copyButton() const { return m_copy; }

signals:
    void copyRequested();

private:
    QLabel *m_value;
    QToolButton *m_copy;
};

} // namespace quorvel::app
