#include "app/tools/text_cleaner/punctuation_scans.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using namespace quorvel::app;

namespace {

// JavaScript's white space, as the rules spell \s (typography_rules.cpp).
const QString kSpace = QStringLiteral(
    "\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}");

QRegularExpression pattern(QString text)
{
    text.replace(QStringLiteral("\\s"), u'[' + kSpace + u']');
    QRegularExpression re(text);
    Q_ASSERT(re.isValid());
    return re;
}

// A word of ASCII letters and digits matched in either ASCII case, as the rules write it.
QString caseless(const QStringList &words)
{
    QStringList parts;
    for (const QString &word : words) {
        QString part;
        for (const QChar c : word)
            part += c.isLetter() ? u'[' + QString(c.toLower()) + QString(c.toUpper()) + u']' : QString(c);
        parts << part;
    }
    return parts.join(u'|');
}

const QStringList kEndings = {QStringLiteral("pdf"), QStringLiteral("png"), QStringLiteral("ai"),
                              QStringLiteral("7z"),  QStringLiteral("tif"), QStringLiteral("tiff"),
                              QStringLiteral("pl"),  QStringLiteral("io"),  QStringLiteral("info")};

// The pieces the random texts are made of: what the patterns look at, and what they must pass over.
const QStringList kPieces = {
    QStringLiteral("a"),    QStringLiteral("Z"),    QStringLiteral("k"),      QStringLiteral("1"),
    QStringLiteral("42"),   QStringLiteral("."),    QStringLiteral(".."),     QStringLiteral("@"),
    QStringLiteral(" "),    QStringLiteral("  "),   QStringLiteral("\n"),     QStringLiteral("?"),
    QStringLiteral("\r\n"), QStringLiteral("\t"),   QStringLiteral("\u00A0"), QStringLiteral("-"),
    QStringLiteral("_"),    QStringLiteral(":"),    QStringLiteral("%"),      QStringLiteral("+"),
    QStringLiteral("!"),    QStringLiteral("!!"),   QStringLiteral(","),      QStringLiteral("ą"),
    QStringLiteral("Ż"),    QStringLiteral("ó"),    QStringLiteral("\u201E"), QStringLiteral("\u201D"),
    QStringLiteral("pdf"),  QStringLiteral("PNG"),  QStringLiteral("Ai"),     QStringLiteral("ai"),
    QStringLiteral("7z"),   QStringLiteral("tiff"), QStringLiteral("pl"),     QStringLiteral("IO"),
    QStringLiteral("info"), QStringLiteral("Jpg"),  QStringLiteral("\u017F"), QStringLiteral("\u212A"),
    QStringLiteral(")"),    QStringLiteral("]"),    QStringLiteral("}"),      QStringLiteral(";"),
    QStringLiteral("/")};

// The pieces of the random texts of the telephone numbers' rule: digits enough to make one now and then.
const QStringList kNumberPieces = {QStringLiteral("1"),      QStringLiteral("42"),  QStringLiteral("123"),
                                   QStringLiteral("+"),      QStringLiteral("+48"), QStringLiteral(" "),
                                   QStringLiteral("-"),      QStringLiteral("\n"),  QStringLiteral("\r\n"),
                                   QStringLiteral("\u00A0"), QStringLiteral("a")};

QString randomText(QRandomGenerator &random, const QStringList &pieces = kPieces)
{
    QString text;
    const int count = random.bounded(24);
    for (int i = 0; i < count; ++i)
        text += pieces.at(random.bounded(int(pieces.size())));
    return text;
}

// Every match replaced as `replace` says, the text between them kept.
template <typename Replace> QString replaced(const QString &text, const QRegularExpression &re, Replace replace)
{
    QString out;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = re.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).sliced(last, m.capturedStart() - last);
        replace(m, out);
        last = m.capturedEnd();
    }
    out += QStringView(text).sliced(last);
    return out;
}

QString withoutBlanks(const QString &text, const QRegularExpression &re, bool keepBreaks)
{
    return replaced(text, re, [keepBreaks](const QRegularExpressionMatch &m, QString &out) {
        typography_rules::appendWithoutBlanks(out, m.capturedView(), keepBreaks);
    });
}

