#include "app/tools/text_cleaner/typed_words.h"

#include "app/tools/text_cleaner/rewriting.h"

namespace quorvel::app::typography_rules {

void TypedWords::putBack(QString &text)
{
    if (m_words.empty())
        return;
    const QStringView whole(text);
    QString &out = rewriteBufferFor(text.size());
    qsizetype last = 0;
    auto word = m_words.cbegin();
    for (qsizetype at = whole.indexOf(m_mark); at >= 0 && word != m_words.cend(); at = whole.indexOf(m_mark, last)) {
        out += whole.sliced(last, at - last);
        out += word->span.in(m_sources.at(word->source));
        ++word;
        last = at + 1;
    }
    Q_ASSERT(word == m_words.cend());
    out += whole.sliced(last);
    text.swap(out);
    m_sources.clear();
}

} // namespace quorvel::app::typography_rules
