#include "app/tools/text_cleaner/spacing_steps.h"

#include "app/tools/text_cleaner/address_steps.h"
#include "app/tools/text_cleaner/character_classes.h"
#include "app/tools/text_cleaner/punctuation_scans.h"
#include "app/tools/text_cleaner/rewriting.h"
#include "app/tools/text_cleaner/rule_patterns.h"
#include "app/tools/text_cleaner/typography_rules.h"

#include <QList>

#include <array>
#include <optional>

namespace quorvel::app::typography_rules {

namespace {

struct SpacingPatterns {
    QRegularExpression blankLines = rx(uR"((\r?\n|\r){2,})");
    // "^" of a multi-line pattern: the text's start or just after any line terminator.
    QRegularExpression lineIndent = rx(uR"((?:^|(?<=[\n\r\x{2028}\x{2029}])) +)");
    // The white space before a unit is matched by a look-behind, so that the search starts from the unit's first
    // letter; no unit starts with a character that may follow one, so the matches are those of "\s(unit)".
    QList<QRegularExpression> unitsAfterSpace;

    SpacingPatterns()
    {
        for (const QString &unit : units())
            unitsAfterSpace << rx(QStringLiteral(R"((?<=\s)()") + anyDot(unit, kAny) +
                                  QStringLiteral(R"()(?=\s|[\.,;:!?]|\$|\z))"));
    }
};

const SpacingPatterns &spacingPatterns()
{
    static const SpacingPatterns instance;
    return instance;
}

// The short words in non-wrapping spans: only an HTML paragraph needs them.
const QList<QRegularExpression> &shortWordSpans()
{
    static const QList<QRegularExpression> spans = [] {
        QList<QRegularExpression> list;
        for (const QString &word : shortWords())
            list << rx(QStringLiteral(R"((\b)") + anyDot(word, kAnyUnit) + QStringLiteral(R"()\s+(?=\S))"));
        return list;
    }();
    return spans;
}

bool stopped(const std::atomic_bool *stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

// ([,.:;?!)}])([^\s,.:;?!]): a space between a mark and what is glued to it.
bool spacedAfterAnyMark(QChar next)
{
    switch (next.unicode()) {
    case u',':
    case u'.':
    case u':':
    case u';':
    case u'?':
    case u'!':
        return false;
    default:
        return !isBlank(next);
    }
}

// ([,.;:!?)])([^\s\d]): the same again before anything but a digit.
bool spacedBeforeAllButDigits(QChar next)
{
    return !isBlank(next) && !isAsciiDigit(next);
}

// A space between a mark and the character glued to it, except after a dot of an address or a file name.
void markSpacing(QString &text, QStringView marks, bool (*next)(QChar))
{
    spacedAfterMarks(text, marks, next, joinedDots(text, fileEndings()));
}

// A short word as one number, a byte a character (ASCII as itself, "ż" and "Ż" as two bytes above it); none for a text
// that is no short word by its length or characters. Two texts of at most five characters have the same number only
// when they are the same.
std::optional<quint64> shortWordKey(QStringView word)
{
    constexpr qsizetype kLongestWord = 5;
    if (word.isEmpty() || word.size() > kLongestWord)
        return std::nullopt;
    quint64 key = 0;
    for (const QChar c : word) {
        const char16_t u = c.unicode();
        quint64 code = u;
        if (u == u'ż')
            code = 0x80;
        else if (u == u'Ż')
            code = 0x81;
        else if (u == 0 || u >= 0x80)
            return std::nullopt;
        key = key << 8 | code;
    }
    return key;
}

// The short words' places in the list, by their numbers (shortWordKey): a table looked up in a step or two, as every
// word of a text between two spaces is.
class ShortWordOrder {
public:
    static constexpr int kNone = -1;

    ShortWordOrder()
    {
        for (int i = 0; i < shortWords().size(); ++i) {
            const std::optional<quint64> key = shortWordKey(shortWords().at(i));
            Q_ASSERT(key && find(*key) == kNone);
            size_t slot = slotOf(*key);
            while (m_keys[slot] != 0)
                slot = (slot + 1) % kSlots;
            m_keys[slot] = *key;
            m_places[slot] = i;
        }
    }
    int find(quint64 key) const
    {
        for (size_t slot = slotOf(key);; slot = (slot + 1) % kSlots) {
            if (m_keys[slot] == key)
                return m_places[slot];
            if (m_keys[slot] == 0) // no word's number is 0
                return kNone;
        }
    }

private:
    static constexpr size_t kSlots = 256; // more than three times the words
    static size_t slotOf(quint64 key) { return size_t((key * 0x9E3779B97F4A7C15ull) >> 56); }

    std::array<quint64, kSlots> m_keys{};
    std::array<int, kSlots> m_places{};
};

} // namespace

QString withoutLoneSurrogates(QString text)
{
    const QChar *data = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = data[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && data[i + 1].isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            text[i] = QChar::ReplacementCharacter; // the text's own copy from here on
            data = text.constData();
        }
    }
    return text;
}

void trim(QString &text)
{
    const auto blank = [](QChar c) { return isBlank(c) || c.unicode() == 0x85; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    text.truncate(end);
    text.remove(0, begin);
}

void glueShortWords(QString &text)
{
    constexpr int kNone = ShortWordOrder::kNone;
    static const ShortWordOrder order;
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    int gluedBefore = kNone; // the list place of the short word glued right before this space, if one was
    qsizetype space = text.indexOf(u' ');
    while (space >= 0) {
        qsizetype next = space + 1;
        while (next < size && data[next] != u' ')
            ++next;
        if (next >= size)
            break;
        const std::optional<quint64> key = shortWordKey(QStringView(data + space + 1, next - space - 1));
        const int word = key ? order.find(*key) : kNone;
        const bool glued = word != kNone && !(gluedBefore != kNone && gluedBefore <= word);
        gluedBefore = glued ? word : kNone;
        if (glued) {
            QChar *own = ownCharacters(text); // the text's own copy from the first change on
            own[next] = kNbsp;
            data = own;
        }
        space = next;
    }
}

void tightenedAroundSlashesAndMarks(QString &text, bool keepBreaks)
{
    tightAroundSlashes(text, keepBreaks);
    tightAfterQuestionMarks(text, keepBreaks);
    // (?<!\s)\s+(\&|=)
    tightBefore(text, u"&=", keepBreaks);
    for (qsizetype at = text.indexOf(kNbsp); at >= 0; at = text.indexOf(kNbsp, at + 1))
        ownCharacters(text)[at] = u' ';
    blanksBeforeLineFeedsOut(text);
}

void spacedMarks(QString &text, bool keepBreaks)
{
    markSpacing(text, u",.:;?!)}", spacedAfterAnyMark);
    tightBefore(text, u",.:;?!", keepBreaks);
}

bool gluedUnits(QString &text, bool keepBreaks, const std::atomic_bool *stop)
{
    for (const QRegularExpression &unit : spacingPatterns().unitsAfterSpace) {
        rewrite(text, unit, [keepBreaks](const QRegularExpressionMatch &m, QString &out) {
            QChar &space = out.back();
            if (!(keepBreaks && isLineTerminator(space)))
                space = kNbsp;
            out += m.capturedView(1);
        });
        if (stopped(stop))
            return false;
    }
    return true;
}

void tightenedBracketsAndBlankLines(QString &text, bool keepBreaks)
{
    tightAfter(text, u"\u201E[({", keepBreaks);
    tightBefore(text, u"])}", keepBreaks);
    replaceAll(text, spacingPatterns().blankLines, QStringLiteral("\n"));
}

void tightenedLinesAndMarks(QString &text, bool keepBreaks)
{
    replaceAll(text, spacingPatterns().lineIndent, u"");
    tightBefore(text, u",.:;?!", keepBreaks);
    // Runs of blanks, tabs and marks: " {2,}", "\t{2,}", "!{2,}", "\.{2,}", "\?{2,}", ":{2,}", "„{2,}", "”{2,}",
    // ",{2,}".
    collapsedRuns(text, u" \t!.?:\u201E\u201D,");
    markSpacing(text, u",.;:!?)", spacedBeforeAllButDigits);
}

bool htmlParagraph(QString &text, bool keepBreaks, const std::atomic_bool *stop)
{
    text = QStringLiteral("<p lang=\"pl\" style=\"text-align: justify; word-wrap: break-word; hyphens: auto;\">") +
           text + QStringLiteral("</p>");
    for (const QRegularExpression &word : shortWordSpans()) {
        rewrite(text, word, [keepBreaks](const QRegularExpressionMatch &m, QString &out) {
            out += QLatin1String("<span style=\"white-space: nowrap;\">");
            out += m.capturedView(1);
            out += spaceOrBreak(m.capturedView(0).sliced(m.capturedLength(1)), QStringLiteral(" "), keepBreaks);
            out += QLatin1String("</span>");
        });
        if (stopped(stop))
            return false;
    }
    return true;
}

void tightenedAfterQuestionMarks(QString &text, bool keepBreaks)
{
    tightAfterQuestionMarksBeforeText(text, keepBreaks);
}

void tightenedBeforePunctuation(QString &text, bool keepBreaks)
{
    tightBetweenBracketsAndMarks(text, keepBreaks);
}

void lastTightening(QString &text, bool keepBreaks)
{
    // ([?!])([^\s]) becomes "\1 \2".
    spacedAfterMarks(text, u"?!", [](QChar next) { return !isBlank(next); }, {});
    tightBefore(text, u")]}", keepBreaks);
    tightAfter(text, u"\u201E", keepBreaks);
    tightBefore(text, u"\u201D", keepBreaks);
}

} // namespace quorvel::app::typography_rules
