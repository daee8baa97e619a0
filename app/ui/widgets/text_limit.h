#pragma once

#include <QObject>
#include <QString>

class QLineEdit;
class QPlainTextEdit;

namespace quorvel::app {

// The length limit of a text field, counted in the characters the user sees (grapheme clusters: an emoji, a letter
// with its combining marks, a flag are one each), never splitting one. It limits what the user types: an edit that
// would make the text longer than the limit keeps as much of what it inserts as fits, in whole characters, or is
// refused. It never cuts text: a text the program puts in the field (a stored description longer than today's
// limit) is shown whole and may shrink by editing, never grow.
class TextLimit : public QObject {
    Q_OBJECT
public:
    // What a field keeps of an edit: its text and where the cursor goes (-1: where the edit left it).
    struct Edit {
        QString text;
        int cursor = -1;
    };

    // Limits the field's typing to `limit` characters; the limit becomes a child of the field and its validator.
    // Attach it instead of QLineEdit::setMaxLength, which counts UTF-16 units and cuts text the program sets.
    static TextLimit *attach(QLineEdit *field, int limit);
    // The same for a plain text editor (a line break counts as one character). Its edits are told from the
    // program's setPlainText by the undo history, which must stay on.
    static TextLimit *attach(QPlainTextEdit *field, int limit);

    int limit() const { return m_limit; }
    // The number of characters the user sees in the field now.
    int currentLength() const { return length(m_text); }
    // A text the user chose to put in the field whole (a picked suggestion), as the field takes it: its first
    // `limit` characters, a cut told (cut) as a paste longer than the limit tells it. The caller sets what it answers.
    QString chosen(const QString &text);

    // The number of characters the user sees in `text`.
    static int length(const QString &text);
    // The first `count` whole characters of `text`.
    static QString left(const QString &text, int count);
    // What a field limited to `limit` characters keeps when an edit turns `before` into `after`: `after` when it is
    // within the limit or no longer than `before`; else `after` with only the longest run of whole characters of
    // the inserted text that fits, the cursor behind it; `before` when none fits.
    static Edit kept(const QString &before, const QString &after, int limit);

signals:
    // The field's text changed to `length` characters.
    void lengthChanged(int length);
    // An edit of the user was cut to the limit: `leftOut` characters of what it inserted were not taken (a paste
    // longer than the room left, or a key typed at the limit).
    void cut(int leftOut);

private:
    class LineLimit;

    void takeText(const QString &text);

    TextLimit(int limit, const QString &text, QObject *parent);

    int m_limit;
    // The text as it stood before the latest change.
    QString m_text;
};

} // namespace quorvel::app
