#include "app/tools/text_cleaner/quote_dash_steps.h"

#include "app/tools/text_cleaner/character_classes.h"
#include "app/tools/text_cleaner/punctuation_scans.h"
#include "app/tools/text_cleaner/rewriting.h"
#include "app/tools/text_cleaner/rule_patterns.h"
#include "app/tools/text_cleaner/typed_words.h"

namespace quorvel::app::typography_rules {

namespace {

struct QuoteDashPatterns {
    QRegularExpression spacedHyphen = rx(uR"((\s)-(\s))");
    QRegularExpression timeRange = rx(uR"((\d{1,2}:\d{2})\s*-\s*(\d{1,2}:\d{2}))");
    QRegularExpression numberRangeWord = rx(uR"((\d{1,2})\s*-\s*(\d{1,2})\s+([a-zA-ZąćęłńóśźżĄĆĘŁŃÓŚŹŻ]+))");
    // A run of digits is tried where it begins only: a later start reaches the same end of the run (the pattern's
    // matches end in a letter, so none ends inside a run).
    QRegularExpression degreeRange =
        rx(QStringLiteral("(-?(?<!\\d)\\d+)\\s*\u2013\\s*(-?\\d+)\\s*(") +
           caselessAlternatives({QStringLiteral("stopni"), QStringLiteral("°C"), QStringLiteral("Celsjusza")}) +
           QStringLiteral(")"));
    QRegularExpression numberDashNumber = rx(u"(\\d)\\s*\u2013\\s*(\\d)");
    QRegularExpression colonClosingQuote = rx(u":\\s*\u201D");
};

const QuoteDashPatterns &quoteDashPatterns()
{
    static const QuoteDashPatterns instance;
    return instance;
}

// Where a date, a web address or a word kept as typed was set aside (Placeholders::add, TypedWords::setAside).
bool placeholderAt(const QString &text, qsizetype at)
{
    if (text[at] == kTypedWordMark || text[at] == kTypedPlaceholderMark || text[at] == kAddressRestMark)
        return true;
    if (text[at] != u'<')
        return false;
    const QStringView rest = QStringView(text).sliced(at + 1);
    return rest.startsWith(u"DATE") || rest.startsWith(u"SHORT_DATE_RANGE") || rest.startsWith(u"URL");
}

// Whether a word starts at `at`: a letter or a digit of any script, or a date or web address set aside.
bool wordAt(const QString &text, qsizetype at)
{
    if (at >= text.size())
        return false;
    const QChar c = text[at];
    if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return QChar::isLetterOrNumber(QChar::surrogateToUcs4(c, text[at + 1]));
    return c.isLetterOrNumber() || placeholderAt(text, at);
}

// Straight and curly quotes alternate opening „ and closing ”, from an opening one, and pairs typed in each other
// nest. A typed opening „ opens a pair, and so does a typed closing ” in an opening quote's place (`openingPlaces`,
// one for each ” in order): it becomes „. Anywhere else a typed ” closes the pair that is open. A straight quote or
// “ closes the pair that is open, so that one typed after a pair inside it closes the outer one; with none open it
// opens one, except a straight quote right after a digit, an inch mark (5'11"), which stays as it is.
void pairQuotes(QString &text, const std::vector<bool> &openingPlaces)
{
    qsizetype open = 0; // the pairs open
    auto place = openingPlaces.cbegin();
    QChar *data = nullptr; // the text's own characters, once a quote is to be written
    const qsizetype size = text.size();
    for (qsizetype at = 0; at < size; ++at) {
        const QChar c = data ? data[at] : text.at(at);
        QChar quote;
        if (c == u'\u201E') {
            ++open;
        } else if (c == u'\u201D') {
            // The rules between the reading of the places and this one neither add nor take out a quote.
            Q_ASSERT(place != openingPlaces.cend());
            if (*place++) {
                quote = QChar(0x201E);
                ++open;
            } else if (open > 0) {
                --open;
            }
        } else if (c == u'"' || c == u'\u201C') {
            const bool inch = c == u'"' && open == 0 && at > 0 && isAsciiDigit(data ? data[at - 1] : text.at(at - 1));
            if (inch) {
                continue;
            } else if (open == 0) {
                quote = QChar(0x201E);
                ++open;
            } else {
                quote = QChar(0x201D);
                --open;
            }
        }
        if (!quote.isNull() && quote != c) {
            if (!data)
                data = ownCharacters(text);
            data[at] = quote;
        }
    }
    Q_ASSERT(place == openingPlaces.cend());
}

void timeRange(const QRegularExpressionMatch &m, QString &out, bool keepBreaks)
{
    const QStringView from = m.capturedView(1);
    const QStringView to = m.capturedView(2);
    out += from;
    appendDash(out, between(from, to), keepBreaks);
    out += to;
}

} // namespace

std::vector<bool> closingQuotesInOpeningPlace(const QString &text)
{
    const auto openingPlaceBefore = [&text](qsizetype at) {
        if (at == 0)
            return true;
        const QChar before = text[at - 1];
        return isBlank(before) || before == u'(' || before == u'[' || before == u'{';
    };
    std::vector<bool> places;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] == u'\u201D')
            places.push_back(openingPlaceBefore(at) && wordAt(text, at + 1));
    }
    return places;
}

void setQuotes(QString &text, const std::vector<bool> &openingPlaces, bool keepBreaks)
{
    pairQuotes(text, openingPlaces);
    spacedOpeningQuotes(text, keepBreaks);
    spacedClosingQuotes(text, keepBreaks);
}

void setDashes(QString &text, bool keepBreaks)
{
    const QuoteDashPatterns &d = quoteDashPatterns();
    rewrite(text, d.spacedHyphen, [keepBreaks](const QRegularExpressionMatch &m, QString &out) {
        out += spaceOrBreak(m.capturedView(1), QStringLiteral(" "), keepBreaks) + kEnDash +
               spaceOrBreak(m.capturedView(2), QStringLiteral(" "), keepBreaks);
    });
    const auto rangeBeforeWord = [keepBreaks](const QRegularExpressionMatch &m, QString &out) {
        const QStringView from = m.capturedView(1);
        const QStringView to = m.capturedView(2);
        const QStringView word = m.capturedView(3);
        out += from;
        appendDash(out, between(from, to), keepBreaks);
        out += to;
        out += spaceOrBreak(between(to, word), QStringLiteral(" "), keepBreaks);
        out += word;
    };
    setTimeRanges(text, keepBreaks);
    rewrite(text, d.numberRangeWord, rangeBeforeWord);
    rewrite(text, d.degreeRange, rangeBeforeWord);
}

void setTimeRanges(QString &text, bool keepBreaks)
{
    rewrite(text, quoteDashPatterns().timeRange,
            [keepBreaks](const QRegularExpressionMatch &m, QString &out) { timeRange(m, out, keepBreaks); });
}

void closedUpNumberDashes(QString &text, bool keepBreaks)
{
    takeBlanks(text, quoteDashPatterns().numberDashNumber, keepBreaks);
}

void openedQuotesAfterColons(QString &text, bool keepBreaks)
{
    const QuoteDashPatterns &d = quoteDashPatterns();
    rewrite(text, d.colonClosingQuote, [keepBreaks](const QRegularExpressionMatch &m, QString &out) {
        out += u':';
        out += spaceOrBreak(m.capturedView(0).sliced(1, m.capturedLength() - 2), QStringLiteral(" "), keepBreaks);
        out += QChar(0x201E);
    });
}

} // namespace quorvel::app::typography_rules
