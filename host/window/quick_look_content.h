#pragma once

#include <QByteArray>
#include <QImage>
#include <QLocale>
#include <QString>

#include <functional>
#include <optional>

namespace quorvel::host {

// What the quick-look window shows of one file, and the rules that choose it: a picture for the picture extensions
// that decode, the text of the text extensions that read, otherwise the desktop's thumbnail of the file (never for a
// ".gif"), otherwise the notice. Widget-free, so the choice is tested without a window.
struct QuickLookContent {
    static constexpr qint64 kTextReadLimit = 204800;
    static constexpr int kThumbnailSize = 1400;
    // The notice when the application sends none in its language.
    static inline const QString kNotice = QStringLiteral("No preview available.");

    // A picture of the file at this size or bigger, or none; the desktop's thumbnails only, never an icon.
    using ThumbnailSource = std::function<std::optional<QImage>(const QString &path, int size)>;

    enum class Kind { none, picture, text, thumbnail, notice };

    Kind kind = Kind::none;
    QString path;
    QImage bitmap;
    QString text;
    bool loaded = false;

    // Loads what the window shows for the file at `path`; `notice` is the text shown when nothing else is.
    static QuickLookContent load(const QString &path, const ThumbnailSource &thumbnails,
                                 const QString &notice = kNotice);

    // The extension from the last dot of the file name, lower-cased, with its dot; empty when there is none.
    static QString lowerExtension(const QString &path);
    static bool isImageExtension(const QString &extension);
    static bool isTextExtension(const QString &extension);
    // The picture at its full size in 32-bit premultiplied ARGB; none when it does not decode or has no area.
    static std::optional<QImage> decodeImageFile(const QString &path);
    // The first kTextReadLimit bytes of the file as text; none when it cannot be read, is empty or decodes to
    // nothing.
    static std::optional<QString> readTextFile(const QString &path);
    // Bytes read from a text file as text: UTF-8 when they are valid UTF-8, else the legacy code page of the system's
    // language. A read that stopped at the limit may have cut a character in two; the bytes of that character are
    // dropped first, so the cut alone never sends valid UTF-8 text to the legacy code page. A byte-order mark stays.
    static QString decodeText(QByteArray bytes, bool cutAtLimit, const QLocale &locale = QLocale::system());
    // Bytes of a UTF-8 sequence left unfinished at the end of `bytes`: the lead byte and the continuation bytes
    // after it; 0 when the last sequence is whole (or is no UTF-8 at all).
    static int unfinishedUtf8Tail(const QByteArray &bytes);
    // The name of the Windows code page that a system of that language uses for its legacy texts.
    static QByteArray legacyCodePage(const QLocale &locale);
};

} // namespace quorvel::host
