#include "app/ui/folder_drop/dropped_uri_list.h"

#include <QMimeData>
#include <QUrl>

namespace quorvel::app {

namespace {

// Whether a line's address has the scheme "file" (written in either case, as QUrl lowercases a scheme). A line that
// begins otherwise is never a local file to QUrl, which reads the scheme from the line's first character on.
bool hasFileScheme(QByteArrayView line)
{
    static constexpr char kScheme[] = "file:";
    constexpr qsizetype kLength = sizeof(kScheme) - 1;
    if (line.size() < kLength)
        return false;
    for (qsizetype i = 0; i < kLength; ++i) {
        char c = line[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != kScheme[i])
            return false;
    }
    return true;
}

} // namespace

QUrl DroppedUriList::nextLocalFile(QByteArrayView uriList, qsizetype &from)
{
    // Some senders end the list with a null character, which QMimeData::urls() takes off too.
    if (uriList.endsWith('\0'))
        uriList.chop(1);
    while (from < uriList.size()) {
        qsizetype end = uriList.indexOf('\n', from);
        if (end < 0)
            end = uriList.size();
        const QByteArrayView line = uriList.sliced(from, end - from).trimmed();
        from = end + 1;
        if (line.startsWith('#') || !hasFileScheme(line))
            continue;
        QUrl url = QUrl::fromEncoded(QByteArray::fromRawData(line.data(), line.size()));
        if (url.isLocalFile())
            return url;
    }
    from = qMax(from, uriList.size());
    return QUrl();
}

qsizetype DroppedUriList::countLocalFiles(QByteArrayView uriList)
{
    if (uriList.endsWith('\0'))
        uriList.chop(1);
    qsizetype count = 0;
    qsizetype from = 0;
    while (from < uriList.size()) {
        qsizetype end = uriList.indexOf('\n', from);
        if (end < 0)
            end = uriList.size();
        const QByteArrayView line = uriList.sliced(from, end - from).trimmed();
        from = end + 1;
        // A "file:" line is a local file to QUrl whatever follows the scheme.
        if (!line.startsWith('#') && hasFileScheme(line))
            ++count;
    }
    return count;
}

QStringList DroppedUriList::localFiles(QByteArrayView uriList, qsizetype most)
{
    QStringList paths;
    qsizetype from = 0;
    while (paths.size() < most) {
        const QUrl url = nextLocalFile(uriList, from);
        if (url.isEmpty())
            break;
        paths.append(url.toLocalFile());
    }
    return paths;
}

QStringList DroppedUriList::localFiles(const QMimeData &mime, qsizetype most)
{
    if (most <= 0 || !mime.hasFormat(kMimeType))
        return {};
    return localFiles(mime.data(kMimeType), most);
}

} // namespace quorvel::app
