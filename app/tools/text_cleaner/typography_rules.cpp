#include "app/tools/text_cleaner/typography_rules.h"

#include "app/tools/text_cleaner/character_classes.h"
#include "app/tools/text_cleaner/date_finder.h"
#include "app/tools/text_cleaner/email_finder.h"
#include "app/tools/text_cleaner/placeholders.h"
#include "app/tools/text_cleaner/punctuation_scans.h"
#include "app/tools/text_cleaner/typed_token_finder.h"
#include "app/tools/text_cleaner/web_address_finder.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

// The rules are regular expressions of the JavaScript dialect, written here for PCRE2. Where the two differ the
// patterns spell out what the JavaScript side means, and Unicode properties stay off (they would widen \d, \w, \b):
// - \s is the whole JavaScript set of white space and line terminators, no-break spaces included (kSpace);
// - "." never matches a line terminator;
// - a case-insensitive word is written with both cases of each ASCII letter (PCRE2 would also fold "ſ" into "s");
// - "$" is written "\z" (PCRE2's "$" also matches before a final line feed).
// Every rule costs the text's length once. A pattern that could start at each character of a long run and read on to
// the run's end is kept to the run's first character (kRunStart); the e-mail and web address patterns, which read on
// over a whole token from each place in it, and the rules that a text of punctuation makes match at nearly every
// character, are plain scans that give what their patterns give (EmailFinder, WebAddressFinder, punctuation_scans.h);
// so are the rules that set dates and web addresses aside and put them back, and the one that normalises an address,
// which would otherwise run several patterns for each date or address (DateFinder, Placeholders,
// appendNormalisedAddress).
// While line breaks are kept (the switch off), every rule that takes out or replaces white space keeps the line break
// it holds in its place (spaceOrBreak, appendWithoutBlanks), and an address is not looked for across one: the cleaned
// text has the text's line breaks between the same words. Only blank lines still go (each run of line breaks keeps its
// first), as they do with the switch on.

namespace quorvel::app::typography_rules {
namespace {

constexpr QChar kNbsp(0x00A0);
constexpr QChar kEnDash(0x2013);

// JavaScript's white space and line terminators, as the inside of a character class.
const QString kSpace = QStringLiteral(
    "\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}");
// What "." matches: anything but a line terminator. kAnyUnit also leaves out the characters beyond U+FFFF, which
// take two code units, as "." does in a pattern without the unicode flag.
const QString kAny = QStringLiteral("[^\\n\\r\\x{2028}\\x{2029}]");
const QString kAnyUnit = QStringLiteral("[^\\n\\r\\x{2028}\\x{2029}\\x{10000}-\\x{10FFFF}]");
// Before a pattern that begins with white space: the search tries a run of white space where it begins and nowhere
// else in it. A later start in the run reaches the same end of the run and the same text after it, so it could match
// only where the run's first start already did; but trying it reads the rest of the run again, and a run of n blanks
// would cost n * n. Only for a pattern whose search never goes on from inside a run where the rest of the run could
// still match (a pattern whose matches end in white space of their own takes the run before its mark as an optional
// part instead, "(?:(?<!\s)(\s+))?", so that a mark right after its last match is still found). A look-behind of its
// own keeps PCRE2's quick skip to the characters a match may start with.
const QString kRunStart = QStringLiteral("(?<!\\s)");

// The pattern with \s and \S spelled as kSpace, inside and outside character classes.
QString spelled(QStringView pattern)
{
    QString out;
    out.reserve(pattern.size() * 2);
    bool inClass = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\\' && i + 1 < pattern.size()) {
            const QChar next = pattern[++i];
            if (next == u's')
                out += inClass ? kSpace : u'[' + kSpace + u']';
            else if (next == u'S')
                out += QStringLiteral("[^") + kSpace + u']'; // never used inside a class
            else
                out += c, out += next;
            continue;
        }
        if (c == u'[' && !inClass)
            inClass = true;
        else if (c == u']' && inClass)
            inClass = false;
        out += c;
    }
    return out;
}

QRegularExpression rx(QStringView pattern,
                      QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption)
{
    QRegularExpression re(spelled(pattern), options);
    Q_ASSERT_X(re.isValid(), "typography_rules", qPrintable(re.errorString()));
    return re;
}

// A word matched in either case of its ASCII letters, as the JavaScript dialect folds case without the unicode flag.
QString caseless(QStringView word)
{
    QString out;
    for (const QChar c : word) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'))
            out += u'[' + QChar(c.toLower()) + QChar(c.toUpper()) + u']';
        else
            out += QRegularExpression::escape(QString(c));
    }
    return out;
}

