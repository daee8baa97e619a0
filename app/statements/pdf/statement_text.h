#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>

#include <memory>

class QPainter;

namespace quorvel::app {

// A piece of statement text laid out in a given width: wrapped at word boundaries (each line break starts a new line:
// a line feed, a carriage return, NEL, U+2028, U+2029), cut after `maxLines` lines (0: no limit) and aligned within
// the width. A text cut with an ellipsis keeps what it kept as a name is shown (UnicodeText::shownIsolated), where
// nothing can turn the ellipsis. What the font's face cannot draw of emoji and
// other pictures is left out (PrintableText), never printed as empty boxes. Positions use the fonts' design metrics, so
// what is measured is what the document prints at any resolution.
class StatementText {
public:
    // What shows that a text was cut after its last line: nothing, or an ellipsis ("…") that ends the last line.
    enum class Overflow { Cut, Ellipsis };

    StatementText(const QString &text, const QFont &font, double width, int maxLines, Qt::Alignment alignment,
                  Overflow overflow = Overflow::Cut);
    ~StatementText();

    // `head` + `end` in at most `maxLines` lines; when they do not fit, `head` is cut (with the ellipsis after it) and
    // `end` shows whole: a title keeps its dates however long the name before them is.
    static StatementText withWholeEnd(const QString &head, const QString &end, const QFont &font, double width,
                                      int maxLines, Qt::Alignment alignment);

    StatementText(StatementText &&) noexcept;
    StatementText &operator=(StatementText &&) noexcept;

    double height() const { return m_height; }
    // The width of the widest line.
    double naturalWidth() const { return m_naturalWidth; }
    int lineCount() const;

    // Draws the text with its top-left corner at `topLeft`.
    void draw(QPainter &painter, QPointF topLeft) const;

private:
    // Lays the layout's text out in lines of `width`, at most `maxLines` of them (0: no limit); tells whether the
    // whole text found a place.
    bool layOut(double width, int maxLines);

    std::unique_ptr<QTextLayout> m_layout;
    double m_height = 0.0;
    double m_naturalWidth = 0.0;
};

} // namespace quorvel::app
