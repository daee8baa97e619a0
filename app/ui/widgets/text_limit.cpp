#include "app/ui/widgets/text_limit.h"

#include "app/core/unicode_text.h"

#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QValidator>

#include <algorithm>

namespace quorvel::app {

namespace {

// The positions between the characters the user sees, from 0 to the text's size.
QList<qsizetype> boundaries(const QString &text)
{
    return UnicodeText::graphemeBoundaries(text);
}

} // namespace

// A line edit's limit is its validator, so an edit is trimmed before the field and anyone listening sees it.
class TextLimit::LineLimit : public QValidator {
public:
    LineLimit(TextLimit *limit, QLineEdit *field) : QValidator(field), m_limit(limit), m_field(field) {}

    State validate(QString &input, int &position) const override
    {
        // setText starts the field's undo history anew, so an unmodified field holds the program's text (or what
        // undo brought back of it): never cut.
        if (!m_field->isModified())
            return Acceptable;
        const Edit edit = kept(m_limit->m_text, input, m_limit->m_limit);
        if (edit.text != input) {
            const int leftOut = length(input) - length(edit.text);
            input = edit.text;
            position = edit.cursor;
            emit m_limit->cut(leftOut);
        }
        return Acceptable;
    }

private:
    TextLimit *m_limit;
    QLineEdit *m_field;
};

TextLimit::TextLimit(int limit, const QString &text, QObject *parent) : QObject(parent), m_limit(limit), m_text(text) {}

TextLimit *TextLimit::attach(QLineEdit *field, int limit)
{
    auto *textLimit = new TextLimit(limit, field->text(), field);
    field->setValidator(new LineLimit(textLimit, field));
    connect(field, &QLineEdit::textChanged, textLimit, [textLimit, field] { textLimit->takeText(field->text()); });
    return textLimit;
}

TextLimit *TextLimit::attach(QPlainTextEdit *field, int limit)
{
    auto *textLimit = new TextLimit(limit, field->toPlainText(), field);
    connect(field, &QPlainTextEdit::textChanged, textLimit, [textLimit, field] {
        const QString text = field->toPlainText();
        if (text == textLimit->m_text)
            return;
        // The program's setPlainText and clear replace the text with the undo history off; the user's edits are
        // recorded in it. Only these are limited.
        if (field->document()->isUndoRedoEnabled()) {
            const Edit edit = kept(textLimit->m_text, text, textLimit->m_limit);
            if (edit.text != text) {
                const int leftOut = length(text) - length(edit.text);
                textLimit->takeText(edit.text);
                field->setPlainText(edit.text);
                QTextCursor cursor = field->textCursor();
                cursor.setPosition(std::clamp(edit.cursor, 0, int(edit.text.size())));
                field->setTextCursor(cursor);
                emit textLimit->cut(leftOut);
                return;
            }
        }
        textLimit->takeText(text);
    });
    return textLimit;
}

QString TextLimit::chosen(const QString &text)
{
    const int leftOut = length(text) - m_limit;
    if (leftOut <= 0)
        return text;
    emit cut(leftOut);
    return left(text, m_limit);
}

void TextLimit::takeText(const QString &text)
{
    const bool changed = text != m_text;
    m_text = text;
    if (changed)
        emit lengthChanged(length(text));
}

int TextLimit::length(const QString &text)
{
    return int(boundaries(text).size()) - 1;
}

QString TextLimit::left(const QString &text, int count)
{
    const QList<qsizetype> marks = boundaries(text);
    return text.left(marks.at(std::clamp(count, 0, int(marks.size()) - 1)));
}

TextLimit::Edit TextLimit::kept(const QString &before, const QString &after, int limit)
{
    const int allowed = std::max(limit, length(before));
    if (length(after) <= allowed)
        return {after, -1};

    // The changed stretch: what lies between the parts the edit left alone, in whole characters. The start goes
    // back to a character's start first, so an emoji inserted before its twin (both begin with the same surrogate)
    // leaves the twin in the unchanged part.
    const QList<qsizetype> marks = boundaries(after);
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before.at(prefix) == after.at(prefix))
        ++prefix;
    const qsizetype start = *std::prev(std::upper_bound(marks.cbegin(), marks.cend(), prefix));
    qsizetype suffix = 0;
    while (suffix < shorter - start && before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    const qsizetype end = *std::lower_bound(marks.cbegin(), marks.cend(), after.size() - suffix);
    const QString head = after.left(start);
    const QString inserted = after.mid(start, end - start);
    const QString tail = after.mid(end);

    // The longest run of whole inserted characters that fits; the whole of it does not.
    const QList<qsizetype> cuts = boundaries(inserted);
    const auto fits = [&](qsizetype cut) { return length(head + inserted.left(cut) + tail) <= allowed; };
    qsizetype fitting = 0;
    qsizetype failing = cuts.size() - 1;
    while (failing - fitting > 1) {
        const qsizetype middle = (fitting + failing) / 2;
        (fits(cuts.at(middle)) ? fitting : failing) = middle;
    }
    if (fitting == 0)
        return {before, int(start)};
    return {head + inserted.left(cuts.at(fitting)) + tail, int(start + cuts.at(fitting))};
}

} // namespace quorvel::app
