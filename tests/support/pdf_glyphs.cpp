#include "tests/support/pdf_glyphs.h"

#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>

namespace quorvel::tests {

namespace {

// The streams of the file, each inflated when its object says it is compressed (Flate, which Qt uses for its content
// streams) and as stored otherwise (pictures).
QList<QByteArray> streams(const QByteArray &pdf)
{
    QList<QByteArray> found;
    static const QByteArray kOpen("stream");
    static const QByteArray kClose("endstream");
    qsizetype at = 0;
    while ((at = pdf.indexOf(kOpen, at)) >= 0) {
        if (at >= 3 && pdf.mid(at - 3, 3) == "end") {
            at += kOpen.size();
            continue;
        }
        qsizetype start = at + kOpen.size();
        if (pdf.mid(start, 2) == "\r\n")
            start += 2;
        else if (pdf.mid(start, 1) == "\n")
            start += 1;
        const qsizetype end = pdf.indexOf(kClose, start);
        if (end < 0)
            break;
        const QByteArray data = pdf.mid(start, end - start);
        const qsizetype object = pdf.lastIndexOf(" obj", at);
        if (object >= 0 && pdf.mid(object, at - object).contains("/FlateDecode")) {
            // qUncompress wants the inflated size ahead of zlib's data; it is only a first guess, grown as needed.
            QByteArray sized(4, '\0');
            qToBigEndian<quint32>(quint32(std::min<qsizetype>(data.size() * 8, 1 << 24)), sized.data());
            found.append(qUncompress(sized + data));
        } else {
            found.append(data);
        }
        at = end + kClose.size();
    }
    return found;
}

} // namespace

QList<quint16> drawnGlyphs(const QByteArray &pdf)
{
    // A string of glyph codes shown by Tj, or the strings of a TJ array.
    static const QRegularExpression shown(QStringLiteral("<([0-9A-Fa-f]+)>\\s*Tj|\\[([^\\]]*)\\]\\s*TJ"));
    static const QRegularExpression hexString(QStringLiteral("<([0-9A-Fa-f]+)>"));
    QList<quint16> glyphs;
    const auto addCodes = [&glyphs](const QString &hex) {
        for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
            glyphs.append(quint16(hex.mid(i, 4).toUInt(nullptr, 16)));
    };
    for (const QByteArray &stream : streams(pdf)) {
        const QString text = QString::fromLatin1(stream);
        for (QRegularExpressionMatchIterator it = shown.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            if (match.hasCaptured(1)) {
                addCodes(match.captured(1));
                continue;
            }
            for (QRegularExpressionMatchIterator inner = hexString.globalMatch(match.captured(2)); inner.hasNext();)
                addCodes(inner.next().captured(1));
        }
    }
    return glyphs;
}

qsizetype missingGlyphsDrawn(const QByteArray &pdf)
{
    return drawnGlyphs(pdf).count(quint16(0));
}

} // namespace quorvel::tests