// The dots of the patterns that joinedDots stands for, in order.
QList<qsizetype> dotsOfThePatterns(const QString &text)
{
    static const QRegularExpression email(
        QStringLiteral("(?<![a-zA-Z0-9._%+-])[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\\.[a-zA-Z]{2,}"));
    // A file's name: runs of name characters joined by single dots, then its last dot is followed by an ending.
    static const QRegularExpression word(
        QStringLiteral("(?<![a-zA-Z0-9_ąćęłńóśźżĄĆĘŁŃÓŚŹŻ-])[a-zA-Z0-9_ąćęłńóśźżĄĆĘŁŃÓŚŹŻ-]++"
                       "(?:\\.[a-zA-Z0-9_ąćęłńóśźżĄĆĘŁŃÓŚŹŻ-]++)*+"));
    static const QRegularExpression ending(QStringLiteral("\\.(?:") + caseless(kEndings) +
                                           QStringLiteral(")(?![a-zA-Z0-9_])"));
    static const QRegularExpression nameEnd(QStringLiteral("[a-zA-Z0-9ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]"));
    static const QRegularExpression sentenceNumber(QStringLiteral("^[0-9]+\\.[A-Z][a-z]"));
    static const QRegularExpression afterBracket(QStringLiteral("[)\\]](\\.)(?:") + caseless(kEndings) +
                                                 QStringLiteral(")(?![a-zA-Z0-9_])"));
    QList<qsizetype> dots;
    for (QRegularExpressionMatchIterator it = email.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        for (qsizetype i = m.capturedStart(); i < m.capturedEnd(); ++i)
            if (text[i] == u'.')
                dots << i;
    }
    const qsizetype emailDots = dots.size();
    for (QRegularExpressionMatchIterator it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype lastDot = text.lastIndexOf(u'.', m.capturedEnd() - 1);
        if (lastDot < m.capturedStart())
            continue;
        const qsizetype runStart = std::max(m.capturedStart(), text.lastIndexOf(u'.', lastDot - 1) + 1);
        if (!ending.match(text, lastDot, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption)
                 .hasMatch() ||
            !nameEnd.match(text.mid(lastDot - 1, 1)).hasMatch() || sentenceNumber.match(text.mid(runStart)).hasMatch())
            continue;
        for (qsizetype i = m.capturedStart(); i <= lastDot; ++i)
            if (text[i] == u'.')
                dots << i;
    }
    for (QRegularExpressionMatchIterator it = afterBracket.globalMatch(text); it.hasNext();)
        dots << it.next().capturedStart(1);
    std::sort(dots.begin() + emailDots, dots.end());
    std::inplace_merge(dots.begin(), dots.begin() + emailDots, dots.end());
    // A host before its port ("studio.local:8080"): lower-case letters, digits, hyphens and dots, its last part of two
    // letters or more.
    static const QRegularExpression host(
        QStringLiteral("(?<![a-z0-9.-])[a-z0-9.-]+\\.[a-z]{2,}(?=:[0-9]{1,5}(?![a-zA-Z0-9_]))"));
    const qsizetype nameDots = dots.size();
    for (QRegularExpressionMatchIterator it = host.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        for (qsizetype i = m.capturedStart(); i < m.capturedEnd(); ++i)
            if (text[i] == u'.')
                dots << i;
    }
    std::inplace_merge(dots.begin(), dots.begin() + nameDots, dots.end());
    return dots;
}

enum class Rule {
    joinedDots,
    afterQuestionMarks,
    afterQuestionMarksBeforeText,
    beforeLineFeeds,
    dotsBeforeColonsAndHyphens,
    domainEndings,
    collapsedRuns,
    aroundSlashes,
    betweenBracketsAndMarks,
    telephones
};

} // namespace

Q_DECLARE_METATYPE(Rule)

