#include "app/core/native_path.h"

#include <QFile>
#include <QUrl>

namespace quorvel::app {

namespace {
constexpr char16_t kRawByteBase = 0xDC00;
constexpr char16_t kReplacement = 0xFFFD;

bool isRawByte(char16_t unit)
{
    return unit >= kRawByteBase + 0x80 && unit <= kRawByteBase + 0xFF;
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence that starts at `at`, or 0 when none starts there (a stray or overlong
// byte, a surrogate, a code point past U+10FFFF, a cut sequence).
qsizetype sequenceLength(const QByteArray &bytes, qsizetype at)
{
    const auto byte = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes.at(i)); };
    const unsigned char lead = byte(at);
    qsizetype length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    if (byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i)
        if (!isContinuation(byte(at + i)))
            return 0;
    return length;
}
} // namespace

QString NativePath::decode(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    qsizetype at = 0;
    while (at < bytes.size()) {
        qsizetype run = at;
        while (run < bytes.size()) {
            const qsizetype length = sequenceLength(bytes, run);
            if (length == 0)
                break;
            run += length;
        }
        text += QString::fromUtf8(bytes.constData() + at, run - at);
        if (run < bytes.size()) {
            text += QChar(char16_t(kRawByteBase + static_cast<unsigned char>(bytes.at(run))));
            ++run;
        }
        at = run;
    }
    return text;
}

QByteArray NativePath::encode(const QString &path)
{
    if (!hasRawBytes(path))
        return path.toUtf8();
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (!isRawByte(path.at(i).unicode()))
            continue;
        bytes += QStringView(path).sliced(start, i - start).toUtf8();
        bytes += char(path.at(i).unicode() - kRawByteBase);
        start = i + 1;
    }
    bytes += QStringView(path).sliced(start).toUtf8();
    return bytes;
}

QString NativePath::readable(const QString &path)
{
    QString text = path;
    for (QChar &c : text)
        if (isRawByte(c.unicode()))
            c = QChar(kReplacement);
    return text;
}

bool NativePath::hasRawBytes(const QString &path)
{
    for (const QChar c : path)
        if (isRawByte(c.unicode()))
            return true;
    return false;
}

QString NativePath::fromUrl(const QUrl &url)
{
    if (!url.isLocalFile())
        return QString();
    // A file on another host is reached as the system names it ("//host/share/..."), as QUrl gives it.
    if (!url.host().isEmpty() && url.host() != QLatin1String("localhost"))
        return url.toLocalFile();
    return decode(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

} // namespace quorvel::app
