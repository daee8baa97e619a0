#pragma once

#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <optional>

// The colour sampler's text forms of a colour and the stored form of its history. A colour is its 32-bit ARGB value
// (alpha in the top byte); two colours are the same when those values are. The shown forms never show alpha.
namespace quorvel::app::color_sampler_rules {

// The colour shown before anything was picked: an opaque grey.
inline constexpr QRgb kDefaultColor = 0xFF8A8D93;
// How many colours the stored history keeps, newest first.
inline constexpr int kHistoryLimit = 12;

// "#" and red, green and blue as two upper-case hexadecimal digits each: "#8A8D93".
QString hexText(QRgb color);
// What a HEX copy puts on the clipboard: the HEX text, without its "#" when asked.
QString hexTextForCopy(QRgb color, bool withoutHash);
// Red, green and blue in decimal, joined by ", ": "138, 141, 147".
QString rgbText(QRgb color);

// The stored form: the ARGB value in 8 lower-case hexadecimal digits, alpha first ("ff8a8d93").
QString storedText(QRgb color);
// A stored entry read back: hexadecimal digits (an optional sign and blanks around them are allowed), of which the
// low 32 bits are the colour; none when the entry is not a hexadecimal number.
std::optional<QRgb> colorFromStoredText(const QString &entry);

// The stored list read back: every entry that is a colour, in stored order, however many there are.
QList<QRgb> historyFromStored(const QStringList &entries);
// The list to store: the first kHistoryLimit colours, newest first.
QStringList storedHistory(const QList<QRgb> &history);

// The history after `picked` was taken: it comes first, every other colour follows in its old order, cut to
// kHistoryLimit.
QList<QRgb> historyWithPick(const QList<QRgb> &history, QRgb picked);

} // namespace quorvel::app::color_sampler_rules