QString caselessAlternatives(const QStringList &words)
{
    QStringList parts;
    for (const QString &word : words)
        parts << caseless(word);
    return parts.join(u'|');
}

// A word of the lists made into a pattern: a "." in it stands for any character but a line terminator.
QString anyDot(const QString &word, const QString &any)
{
    QString out;
    for (const QChar c : word)
        out += c == u'.' ? any : QRegularExpression::escape(QString(c));
    return out;
}

const QStringList kWebEndings = {
    QStringLiteral("pl"),  QStringLiteral("com"), QStringLiteral("edu"), QStringLiteral("gov"),
    QStringLiteral("net"), QStringLiteral("org"), QStringLiteral("uk"),  QStringLiteral("ru"),
    QStringLiteral("jp"),  QStringLiteral("de"),  QStringLiteral("br"),  QStringLiteral("fr"),
    QStringLiteral("it"),  QStringLiteral("ca"),  QStringLiteral("us"),  QStringLiteral("eu")};

// The endings of a web address after which the white space typed after its dot goes.
const QStringList kDomainEndings =
    kWebEndings + QStringList{QStringLiteral("info"), QStringLiteral("biz"), QStringLiteral("io")};

// The endings after which a dot stays joined to the name before it: a file the text names ("raport.pdf").
const QStringList kFileEndings = {
    QStringLiteral("pdf"),  QStringLiteral("doc"),  QStringLiteral("docx"), QStringLiteral("odt"),
    QStringLiteral("rtf"),  QStringLiteral("txt"),  QStringLiteral("xls"),  QStringLiteral("xlsx"),
    QStringLiteral("ods"),  QStringLiteral("csv"),  QStringLiteral("ppt"),  QStringLiteral("pptx"),
    QStringLiteral("odp"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"),
    QStringLiteral("gif"),  QStringLiteral("tif"),  QStringLiteral("tiff"), QStringLiteral("bmp"),
    QStringLiteral("webp"), QStringLiteral("heic"), QStringLiteral("svg"),  QStringLiteral("eps"),
    QStringLiteral("ai"),   QStringLiteral("psd"),  QStringLiteral("indd"), QStringLiteral("idml"),
    QStringLiteral("cdr"),  QStringLiteral("zip"),  QStringLiteral("rar"),  QStringLiteral("7z"),
    QStringLiteral("mp3"),  QStringLiteral("mp4"),  QStringLiteral("mov"),  QStringLiteral("avi"),
    QStringLiteral("wav"),  QStringLiteral("html"), QStringLiteral("htm"),  QStringLiteral("xml"),
    QStringLiteral("json")};

QString transliterated(QString text)
{
    static const QString from = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    static const QString to = QStringLiteral("acelnoszzACELNOSZZ");
    for (QChar &c : text) {
        const qsizetype at = c.unicode() >= 0x80 ? from.indexOf(c) : -1;
        if (at >= 0)
            c = to[at];
    }
    return text;
}

// Every match of `re` in `text` handed to `replace`, which appends what takes its place; the text between the matches
// is kept. One pass, so a rule costs the text's length once.
template <typename Replace> void rewrite(QString &text, const QRegularExpression &re, Replace replace)
{
    // The text is valid UTF-16 (clean() replaced lone surrogates, and no rule splits a pair), so PCRE2 need not check
    // the whole text again for every rule.
    QRegularExpressionMatchIterator it =
        re.globalMatch(text, 0, QRegularExpression::NormalMatch, QRegularExpression::DontCheckSubjectStringMatchOption);
    if (!it.hasNext())
        return;
    QString &out = rewriteBufferFor(text.size());
    qsizetype last = 0;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).sliced(last, m.capturedStart() - last);
        replace(m, out);
        last = m.capturedEnd();
    }
    out += QStringView(text).sliced(last);
    text.swap(out);
}

TextSpan wholeOf(const TextSpan &span)
{
    return span;
}

TextSpan wholeOf(const FoundEmail &email)
{
    return email.whole;
}

TextSpan wholeOf(const FoundDate &date)
{
    return date.whole;
}

// A web address the address rule found, and the rest of it typed after its ending: a path, a port or a query.
struct FoundAddress {
    TextSpan address;
    TextSpan rest;
};

