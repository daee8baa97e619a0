#include "app/tools/text_cleaner/rule_patterns.h"

#include <QVarLengthArray>

namespace quorvel::app::typography_rules {

namespace {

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

} // namespace

QRegularExpression rx(QStringView pattern, QRegularExpression::PatternOptions options)
{
    QRegularExpression re(spelled(pattern), options);
    Q_ASSERT_X(re.isValid(), "typography_rules", qPrintable(re.errorString()));
    return re;
}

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

QString anyDot(const QString &word, const QString &any)
{
    QString out;
    for (const QChar c : word)
        out += c == u'.' ? any : QRegularExpression::escape(QString(c));
    return out;
}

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

void takeBlanks(QString &text, const QRegularExpression &re, bool keepBreaks)
{
    rewrite(text, re, [keepBreaks](const QRegularExpressionMatch &m, QString &out) {
        appendWithoutBlanks(out, m.capturedView(0), keepBreaks);
    });
}

void appendDash(QString &out, QStringView gap, bool keepBreaks)
{
    const qsizetype from = out.size();
    appendWithoutBlanks(out, gap, keepBreaks);
    for (qsizetype i = from; i < out.size(); ++i) {
        if (out[i] == u'-')
            out[i] = kEnDash;
    }
}

} // namespace quorvel::app::typography_rules
