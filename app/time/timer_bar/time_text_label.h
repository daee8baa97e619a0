#pragma once

#include <QHash>
#include <QList>
#include <QStaticText>
#include <QWidget>

namespace quorvel::app {

// The running time of the timer bar: one line of plain characters, aligned as asked, in the widget's font and its
// palette's text colour (a style sheet's "color" sets it). It changes every second while the panel is shown, so it
// costs as little as a change can: each character is laid out once for the font and kept, and a new text of the same
// length whose characters keep their places repaints only the characters that changed (one or two digits a tick),
// so Qt repaints and sends to the screen that strip alone, not everything under the whole time.
class TimeTextLabel : public QWidget {
    Q_OBJECT
public:
    explicit TimeTextLabel(QWidget *parent = nullptr);
    explicit TimeTextLabel(const QString &text, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // A character laid out in the widget's font, and how far it moves the pen.
    struct Glyph {
        QStaticText text;
        qreal advance = 0;
    };

    // Where each character of `text` begins in the widget, then where the last one ends.
    QList<qreal> edgesOf(const QString &text) const;
    const Glyph &glyph(QChar c) const;

    QString m_text;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // Emptied when the font changes.
    mutable QHash<QChar, Glyph> m_glyphs;
};

} // namespace quorvel::app
