#pragma once

#include "app/ui/widgets/elided_text_tips.h"
#include "app/ui/widgets/plain_label.h"

#include <QFont>
#include <QHash>
#include <QStringList>

namespace quorvel::app {

// A wrapping label of plain text that shows at most a given number of lines: when the text goes on, the last line it
// shows ends in an ellipsis ("…") instead of being cut off without a sign, and the whole text shows as its tool tip.
// Words wrap as in any label; a word longer than a line breaks where the line ends. text() stays the whole text;
// shownText() is what the label draws, each line isolated as a name on a screen (ElidedTextTips::fitLines). It asks
// for no more width than a few letters and the "…", so a long word never widens what it is in. A text is laid out
// once per width, and only as far as the lines it shows: a 10 kB text costs a three-line label no more than a short
// one.
class ClampedLabel : public PlainLabel {
    Q_OBJECT
public:
    explicit ClampedLabel(int maximumLines, QWidget *parent = nullptr);

    int maximumLines() const { return m_maximumLines; }
    // The lines drawn for a text area this wide, without the spaces where they wrap.
    QStringList shownLines(int textWidth) const;
    // The lines drawn now, joined by '\n'.
    QString shownText() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The lines for a text area this wide, laid out once for the text, the font and the width.
    const ElidedTextTips::Lines &fitted(int textWidth) const;
    QRect textArea() const;
    int textWidthFor(int width) const;
    int heightOfLines(int lines) const;

    int m_maximumLines;
    ElidedTextTips *m_tips;
    // The lines of the text in the font, per width: a layout pass asks for a few widths in turn (the hint's, the
    // least one's, the row's), and each is laid out once.
    struct Fitted {
        QString text;
        QFont font;
        QHash<int, ElidedTextTips::Lines> byWidth;
    };
    mutable Fitted m_fitted;
};

} // namespace quorvel::app