TextSpan wholeOf(const FoundAddress &found)
{
    return TextSpan{found.address.start, found.rest.end};
}

// The web addresses of WebAddressFinder, each with the rest of its word when that goes on with "/", "?", "#" or a
// port: up to the first blank, without the marks after it (TypedTokenFinder::restOfAddress).
class AddressWithRestFinder {
public:
    AddressWithRestFinder(const QString &text, const QStringList &endings, bool keepBreaks)
        : m_text(text), m_addresses(text, endings, keepBreaks)
    {
    }
    std::optional<FoundAddress> next(qsizetype from)
    {
        const std::optional<TextSpan> address = m_addresses.next(from);
        if (!address)
            return std::nullopt;
        return FoundAddress{*address, {address->end, TypedTokenFinder::restOfAddress(m_text, address->end)}};
    }

private:
    const QString &m_text;
    WebAddressFinder m_addresses;
};

// Every address `finder` finds handed to `replace`, which appends what takes its place; the text between them is kept.
// The finder reads the text itself, which stays as it is until the last address is found.
template <typename Finder, typename Replace> void rewriteFound(QString &text, Finder &&finder, Replace replace)
{
    auto found = finder.next(0);
    if (!found)
        return;
    QString &out = rewriteBufferFor(text.size());
    qsizetype last = 0;
    while (found) {
        const TextSpan whole = wholeOf(*found);
        out += QStringView(text).sliced(last, whole.start - last);
        replace(*found, out);
        last = whole.end;
        found = finder.next(last);
    }
    out += QStringView(text).sliced(last);
    text.swap(out);
}

// Every match replaced by `after`, in which "\\1" to "\\9" stand for the match's groups.
void replaceAll(QString &text, const QRegularExpression &re, QStringView after)
{
    struct Piece {
        QStringView literal;
        int group;
    };
    QVarLengthArray<Piece, 8> pieces;
    qsizetype from = 0;
    for (qsizetype i = 0; i + 1 < after.size(); ++i) {
        if (after[i] == u'\\' && after[i + 1] >= u'1' && after[i + 1] <= u'9') {
            pieces.append({after.sliced(from, i - from), after[i + 1].unicode() - u'0'});
            from = ++i + 1;
        }
    }
    pieces.append({after.sliced(from), 0});
    rewrite(text, re, [&pieces](const QRegularExpressionMatch &m, QString &out) {
        for (const Piece &piece : pieces) {
            out += piece.literal;
            if (piece.group > 0)
                out += m.capturedView(piece.group);
        }
    });
}

// Every match with its white space taken out as appendWithoutBlanks takes it: what "\\1" (or the groups side by side)
// gives in the rules whose groups are all of the match but the white space between them.
void takeBlanks(QString &text, const QRegularExpression &re, bool keepBreaks)
{
    rewrite(text, re, [keepBreaks](const QRegularExpressionMatch &m, QString &out) {
        appendWithoutBlanks(out, m.capturedView(0), keepBreaks);
    });
}

// The text between two groups of a match, from the end of `before` to the start of `after` (views of the one text the
// match was found in).
QStringView between(QStringView before, QStringView after)
{
    return QStringView(before.data() + before.size(), after.data());
}

// "\s*-\s*" or "\s*–\s*" of a range: an en dash, the white space around it taken out (appendWithoutBlanks).
void appendDash(QString &out, QStringView gap, bool keepBreaks)
{
    const qsizetype from = out.size();
    appendWithoutBlanks(out, gap, keepBreaks);
    for (qsizetype i = from; i < out.size(); ++i) {
        if (out[i] == u'-')
            out[i] = kEnDash;
    }
}

struct Patterns {
    QRegularExpression aroundSlash = rx(uR"((?:(?<!\s)\s+)?/\s*)");
    QRegularExpression beforeAmpersandOrEquals = rx(kRunStart + QStringLiteral(R"(\s+(\&|=))"));
    QRegularExpression spacedTime = rx(uR"((\d{1,2}):(\s*)0?(\d{2}))");
    QRegularExpression timeEndingLine = rx(uR"((\d{1,2}:\d{2}\.)\s*\n)");
    // A run of line feeds is tried where it begins only, as a run of white space is (kRunStart): the number after it is
    // read once.
    QRegularExpression blankLinesBeforeNumber = rx(uR"((?<!\n)\n{2,}(?=\d+\.))");

