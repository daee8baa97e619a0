#pragma once

#include <QByteArray>
#include <QVariant>

namespace quorvel::engine {

// The binary form of the values that cross a channel between host and app.
//
// A value is one type byte followed by its payload. Everything is little-endian.
//
//   0  null                  no payload
//   1  true                  no payload
//   2  false                 no payload
//   3  int32                 4 bytes
//   4  int64                 8 bytes
//   6  float64               padding to a multiple of 8 from the start of the message, then 8 bytes (IEEE 754)
//   7  string                size, then that many bytes of UTF-8
//   8  uint8 list            size, then that many bytes
//   9  int32 list            size, padding to a multiple of 4, then size * 4 bytes
//  10  int64 list            size, padding to a multiple of 8, then size * 8 bytes
//  11  float64 list          size, padding to a multiple of 8, then size * 8 bytes
//  12  list                  size, then that many values
//  13  map                   size, then that many key/value pairs, each key and value a value
//
// A size below 254 is one byte; 254 is followed by a uint16 and 255 by a uint32. Padding bytes are zero.
//
// QVariant on the way out:
//   invalid or nullptr -> null; bool -> true/false; int and smaller, and uint that fits -> int32;
//   qlonglong, long, larger uint and unsigned 64-bit up to INT64_MAX -> int64; double and float -> float64;
//   QString -> string; QByteArray -> uint8 list; QList<int>, QList<qint64>, QList<double> -> the typed lists;
//   QVariantList -> list; QStringList -> list of strings; QVariantMap and QVariantHash -> map.
// On the way back: int32 -> int, int64 -> qlonglong, float64 -> double, string -> QString, the typed lists
// -> QByteArray / QList<int> / QList<qint64> / QList<double>, list -> QVariantList and map -> QVariantMap whose
// keys are turned into text (null becomes the empty string; a list or map as a key is refused).
//
// Any other type, and any input that is truncated, has an unknown type byte, nests deeper than 256 levels or has
// bytes left over, throws std::invalid_argument. An empty message decodes to null (no message at all).
class StandardMessageCodec {
public:
    static QByteArray encodeMessage(const QVariant &message);
    static QVariant decodeMessage(const QByteArray &message);

    // Appends one value to buffer. Padding counts from the start of buffer, so a message made of several values
    // (a method call, an envelope) is written into one buffer in turn.
    static void writeValue(QByteArray &buffer, const QVariant &value);
    // Reads the value that starts at position and moves position past it.
    static QVariant readValue(const QByteArray &buffer, qsizetype &position);
};

} // namespace quorvel::engine
