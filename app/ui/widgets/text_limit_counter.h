#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace quorvel::app {

class TextLimit;

// The line under a limited text field that tells the user of its limit: the characters typed and the limit at the
// right ("37/50"), and at the left, after an edit was cut to the limit (a paste longer than the room left), that it
// was cut, until the text is shorter than the limit again. It follows the field's TextLimit.
class TextLimitCounter : public QWidget {
    Q_OBJECT
public:
    // `color`: the counter's text; the notice of a cut is drawn in the error colour.
    TextLimitCounter(TextLimit *limit, const QColor &color, QWidget *parent = nullptr);

    QString countText() const;
    // The notice of a cut; empty while none is shown.
    QString cutNotice() const;

private:
    void showLength(int length);
    void showCut();

    QPointer<TextLimit> m_limit;
    QLabel *m_notice;
    QLabel *m_count;
};

} // namespace quorvel::app
