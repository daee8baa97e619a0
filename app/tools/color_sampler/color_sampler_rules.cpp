#include "app/tools/color_sampler/color_sampler_rules.h"

#include <algorithm>

namespace quorvel::app::color_sampler_rules {

namespace {

QString twoHexDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

} // namespace

QString hexText(QRgb color)
{
    return QLatin1Char('#') + twoHexDigits(qRed(color)) + twoHexDigits(qGreen(color)) + twoHexDigits(qBlue(color));
}

QString hexTextForCopy(QRgb color, bool withoutHash)
{
    const QString hex = hexText(color);
    return withoutHash ? hex.mid(1) : hex;
}

QString rgbText(QRgb color)
{
    return QStringLiteral("%1, %2, %3").arg(qRed(color)).arg(qGreen(color)).arg(qBlue(color));
}

QString storedText(QRgb color)
{
    return QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0'));
}

std::optional<QRgb> colorFromStoredText(const QString &entry)
{
    QStringView digits = QStringView(entry).trimmed();
    bool negative = false;
    if (!digits.isEmpty() && (digits.front() == QLatin1Char('+') || digits.front() == QLatin1Char('-'))) {
        negative = digits.front() == QLatin1Char('-');
        digits = digits.mid(1);
    }
    // Digits only: the number reader alone would also take a "0x" in front.
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), isHexDigit))
        return std::nullopt;
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, 16);
    if (!ok)
        return std::nullopt; // more than 64 bits
    return QRgb((negative ? 0 - value : value) & 0xFFFFFFFFu);
}

QList<QRgb> historyFromStored(const QStringList &entries)
{
    QList<QRgb> history;
    history.reserve(entries.size());
    for (const QString &entry : entries)
        if (const std::optional<QRgb> color = colorFromStoredText(entry))
            history.append(*color);
    return history;
}

QStringList storedHistory(const QList<QRgb> &history)
{
    QStringList entries;
    for (const QRgb color : history.mid(0, kHistoryLimit))
        entries.append(storedText(color));
    return entries;
}

QList<QRgb> historyWithPick(const QList<QRgb> &history, QRgb picked)
{
    QList<QRgb> result{picked};
    for (const QRgb color : history)
        if (color != picked && result.size() < kHistoryLimit)
            result.append(color);
    return result;
}

} // namespace quorvel::app::color_sampler_rules
