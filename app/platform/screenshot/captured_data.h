#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <stdexcept>

namespace quorvel::app {

// The capture plug-in answered something other than null or a map of an integer "width", an integer "height" and
// the "bytes" of the picture.
class MalformedCaptureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A captured region: its size in pixels and the picture as an encoded PNG file, which callers write unchanged into
// ".png" files and decode as an image.
class CapturedData {
public:
    CapturedData(int width, int height, QByteArray bytes) : m_width(width), m_height(height), m_bytes(std::move(bytes))
    {
    }

    // Reads an answer of the plug-in: a map with "width" and "height" as integers and "bytes" as a byte array.
    // Throws MalformedCaptureError for anything else: not a map, an entry missing or of another type, a size that
    // does not fit an int.
    static CapturedData fromMap(const QVariant &answer);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const QByteArray &bytes() const { return m_bytes; }

    // 17, then hash = 37 × hash + value for the width, the height and each byte in order (an integer's hash is
    // its value), wrapping at 64 bits.
    quint64 hashCode() const;
    // "CapturedData(width: 200, height: 120, bytes: 1534 bytes)".
    QString toString() const;

    friend bool operator==(const CapturedData &a, const CapturedData &b)
    {
        return &a == &b || (a.m_width == b.m_width && a.m_height == b.m_height && a.m_bytes == b.m_bytes);
    }

private:
    int m_width;
    int m_height;
    QByteArray m_bytes;
};

size_t qHash(const CapturedData &data, size_t seed = 0) noexcept;

} // namespace quorvel::app