    QRegularExpression spacedHyphen = rx(uR"((\s)-(\s))");
    QRegularExpression timeRange = rx(uR"((\d{1,2}:\d{2})\s*-\s*(\d{1,2}:\d{2}))");
    QRegularExpression numberRangeWord = rx(uR"((\d{1,2})\s*-\s*(\d{1,2})\s+([a-zA-ZąćęłńóśźżĄĆĘŁŃÓŚŹŻ]+))");
    // A run of digits is tried where it begins only: a later start reaches the same end of the run (the pattern's
    // matches end in a letter, so none ends inside a run).
    QRegularExpression degreeRange =
        rx(QStringLiteral("(-?(?<!\\d)\\d+)\\s*\u2013\\s*(-?\\d+)\\s*(") +
           caselessAlternatives({QStringLiteral("stopni"), QStringLiteral("°C"), QStringLiteral("Celsjusza")}) +
           QStringLiteral(")"));

    QList<QRegularExpression> unitsAfterSpace;
    QRegularExpression blankLines = rx(uR"((\r?\n|\r){2,})");
    QRegularExpression numberDashNumber = rx(u"(\\d)\\s*\u2013\\s*(\\d)");
    // "^" of a multi-line pattern: the text's start or just after any line terminator.
    QRegularExpression lineIndent = rx(uR"((?:^|(?<=[\n\r\x{2028}\x{2029}])) +)");
    QList<QRegularExpression> shortWordSpans;

    QRegularExpression spacedTimeAgain = rx(uR"((\d{1,2}):\s+(\d{2}))");
    QRegularExpression timeBeforeNumber = rx(uR"((\d{1,2}:\d{2}\.)\s*(\d+))");
    QRegularExpression degrees = rx(uR"((\d)\s*°\s*C)");
    QRegularExpression phone = rx(uR"((\+?\d{2})\s*(\d{3})[\s-]*(\d{3})[\s-]*(\d{3}))");
    QRegularExpression questionBeforeText = rx(uR"(\?(\s+)([^\s]))");
    QRegularExpression closingBeforePunctuation = rx(uR"(([\)\]\}])\s+([.,:;!?]))");
    QRegularExpression colonClosingQuote = rx(u":\\s*\u201D");
    QRegularExpression gluedAfterMark = rx(uR"(([?!])([^\s]))");

    Patterns()
    {
        for (const QString &unit : units())
            unitsAfterSpace << rx(QStringLiteral(R"((?<=\s)()") + anyDot(unit, kAny) +
                                  QStringLiteral(R"()(?=\s|[\.,;:!?]|\$|\z))"));
        for (const QString &word : shortWords())
            shortWordSpans << rx(QStringLiteral(R"((\b)") + anyDot(word, kAnyUnit) + QStringLiteral(R"()\s+(?=\S))"));
    }
};

const Patterns &patterns()
{
    static const Patterns instance;
    return instance;
}

// Where a word kept as typed stands while the rules run: a character of the private use area, which no rule takes out,
// adds or moves, so the words go back in the order they were set aside. One character and no digits: a text of short
// paths sets aside a word every few characters, and the rules then read no longer a text than the one typed. Each list
// of words set aside in one pass has a mark of its own, as each list goes back by the order of its marks: the paths
// and addresses led by a scheme, the placeholders' spellings the user typed, and the rests of addresses after their
// endings (set aside in a later pass, among the others).
constexpr QChar kTypedWordMark(0xE000);
constexpr QChar kTypedPlaceholderMark(0xE001);
constexpr QChar kAddressRestMark(0xE002);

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
    void putBack(QString &text)
    {
        if (m_words.empty())
            return;
        const QStringView whole(text);
        QString &out = rewriteBufferFor(text.size());
        qsizetype last = 0;
        auto word = m_words.cbegin();
        for (qsizetype at = whole.indexOf(m_mark); at >= 0 && word != m_words.cend();
             at = whole.indexOf(m_mark, last)) {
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

private:
    struct Word {
        qsizetype source;
        TextSpan span;
    };
    QChar m_mark;
    bool m_enabled;
    // The texts the words were found in, each shared while the rules run.
    QList<QString> m_sources;
    // A list of Qt's, which grows in place (a realloc) where a vector would move its words to new pages: a text of
    // short paths sets aside a word every few characters.
    QList<Word> m_words;
};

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
    spacedAfterMarks(text, marks, next, joinedDots(text, kFileEndings));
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

// " w " becomes " w" and a no-break space, for each short word w in list order, every match left to right. In one
// pass: a short word between two spaces is glued to the next word unless the space before it was already taken by
// the word before it (a short word glued earlier in list order, or the same word, whose match took that space).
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
            text[next] = kNbsp;
            data = text.constData(); // the text's own copy from the first change on
        }
        space = next;
    }
}

