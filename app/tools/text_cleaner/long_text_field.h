#pragma once

#include <QPlainTextEdit>
#include <QString>

#include <utility>

namespace quorvel::app {

// A plain text field that lays out no more than its layout can afford (shownLengthOf). Qt lays out a paragraph whole,
// and breaking a long run without a break chance into lines costs the square of the run's length (a megabyte of "1."
// takes a minute, 16 kB of "www." a tenth of a second), so a longer or costlier text is kept whole beside the field,
// which shows its beginning. The field's text is always the whole text: what it
// was given, pasted or dropped, with the user's edits of the shown part applied. An edit that takes away everything
// shown takes away the hidden rest too, and a copy or drag of everything shown gives the whole text.
class LongTextField : public QPlainTextEdit {
    Q_OBJECT
public:
    // Long enough for a few pages of prose; short enough that the worst text lays out within a few tens of ms.
    static constexpr qsizetype kShownLength = 16 * 1024;
    // A run of characters without blanks costs its length once per this many of its characters again, on top of its
    // length: Qt reads the rest of the run for each line it breaks it into.
    static constexpr qsizetype kRunCostStep = 64;

    // A line break costs as many characters: each line is a paragraph of its own, laid out apart.
    static constexpr qsizetype kLineBreakCost = 8;

    // How much of `text`'s beginning the field shows: at most kShownLength characters, and fewer when they cost more
    // than that to lay out (a character at place r of a run without blanks costs 1 + r / kRunCostStep, a line break
    // kLineBreakCost). A character outside the basic plane is shown whole or not at all.
    static qsizetype shownLengthOf(QStringView text);

    explicit LongTextField(QWidget *parent = nullptr);

    // The whole text, as the field's plain text gives it (line and paragraph separators as line feeds, no-break
    // spaces as spaces), had it held all of it.
    QString text() const;
    // Shows `text`'s beginning, or all of it when it is short; no-break spaces stay as they are on screen.
    void setText(const QString &text);
    // Whether part of the text is not shown.
    bool isCut() const { return m_cut; }
    // The number of characters shown, and of the whole text.
    qsizetype shownLength() const;
    qsizetype wholeLength() const;

    // `text` as a field's plain text gives it back once it was put in: a carriage return with its line feed, a lone
    // carriage return and the line and paragraph separators become a line feed, a no-break space a space.
    static QString asFieldText(const QString &text);

signals:
    // The text became cut or whole, or the length of a cut text changed.
    void cutChanged();

protected:
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    void applyEdit(int from, int removed, int added);
    // Where the range [from, end) of the `shown` characters on screen lies in the whole text, while it is cut.
    std::pair<qsizetype, qsizetype> wholeRange(int from, int end, int shown) const;
    void show(QString text);

    // The whole text while it is cut, as text() gives it: one character for each of the field's, so that positions
    // in the shown part are positions in it; empty while the field holds everything.
    QString m_whole;
    bool m_cut = false;
    // The number of characters shown before the latest edit.
    int m_shown = 0;
    bool m_showing = false;
};

} // namespace quorvel::app
