#pragma once

#include <QFont>
#include <QString>

namespace quorvel::tests {

// The widest line of the text (plain or rich, as `format` says) laid out at that width and font the way a
// word-wrapping label lays it out.
qreal widestWrappedLine(const QString &text, Qt::TextFormat format, const QFont &font, int width);

} // namespace quorvel::tests
