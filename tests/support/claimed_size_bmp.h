#pragma once

#include <QByteArray>
#include <QSize>
#include <QtEndian>

namespace quorvel::tests {

// The bytes of a BMP file (24 bits a pixel, uncompressed) whose header claims `size`, followed by a few bytes of
// pixels: enough for a reader to give the size, and to try a decode of the whole picture, which BMP cannot decode at a
// reduced size.
inline QByteArray claimedSizeBmp(QSize size)
{
    const auto little = [](auto value) {
        QByteArray bytes(sizeof(value), '\0');
        qToLittleEndian(value, bytes.data());
        return bytes;
    };
    const QByteArray pixels(16, 'x');
    const QByteArray info = little(quint32(40)) + little(qint32(size.width())) + little(qint32(size.height())) +
                            little(quint16(1)) + little(quint16(24)) + little(quint32(0)) + little(quint32(0)) +
                            little(qint32(2835)) + little(qint32(2835)) + little(quint32(0)) + little(quint32(0));
    const quint32 offset = 14 + quint32(info.size());
    return QByteArray("BM") + little(quint32(offset + pixels.size())) + little(quint32(0)) + little(offset) + info +
           pixels;
}

} // namespace quorvel::tests
