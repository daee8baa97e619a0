#pragma once

#include "app/tools/text_cleaner/text_span.h"

#include <QChar>
#include <QList>
#include <QString>

#include <deque>

namespace quorvel::app::typography_rules {

// Where a word kept as typed stands while the rules run: a character of the private use area, which no rule takes out,
// adds or moves, so the words go back in the order they were set aside. One character and no digits: a text of short
// paths sets aside a word every few characters, and the rules then read no longer a text than the one typed. Each list
// of words set aside in one pass has a mark of its own, as each list goes back by the order of its marks: the paths
// and addresses led by a scheme, the placeholders' spellings the user typed, and the rests of addresses after their
// endings (set aside in a later pass, among the others).
inline constexpr QChar kTypedWordMark(0xE000);
inline constexpr QChar kTypedPlaceholderMark(0xE001);
inline constexpr QChar kAddressRestMark(0xE002);

// The words of one pass kept as typed, each set aside as the list's mark while the rules run and put back last, both
// in one pass. A text that holds the mark itself sets nothing aside.
class TypedWords {
public:
    TypedWords(const QString &text, QChar mark) : m_mark(mark), m_enabled(!text.contains(mark)) {}
    bool enabled() const { return m_enabled; }
    // Appends the mark of the word at `word` of `text` to `out`; `text` must stay as it is until the finding ends (it
    // is kept, shared, for the putting back).
    void setAside(const QString &text, const TextSpan &word, QString &out)
    {
        if (m_sources.isEmpty() || m_sources.last().constData() != text.constData())
            m_sources.append(text);
        out += m_mark;
        m_words.push_back({m_sources.size() - 1, word});
    }
    // Every word put back in its mark's place.
    void putBack(QString &text);

private:
    struct Word {
        qsizetype source;
        TextSpan span;
    };
    QChar m_mark;
    bool m_enabled;
    // The texts the words were found in, each shared while the rules run.
    QList<QString> m_sources;
    // A list that grows by blocks and never moves what it holds: a text of short paths sets aside a word every few
    // characters, and a list grown by copying would write (and ask the system for) the pages of its words again at
    // each growth.
    std::deque<Word> m_words;
};

} // namespace quorvel::app::typography_rules
