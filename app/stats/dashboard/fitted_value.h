#pragma once

#include <QWidget>

namespace quorvel::app {

class ElidedTextTips;

// A figure on one line in white bold text that shrinks to fit its width, from its largest size down to no less
// than its smallest, beyond which it is cut with "…" and shown whole as the tool tip. The figure may be a name from
// outside (a client's): it is drawn isolated as every name (ElidedTextTips).
class FittedValue : public QWidget {
    Q_OBJECT
public:
    FittedValue(const QString &text, int largestPixels, int smallestPixels, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    // The size the text is drawn at in the current width.
    int fittedPixels() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    int m_largest;
    int m_smallest;
    ElidedTextTips *m_tips;
};

} // namespace quorvel::app