// Each scan of punctuation_scans.h against the patterns it stands for, on thousands of short random texts of the
// characters those patterns look at: the scan must find what the patterns' searches find, each going on where its last
// match ended, and rewrite the text as replacing their matches does.
class TestPunctuationScans : public QObject {
    Q_OBJECT
private slots:
    void scanGivesWhatItsPatternsGive_data()
    {
        QTest::addColumn<Rule>("rule");
        QTest::addColumn<bool>("keepBreaks");
        QTest::newRow("dots of addresses and file names") << Rule::joinedDots << false;
        QTest::newRow("after question marks") << Rule::afterQuestionMarks << false;
        QTest::newRow("after question marks, keeping breaks") << Rule::afterQuestionMarks << true;
        QTest::newRow("after question marks before text") << Rule::afterQuestionMarksBeforeText << false;
        QTest::newRow("after question marks before text, keeping breaks") << Rule::afterQuestionMarksBeforeText << true;
        QTest::newRow("before line feeds") << Rule::beforeLineFeeds << false;
        QTest::newRow("dots before colons and hyphens") << Rule::dotsBeforeColonsAndHyphens << false;
        QTest::newRow("dots before colons and hyphens, keeping breaks") << Rule::dotsBeforeColonsAndHyphens << true;
        QTest::newRow("domain endings") << Rule::domainEndings << false;
        QTest::newRow("domain endings, keeping breaks") << Rule::domainEndings << true;
        QTest::newRow("runs of blanks, tabs and marks") << Rule::collapsedRuns << false;
        QTest::newRow("around slashes") << Rule::aroundSlashes << false;
        QTest::newRow("around slashes, keeping breaks") << Rule::aroundSlashes << true;
        QTest::newRow("between brackets and marks") << Rule::betweenBracketsAndMarks << false;
        QTest::newRow("between brackets and marks, keeping breaks") << Rule::betweenBracketsAndMarks << true;
        QTest::newRow("telephone numbers") << Rule::telephones << false;
        QTest::newRow("telephone numbers, keeping breaks") << Rule::telephones << true;
    }
    void scanGivesWhatItsPatternsGive()
    {
        QFETCH(Rule, rule);
        QFETCH(bool, keepBreaks);
        static const QRegularExpression question = pattern(QStringLiteral("\\?(\\s*)"));
        static const QRegularExpression questionBeforeText =
            pattern(QStringLiteral("\\?(\\s+)([^") + kSpace + QStringLiteral("])"));
        static const QRegularExpression lineFeed = pattern(QStringLiteral("(?<!\\s)\\s*\n"));
        static const QRegularExpression dotColon = pattern(QStringLiteral("\\.\\s+:"));
        static const QRegularExpression dotHyphen = pattern(QStringLiteral("\\.\\s+-"));
        static const QRegularExpression domain =
            pattern(QStringLiteral("\\.(\\s+)(") + caseless(kEndings) + QStringLiteral(")\\b"));
        static const QRegularExpression slash = pattern(QStringLiteral("(?:(?<!\\s)\\s+)?/\\s*"));
        static const QRegularExpression bracketMark = pattern(QStringLiteral("([\\)\\]\\}])\\s+([.,:;!?])"));
        // \s inside a class spelled out, as pattern() spells it outside one only.
        const QString spaceOrHyphen = u'[' + kSpace + QStringLiteral("-]*");
        static const QRegularExpression telephone(
            QStringLiteral("(\\+?\\d{2})[") + kSpace + QStringLiteral("]*(\\d{3})") + spaceOrHyphen +
            QStringLiteral("(\\d{3})") + spaceOrHyphen + QStringLiteral("(\\d{3})"));
        const QString marks = QStringLiteral(" \t!.:,\u201E\u201D");
        QRandomGenerator random(89);
        for (int i = 0; i < 20000; ++i) {
            const QString text = randomText(random, rule == Rule::telephones ? kNumberPieces : kPieces);
            QString scanned = text;
            QString expected;
            switch (rule) {
            case Rule::joinedDots:
                QCOMPARE(typography_rules::joinedDots(text, kEndings), dotsOfThePatterns(text));
                continue;
            case Rule::afterQuestionMarks:
                typography_rules::tightAfterQuestionMarks(scanned, keepBreaks);
                expected = withoutBlanks(text, question, keepBreaks);
                break;
            case Rule::afterQuestionMarksBeforeText:
                typography_rules::tightAfterQuestionMarksBeforeText(scanned, keepBreaks);
                expected =
                    replaced(text, questionBeforeText, [keepBreaks](const QRegularExpressionMatch &m, QString &out) {
                        out += u'?' + typography_rules::spaceOrBreak(m.capturedView(1), QString(), keepBreaks) +
                               m.captured(2);
                    });
                break;
            case Rule::beforeLineFeeds:
                typography_rules::blanksBeforeLineFeedsOut(scanned);
                expected =
                    replaced(text, lineFeed, [](const QRegularExpressionMatch &, QString &out) { out += u'\n'; });
                break;
            case Rule::dotsBeforeColonsAndHyphens:
                typography_rules::tightDotsBeforeColonsAndHyphens(scanned, keepBreaks);
                expected = withoutBlanks(withoutBlanks(text, dotColon, keepBreaks), dotHyphen, keepBreaks);
                break;
            case Rule::domainEndings:
                typography_rules::joinedDomainEndings(scanned, kEndings, keepBreaks);
                expected = withoutBlanks(text, domain, keepBreaks);
                break;
            case Rule::aroundSlashes:
                typography_rules::tightAroundSlashes(scanned, keepBreaks);
                expected = withoutBlanks(text, slash, keepBreaks);
                break;
            case Rule::betweenBracketsAndMarks:
                typography_rules::tightBetweenBracketsAndMarks(scanned, keepBreaks);
                expected = withoutBlanks(text, bracketMark, keepBreaks);
                break;
            case Rule::telephones:
                typography_rules::spacedTelephones(scanned, keepBreaks);
                expected = replaced(text, telephone, [keepBreaks](const QRegularExpressionMatch &m, QString &out) {
                    out += m.capturedView(1);
                    for (int group = 2; group <= 4; ++group) {
                        const QStringView gap(m.capturedView(group - 1).end(), m.capturedView(group).begin());
                        out += typography_rules::spaceOrBreak(gap, QStringLiteral(" "), keepBreaks);
                        out += m.capturedView(group);
                    }
                });
                break;
            case Rule::collapsedRuns:
                typography_rules::collapsedRuns(scanned, marks);
                expected = text;
                for (const QChar mark : marks) {
                    const QRegularExpression run(QRegularExpression::escape(QString(mark)) + QStringLiteral("{2,}"));
                    expected.replace(run, QString(mark));
                }
                break;
            }
            QVERIFY2(scanned == expected,
                     qPrintable(QStringLiteral("text \"%1\": \"%2\" instead of \"%3\"").arg(text, scanned, expected)));
        }
    }
};

QTEST_GUILESS_MAIN(TestPunctuationScans)
#include "tst_punctuation_scans.moc"