// The dates of one shape set aside as placeholders of the kind at `kind`, the hyphen of a range made an en dash.
void setAsideDates(QString &text, DateFinder::Shape shape, int kind, bool keepBreaks, Placeholders &dates)
{
    rewriteFound(text, DateFinder(text, shape), [&](const FoundDate &date, QString &out) {
        dates.add(kind, out);
        QString &value = dates.value();
        value += QStringView(text).sliced(date.whole.start, date.gap.start - date.whole.start);
        appendDash(value, date.gap.in(text), keepBreaks);
        value += QStringView(text).sliced(date.gap.end, date.whole.end - date.gap.end);
    });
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

// For each closing quote ” of the text, in order: whether it stands where an opening quote belongs, at the text's
// start or after white space or an opening bracket, and right before a word. Read on the text as typed (dates and web
// addresses set aside), before the spacing rules put a space after a mark: ”a typed right after a "?" or a "," stays a
// closing quote.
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
                data = text.data();
            data[at] = quote;
        }
    }
    Q_ASSERT(place == openingPlaces.cend());
}

// A half of a surrogate pair without its other half becomes U+FFFD: PCRE2 matches nothing in a text that is not valid
// UTF-16, so one such unit would leave the whole text uncleaned.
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

QString trimmed(const QString &text)
{
    const auto blank = [](QChar c) { return isBlank(c) || c.unicode() == 0x85; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

} // namespace

const QStringList &shortWords()
{
    static const QStringList words = {
        QStringLiteral("a"),   QStringLiteral("A"),   QStringLiteral("i"),     QStringLiteral("I"),
        QStringLiteral("o"),   QStringLiteral("O"),   QStringLiteral("u"),     QStringLiteral("U"),
        QStringLiteral("w"),   QStringLiteral("W"),   QStringLiteral("z"),     QStringLiteral("Z"),
        QStringLiteral("bo"),  QStringLiteral("Bo"),  QStringLiteral("by"),    QStringLiteral("By"),
        QStringLiteral("co"),  QStringLiteral("Co"),  QStringLiteral("do"),    QStringLiteral("Do"),
        QStringLiteral("ja"),  QStringLiteral("Ja"),  QStringLiteral("je"),    QStringLiteral("Je"),
        QStringLiteral("ku"),  QStringLiteral("Ku"),  QStringLiteral("li"),    QStringLiteral("Li"),
        QStringLiteral("ma"),  QStringLiteral("Ma"),  QStringLiteral("mi"),    QStringLiteral("Mi"),
        QStringLiteral("my"),  QStringLiteral("My"),  QStringLiteral("na"),    QStringLiteral("Na"),
        QStringLiteral("np."), QStringLiteral("Np."), QStringLiteral("ok."),   QStringLiteral("Ok."),
        QStringLiteral("od"),  QStringLiteral("Od"),  QStringLiteral("po"),    QStringLiteral("Po"),
        QStringLiteral("ta"),  QStringLiteral("Ta"),  QStringLiteral("to"),    QStringLiteral("To"),
        QStringLiteral("tu"),  QStringLiteral("Tu"),  QStringLiteral("ty"),    QStringLiteral("Ty"),
        QStringLiteral("we"),  QStringLiteral("We"),  QStringLiteral("wy"),    QStringLiteral("Wy"),
        QStringLiteral("za"),  QStringLiteral("Za"),  QStringLiteral("ze"),    QStringLiteral("Ze"),
        QStringLiteral("że"),  QStringLiteral("Że"),  QStringLiteral("doc."),  QStringLiteral("Doc."),
        QStringLiteral("dr"),  QStringLiteral("Dr"),  QStringLiteral("inż."),  QStringLiteral("Inż."),
        QStringLiteral("mgr"), QStringLiteral("Mgr"), QStringLiteral("prof."), QStringLiteral("Prof.")};
    return words;
}

const QStringList &units()
{
    static const QStringList list = {
        QStringLiteral("cl"),    QStringLiteral("cm"),      QStringLiteral("dl"),  QStringLiteral("dm"),
        QStringLiteral("g"),     QStringLiteral("kg"),      QStringLiteral("km"),  QStringLiteral("l"),
        QStringLiteral("m"),     QStringLiteral("mg"),      QStringLiteral("ml"),  QStringLiteral("mm"),
        QStringLiteral("t"),     QStringLiteral("n.p.m."),  QStringLiteral("w."),  QStringLiteral("r."),
        QStringLiteral("proc."), QStringLiteral("z\u2265"), QStringLiteral("PLN"), QStringLiteral("szt."),
        QStringLiteral("zł"),    QString(kEnDash),          QString(QChar(0x2014))};
    return list;
}

QString clean(const QString &text, const Options &options, const std::atomic_bool *stop)
{
    // Between its steps the cleaning looks whether it is to stop; the two buffers its steps take turns in are left to
    // the next cleaning however it ends (once the result, a text of its own, is made).
    const auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    const Patterns &p = patterns();
    const bool keepBreaks = !options.removeLineBreaks;
    QString t = withoutLoneSurrogates(text);
    struct BuffersLeft {
        QString &text;
        ~BuffersLeft() { leaveBuffersForTheNextCleaning(text); }
    } buffersLeft{t};

    // Paths and web addresses led by a scheme are kept as typed: set aside before every other rule, put back last.
    TypedWords typedWords(t, kTypedWordMark);
    if (typedWords.enabled()) {
        rewriteFound(t, TypedTokenFinder(t, keepBreaks),
                     [&](const TextSpan &word, QString &out) { typedWords.setAside(t, word, out); });
    }

    // Dates are kept aside until the numbers are done, and web addresses, normalised, until the end. A placeholder's
    // spelling the user typed ("<URL0>") is kept as typed first, so that none set aside takes its place.
    Placeholders dates({QStringLiteral("DATE_RANGE"), QStringLiteral("DATE"), QStringLiteral("SHORT_DATE_RANGE")});
    Placeholders addresses({QStringLiteral("URL")});
    TypedWords typedPlaceholders(t, kTypedPlaceholderMark);
    if (typedPlaceholders.enabled()) {
        // Every "<" is looked at once, for the kinds of both lists.
        struct Spellings {
            const QString &text;
            const Placeholders &dates;
            const Placeholders &addresses;
            std::optional<TextSpan> next(qsizetype from) const
            {
                for (qsizetype at = text.indexOf(u'<', from); at >= 0; at = text.indexOf(u'<', at + 1)) {
                    qsizetype length = dates.spellingAt(text, at);
                    if (length == 0)
                        length = addresses.spellingAt(text, at);
                    if (length > 0)
                        return TextSpan{at, at + length};
                }
                return std::nullopt;
            }
        };
        rewriteFound(t, Spellings{t, dates, addresses},
                     [&](const TextSpan &spelling, QString &out) { typedPlaceholders.setAside(t, spelling, out); });
    }
    setAsideDates(t, DateFinder::Shape::Range, 0, keepBreaks, dates);
    setAsideDates(t, DateFinder::Shape::Date, 1, keepBreaks, dates);
    if (stopped())
        return QString();
    setAsideDates(t, DateFinder::Shape::ShortRange, 2, keepBreaks, dates);

    // E-mail addresses broken by blanks are joined; the Polish letters of their names are transliterated.
    using Form = EmailFinder::Form;
    using Letters = EmailFinder::Letters;
    // The blanks around the dot and the "@" go; a line break among them stays while line breaks are kept.
    const auto gap = [&t](qsizetype start, qsizetype end) { return QStringView(t).sliced(start, end - start); };
    const auto joinedAtDot = [&t, &gap, keepBreaks](const FoundEmail &email, QString &out) {
        out += email.name.in(t);
        appendWithoutBlanks(out, gap(email.name.end, email.afterDot.start), keepBreaks);
        out += email.afterDot.in(t);
        appendWithoutBlanks(out, gap(email.afterDot.end, email.domain.start), keepBreaks);
        out += email.domain.in(t);
    };
    rewriteFound(t, EmailFinder(t, Form::SpacedDot, Letters::Ascii), joinedAtDot);
    if (stopped())
        return QString();
    rewriteFound(t, EmailFinder(t, Form::SpacedAt, Letters::Ascii),
                 [&t, &gap, keepBreaks](const FoundEmail &email, QString &out) {
                     out += email.name.in(t);
                     appendWithoutBlanks(out, gap(email.name.end, email.domain.start), keepBreaks);
                     out += email.domain.in(t);
                 });
    rewriteFound(t, EmailFinder(t, Form::Written, Letters::Polish), [&t](const FoundEmail &email, QString &out) {
        out += transliterated(email.name.in(t).toString());
        out += QStringView(t).sliced(email.name.end, email.whole.end - email.name.end);
    });

    // The rest of an address after its ending (a path, a port, a query) is kept as typed.
    TypedWords addressRests(t, kAddressRestMark);
    rewriteFound(t, AddressWithRestFinder(t, kWebEndings, keepBreaks), [&](const FoundAddress &found, QString &out) {
        // An address typed with blanks around a word kept as typed is no address: the word stays in its place.
        const QStringView address = found.address.in(t);
        if (address.contains(kTypedWordMark) || address.contains(kTypedPlaceholderMark)) {
            out += wholeOf(found).in(t);
            return;
        }
        addresses.add(0, out);
        appendNormalisedAddress(addresses.value(), address);
        if (found.rest.end > found.rest.start && addressRests.enabled())
            addressRests.setAside(t, found.rest, out);
        else
            out += found.rest.in(t);
    });
    // Where each typed ” stands is read before the spacing rules move the white space around it.
    const std::vector<bool> quotesInOpeningPlace = closingQuotesInOpeningPlace(t);
    if (stopped())
        return QString();

    // Spacing and line breaks.
    takeBlanks(t, p.aroundSlash, keepBreaks);
    tightAfterQuestionMarks(t, keepBreaks);
    takeBlanks(t, p.beforeAmpersandOrEquals, keepBreaks);
    t.replace(kNbsp, u' ');
    blanksBeforeLineFeedsOut(t);
    if (stopped())
        return QString();
    rewrite(t, p.spacedTime, [keepBreaks](const QRegularExpressionMatch &m, QString &out) {
        out += m.capturedView(1);
        out += u':';
        out += spaceOrBreak(m.capturedView(2), QString(), keepBreaks);
        out += m.capturedView(3);
    });
    replaceAll(t, p.timeEndingLine, QStringLiteral("\\1\n\n"));
    if (options.removeLineBreaks)
        joinedBrokenLines(t);
    if (stopped())
        return QString();
    // Lower-case letters only, as written: this pass is case-sensitive.
    rewriteFound(t, EmailFinder(t, Form::SpacedDot, Letters::Lowercase), joinedAtDot);
    collapsedRuns(t, u" ");
    t.replace(QLatin1String("..."), QString(QChar(0x2026)));
    replaceAll(t, p.blankLinesBeforeNumber, QStringLiteral("\n"));
    if (stopped())
        return QString();
    markSpacing(t, u",.:;?!)}", spacedAfterAnyMark);
    tightBefore(t, u",.:;?!", keepBreaks);

    // Quotes: paired, then the white space around them set.
    pairQuotes(t, quotesInOpeningPlace);
    spacedOpeningQuotes(t, keepBreaks);
    spacedClosingQuotes(t, keepBreaks);
    if (stopped())
        return QString();
    // Dashes.
    rewrite(t, p.spacedHyphen, [keepBreaks](const QRegularExpressionMatch &m, QString &out) {
        out += spaceOrBreak(m.capturedView(1), QStringLiteral(" "), keepBreaks) + kEnDash +
               spaceOrBreak(m.capturedView(2), QStringLiteral(" "), keepBreaks);
    });
    const auto timeRange = [keepBreaks](const QRegularExpressionMatch &m, QString &out) {
        const QStringView from = m.capturedView(1);
        const QStringView to = m.capturedView(2);
        out += from;
        appendDash(out, between(from, to), keepBreaks);
        out += to;
    };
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
    rewrite(t, p.timeRange, timeRange);
    rewrite(t, p.numberRangeWord, rangeBeforeWord);
    rewrite(t, p.degreeRange, rangeBeforeWord);
    if (stopped())
        return QString();

    // No-break spaces: after the short words, before the units, after every digit.
    glueShortWords(t);
    if (stopped())
        return QString();
    // The white space before a unit is matched by a look-behind, so that the search starts from the unit's first
    // letter; no unit starts with a character that may follow one, so the matches are those of "\s(unit)".
    for (const QRegularExpression &unit : p.unitsAfterSpace) {
        rewrite(t, unit, [keepBreaks](const QRegularExpressionMatch &m, QString &out) {
            QChar &space = out.back();
            if (!(keepBreaks && isLineTerminator(space)))
                space = kNbsp;
            out += m.capturedView(1);
        });
        if (stopped())
            return QString();
    }
    gluedAfterDigits(t, keepBreaks);
    tightAfter(t, u"\u201E[({", keepBreaks);
    tightBefore(t, u"])}", keepBreaks);
    replaceAll(t, p.blankLines, QStringLiteral("\n"));
    if (stopped())
        return QString();
    takeBlanks(t, p.numberDashNumber, keepBreaks);
    replaceAll(t, p.lineIndent, u"");
    tightBefore(t, u",.:;?!", keepBreaks);
    // Runs of blanks, tabs and marks: " {2,}", "\t{2,}", "!{2,}", "\.{2,}", "\?{2,}", ":{2,}", "„{2,}", "”{2,}",
    // ",{2,}".
    collapsedRuns(t, u" \t!.?:\u201E\u201D,");
    markSpacing(t, u",.;:!?)", spacedBeforeAllButDigits);
    joinedNumbers(t, keepBreaks);
    if (stopped())
        return QString();
    if (options.removeTabs)
        t.remove(u'\t');

    if (options.htmlFormat) {
        t = QStringLiteral("<p lang=\"pl\" style=\"text-align: justify; word-wrap: break-word; hyphens: auto;\">") + t +
            QStringLiteral("</p>");
        for (const QRegularExpression &word : p.shortWordSpans) {
            rewrite(t, word, [keepBreaks](const QRegularExpressionMatch &m, QString &out) {
                out += QLatin1String("<span style=\"white-space: nowrap;\">");
                out += m.capturedView(1);
                out += spaceOrBreak(m.capturedView(0).sliced(m.capturedLength(1)), QStringLiteral(" "), keepBreaks);
                out += QLatin1String("</span>");
            });
            if (stopped())
                return QString();
        }
    } else {
        glueShortWords(t);
    }

    // Numbers and times.
    takeBlanks(t, p.spacedTimeAgain, keepBreaks);
    spacedDotsBeforeDigits(t, joinedDots(t, kFileEndings));
    joinedDecimals(t, keepBreaks);
    if (stopped())
        return QString();
    // A time that ends a sentence and a number after it: the number starts a line; while line breaks are kept, it is
    // only set apart by a space (no rule adds a line break either).
    rewrite(t, p.timeBeforeNumber, [keepBreaks](const QRegularExpressionMatch &m, QString &out) {
        const QStringView time = m.capturedView(1);
        const QStringView number = m.capturedView(2);
        out += time;
        out += keepBreaks ? spaceOrBreak(between(time, number), QStringLiteral(" "), true) : QStringLiteral("\n");
        out += number;
    });
    rewrite(t, p.timeRange, timeRange);
    dates.putBack(t);
    if (stopped())
        return QString();
    takeBlanks(t, p.degrees, keepBreaks);
    rewrite(t, p.phone, [keepBreaks](const QRegularExpressionMatch &m, QString &out) {
        QStringView group = m.capturedView(1);
        out += group;
        for (int next = 2; next <= 4; ++next) {
            const QStringView previous = group;
            group = m.capturedView(next);
            out += spaceOrBreak(between(previous, group), QStringLiteral(" "), keepBreaks);
            out += group;
        }
    });
    tightDotsBeforeColonsAndHyphens(t, keepBreaks);
    if (stopped())
        return QString();

    // Web addresses back, and the last tightening.
    addresses.putBack(t);
    rewrite(t, p.questionBeforeText, [keepBreaks](const QRegularExpressionMatch &m, QString &out) {
        out += u'?' + spaceOrBreak(m.capturedView(1), QString(), keepBreaks) + m.captured(2);
    });
    joinedDomainEndings(t, kDomainEndings, keepBreaks);
    if (stopped())
        return QString();
    takeBlanks(t, p.closingBeforePunctuation, keepBreaks);
    rewrite(t, p.colonClosingQuote, [keepBreaks](const QRegularExpressionMatch &m, QString &out) {
        out += u':';
        out += spaceOrBreak(m.capturedView(0).sliced(1, m.capturedLength() - 2), QStringLiteral(" "), keepBreaks);
        out += QChar(0x201E);
    });
    replaceAll(t, p.gluedAfterMark, QStringLiteral("\\1 \\2"));
    tightBefore(t, u")]}", keepBreaks);
    tightAfter(t, u"\u201E", keepBreaks);
    tightBefore(t, u"\u201D", keepBreaks);
    addressRests.putBack(t);
    typedPlaceholders.putBack(t);
    typedWords.putBack(t);
    return trimmed(t);
}

} // namespace quorvel::app::typography_rules
