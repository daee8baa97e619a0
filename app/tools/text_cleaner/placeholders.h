#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <deque>

namespace quorvel::app::typography_rules {

// The placeholders that keep dates and web addresses out of the other rules' way, and what each stands for. A
// placeholder is "<", its kind, its number and ">" ("<DATE3>", "<URL0>"); its number is its place in the list, shared
// by the kinds of one list. The values are kept one after the other in one text, so setting a place aside costs no
// allocation of its own.
class Placeholders {
public:
    // The kinds of this list's placeholders, none the beginning of another followed by a digit. The values are pieces
    // of a text of `textLength`: the first add() sets aside room for as much (the system gives only the pages the
    // values fill), so that a text of many short dates or addresses does not copy its values each time they outgrow it.
    Placeholders(QStringList kinds, qsizetype textLength);

    // Appends a new placeholder of the kind at `kind` (its index in the kinds) to `out`; its value is then appended
    // to the text that value() returns, until the next add() or putBack().
    void add(int kind, QString &out);
    QString &value() { return m_values; }

    // Every placeholder of this list in `text` put back, where
    //   <(?:kind|...)\d+>
    // finds it, each search going on where its last match ended: one whose number is no place of the list, or whose
    // kind or spelling is not that of the placeholder at its place ("<URL05>"), stays as it is. One pass, as no value
    // holds a placeholder.
    void putBack(QString &text) const;

    // The length of the placeholder of these kinds, of any number, that the text spells itself at `at` (a "<"), as
    // "<URL0>" typed by the user; 0 when none. Such a spelling must be kept out of the way before any placeholder is
    // set aside: putting them back would take its place.
    qsizetype spellingAt(QStringView text, qsizetype at) const;

private:
    struct Entry {
        int kind;
        qsizetype valueStart;
    };
    // The length of the placeholder at `at` of `text` (at a "<"), and its place in the list; 0 when none is there.
    qsizetype placeholderAt(QStringView text, qsizetype at, qsizetype &place) const;
    QStringView valueOf(qsizetype place) const;

    QStringList m_kinds;
    qsizetype m_textLength;
    // A list that grows by blocks and never moves what it holds (as TypedWords keeps its words): a text of short
    // addresses sets one aside every few characters.
    std::deque<Entry> m_entries;
    QString m_values;
};

} // namespace quorvel::app::typography_rules
