#pragma once

#include <QByteArray>
#include <QString>

class QUrl;

namespace quorvel::app {

// A path of the local file system as text without losing its bytes. On Linux a name is any bytes, not always UTF-8
// (0xFF and the like, written by other systems or old programs); Qt decodes such a name with the replacement
// character, and the path it encodes again names nothing. Here every byte that is not part of valid UTF-8 is kept as
// one of the code points U+DC80..U+DCFF (unpaired surrogates, which valid UTF-8 never yields), so decode() and
// encode() give back the very bytes; a path in valid UTF-8 is the same text as Qt's.
//
// Such a text is for the system calls that take encode(): QFile and QFileInfo would not find it. readable() is the
// form to show or to name a copy with.
class NativePath {
public:
    static QString decode(const QByteArray &bytes);
    static QByteArray encode(const QString &path);
    // The path with each kept byte shown as the replacement character U+FFFD.
    static QString readable(const QString &path);
    // Whether the path holds bytes that are not UTF-8.
    static bool hasRawBytes(const QString &path);
    // The local path a file URL names, with its bytes as the URL carries them (a "%FF" stays the byte 0xFF); the
    // empty text for a URL that is not a local file.
    static QString fromUrl(const QUrl &url);
};

} // namespace quorvel::app
