#include "app/tools/text_cleaner/web_address_finder.h"

#include "app/tools/text_cleaner/character_classes.h"

#include <QVarLengthArray>

#include <utility>

namespace quorvel::app::typography_rules {

namespace {

// Where a blank may be crossed: just after or just before one of these.
bool isAddressJoint(QChar c)
{
    return c.unicode() == ':' || c.unicode() == '/' || c.unicode() == '.';
}

bool isAsciiLetterOrDigit(char16_t u)
{
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

// What the address keeps of a character, with the Polish letters transliterated; 0 for a character it drops.
char16_t keptInAddress(char16_t u)
{
    static constexpr char16_t kPolish[] = u"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ";
    static constexpr char16_t kPlain[] = u"acelnoszzACELNOSZZ";
    if (u >= 0x80) {
        for (size_t i = 0; kPolish[i] != 0; ++i) {
            if (kPolish[i] == u)
                return kPlain[i];
        }
        return 0;
    }
    return isAsciiLetterOrDigit(u) || u == '.' || u == '/' || u == ':' || u == '-' ? u : 0;
}

} // namespace

void appendNormalisedAddress(QString &out, QStringView address)
{
    using Characters = QVarLengthArray<char16_t, 128>;
    // The characters kept, a run of dots as one: the white space is among those dropped.
    Characters kept;
    for (const QChar c : address) {
        const char16_t u = keptInAddress(c.unicode());
        if (u != 0 && !(u == '.' && !kept.isEmpty() && kept.back() == '.'))
            kept.append(u);
    }
    const auto view = [](const Characters &characters) { return QStringView(characters.data(), characters.size()); };
    // A scheme typed without its "://".
    if (view(kept).startsWith(u"http") && !view(kept).contains(u"://")) {
        const qsizetype schemeEnd = kept.size() > 4 && kept[4] == u's' ? 5 : 4;
        Characters joined;
        joined.append(kept.constData(), schemeEnd);
        joined.append(u"://", 3);
        joined.append(kept.constData() + schemeEnd, kept.size() - schemeEnd);
        kept = std::move(joined);
    }
    // The first run of marks right after a "://".
    for (qsizetype at = 3; at < kept.size(); ++at) {
        if (isAsciiLetterOrDigit(kept[at]) || view(kept).sliced(at - 3, 3) != u"://")
            continue;
        qsizetype end = at;
        while (end < kept.size() && !isAsciiLetterOrDigit(kept[end]))
            ++end;
        kept.erase(kept.begin() + at, kept.begin() + end);
        break;
    }
    // Runs of slashes.
    for (qsizetype at = 0; at < kept.size();) {
        if (kept[at] != u'/') {
            out += QChar(kept[at++]);
            continue;
        }
        qsizetype end = at;
        while (end < kept.size() && kept[end] == u'/')
            ++end;
        out += end - at >= 3 ? QStringView(u"//") : view(kept).sliced(at, end - at);
        at = end;
    }
}

WebAddressFinder::WebAddressFinder(const QString &text, const QStringList &endings, bool keepBreaks)
    : m_text(text), m_endings(endings), m_keepBreaks(keepBreaks)
{
    for (const QString &ending : endings)
        m_endingLetters |= 1u << (ending.front().unicode() - 'a');
}

bool WebAddressFinder::isBoundary(qsizetype at) const
{
    const bool wordBefore = at > 0 && at <= m_text.size() && isWordCharacter(m_text[at - 1]);
    const bool wordAfter = at < m_text.size() && isWordCharacter(m_text[at]);
    return wordBefore != wordAfter;
}

bool WebAddressFinder::startsWithCaseless(qsizetype at, QStringView word) const
{
    if (at + word.size() > m_text.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t u = m_text[at + i].unicode();
        const char16_t lower = u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u;
        if (lower != word[i].unicode())
            return false;
    }
    return true;
}

qsizetype WebAddressFinder::bodyStart(qsizetype at) const
{
    // Most characters start neither word: a letter's lower case is its code with the 0x20 bit set.
    const char16_t first = m_text[at].unicode() | 0x20;
    if (first != u'h' && first != u'w')
        return -1;
    if (startsWithCaseless(at, u"http")) {
        // "https" first; "http" alone then needs the boundary right after its "p", which an "s" there never gives.
        if (startsWithCaseless(at + 4, u"s") && isBoundary(at + 5))
            return at + 5;
        return isBoundary(at + 4) ? at + 4 : -1;
    }
    if (startsWithCaseless(at, u"www"))
        return isBoundary(at + 3) ? at + 3 : -1;
    return -1;
}

qsizetype WebAddressFinder::endingEnd(qsizetype at) const
{
    const char16_t first = m_text[at].unicode() | 0x20;
    if (first < u'a' || first > u'z' || !(m_endingLetters & (1u << (first - u'a'))) || !isBoundary(at))
        return -1;
    for (const QString &ending : m_endings) {
        if (!startsWithCaseless(at, ending))
            continue;
        const qsizetype end = at + ending.size();
        // ".xxx", then ".xx", then nothing, each only if a word boundary follows.
        if (end < m_text.size() && m_text[end] == u'.') {
            qsizetype letters = 0;
            while (letters < 3 && end + 1 + letters < m_text.size() && isAsciiLetter(m_text[end + 1 + letters]))
                ++letters;
            for (qsizetype count = letters; count >= 2; --count) {
                if (isBoundary(end + 1 + count))
                    return end + 1 + count;
            }
        }
        if (isBoundary(end))
            return end;
    }
    return -1;
}

std::optional<TextSpan> WebAddressFinder::next(qsizetype from)
{
    for (qsizetype start = from; start < m_text.size(); ++start) {
        const qsizetype body = bodyStart(start);
        // A search that begins where an earlier one found nothing meets the same blank with no ending on the way.
        if (body < 0 || (body >= m_fruitlessFrom && body < m_fruitlessTo))
            continue;
        qsizetype at = body;
        while (at < m_text.size()) {
            if (isBlank(m_text[at])) {
                qsizetype after = at;
                bool lineBreak = false;
                while (after < m_text.size() && isBlank(m_text[after]))
                    lineBreak = isLineTerminator(m_text[after++]) || lineBreak;
                if (m_keepBreaks && lineBreak)
                    break;
                if (!isAddressJoint(m_text[at - 1]) && !(after < m_text.size() && isAddressJoint(m_text[after])))
                    break;
                at = after;
                continue;
            }
            const qsizetype end = endingEnd(at);
            if (end >= 0)
                return TextSpan{start, end};
            ++at;
        }
        m_fruitlessFrom = body;
        m_fruitlessTo = at;
    }
    return std::nullopt;
}

} // namespace quorvel::app::typography_rules
