#pragma once

#include <QByteArrayView>
#include <QStringList>

class QMimeData;
class QUrl;

namespace quorvel::app {

// The local files of a drop, read from the drop's own "text/uri-list" bytes and only as far as the caller needs: a
// drop of a million paths costs what its first few lines cost, where QMimeData::urls() makes an address of every line
// first. Each line (up to a line feed, white space around it taken off, so a CRLF line reads as an LF one) is read as
// QMimeData::urls() reads it: an empty line or a comment line ("#...") names no file, a line that is a "file:" address
// gives the path QUrl gives (QUrl::fromEncoded, then toLocalFile: percent-encoded bytes decoded, "file://host/x" as
// "//host/x"), and any other address (http:, ftp:, a bare path) is passed over without counting.
class DroppedUriList {
public:
    // The MIME type of a drop's list of addresses.
    static inline const QString kMimeType = QStringLiteral("text/uri-list");

    // The local paths named by the first lines of `uriList`, in order, at most `most` of them.
    static QStringList localFiles(QByteArrayView uriList, qsizetype most);
    // The address of the next line from `from` on that names a local file, `from` moved past that line; an empty
    // address when no line after `from` names one (`from` then at the end). A reader that takes a drop's files one at
    // a time as it gets to them.
    static QUrl nextLocalFile(QByteArrayView uriList, qsizetype &from);
    // How many lines of `uriList` name a local file, found without making an address of any.
    static qsizetype countLocalFiles(QByteArrayView uriList);
    // The same of a drop's data (empty when it holds no list of addresses).
    static QStringList localFiles(const QMimeData &mime, qsizetype most);
};

} // namespace quorvel::app
