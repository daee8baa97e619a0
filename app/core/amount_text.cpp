#include "app/core/amount_text.h"

#include <cmath>

namespace quorvel::app::amount_text {

namespace {

constexpr int kDecimals = 2;

bool isSeparator(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char(',');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

bool isTooLarge(const QString &text)
{
    int digits = 0;
    for (const QChar c : text) {
        if (isSeparator(c))
            break;
        if (isDigit(c) && (digits > 0 || c != QLatin1Char('0')))
            ++digits;
    }
    return digits > kWholeDigits;
}

std::optional<QString> kept(const QString &text)
{
    QString result;
    result.reserve(text.size());
    qsizetype separator = -1;
    for (const QChar c : text) {
        if (isDigit(c)) {
            if (separator >= 0 && result.size() - separator > kDecimals)
                return std::nullopt;
            result.append(c);
        } else if (isSeparator(c)) {
            if (separator >= 0)
                return std::nullopt;
            separator = result.size();
            result.append(QLatin1Char('.'));
        }
    }
    if (isTooLarge(result))
        return std::nullopt;
    return result;
}

QString typed(const QString &keys)
{
    QString shownText;
    for (const QChar key : keys) {
        if (const std::optional<QString> next = kept(shownText + key))
            shownText = *next;
    }
    return shownText;
}

std::optional<double> parse(const QString &text)
{
    QString number = text.trimmed();
    if (number.count(QLatin1Char(',')) + number.count(QLatin1Char('.')) > 1)
        return std::nullopt;
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double amount = number.toDouble(&ok);
    if (!ok || !std::isfinite(amount))
        return std::nullopt;
    return amount;
}

QString whole(double amount)
{
    if (!std::isfinite(amount))
        return QString();
    // "+ 0.0" turns a negative zero into 0.
    return QString::number(std::round(amount) + 0.0, 'f', 0);
}

QString shown(double amount)
{
    if (!std::isfinite(amount))
        return QString();
    QString text = QString::number(amount, 'f', kDecimals);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

std::optional<double> value(const QString &text, std::optional<double> stored)
{
    if (stored && text.trimmed() == shown(*stored))
        return stored;
    return parse(text);
}

} // namespace quorvel::app::amount_text
