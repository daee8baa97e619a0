#include "host/window/quick_look_content.h"

#include "engine/platform/picture_file.h"
#include "engine/platform/regular_file.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStringDecoder>

namespace quorvel::host {

namespace {

const QStringList kImageExtensions{QStringLiteral(".png"), QStringLiteral(".jpg"), QStringLiteral(".jpeg"),
                                   QStringLiteral(".bmp"), QStringLiteral(".webp")};
const QStringList kTextExtensions{QStringLiteral(".txt"),  QStringLiteral(".md"),   QStringLiteral(".log"),
                                  QStringLiteral(".csv"),  QStringLiteral(".json"), QStringLiteral(".xml"),
                                  QStringLiteral(".yaml"), QStringLiteral(".yml")};

// The length of the UTF-8 sequence a lead byte starts; 0 for a byte that starts none.
int sequenceLength(unsigned char lead)
{
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}

std::optional<QString> strictUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QString QuickLookContent::lowerExtension(const QString &path)
{
    const int slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const int dot = path.lastIndexOf(u'.');
    if (dot <= slash)
        return QString();
    return path.mid(dot).toLower();
}

bool QuickLookContent::isImageExtension(const QString &extension)
{
    return kImageExtensions.contains(extension);
}

bool QuickLookContent::isTextExtension(const QString &extension)
{
    return kTextExtensions.contains(extension);
}

std::optional<QImage> QuickLookContent::decodeImageFile(const QString &path)
{
    engine::PictureFile file(path);
    file.reader().setAutoTransform(false);
    QImage picture = file.read();
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0)
        return std::nullopt;
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

int QuickLookContent::unfinishedUtf8Tail(const QByteArray &bytes)
{
    // A sequence is at most 4 bytes long, so its lead byte is among the last 4.
    for (int back = 1; back <= std::min<qsizetype>(4, bytes.size()); ++back) {
        const auto byte = static_cast<unsigned char>(bytes.at(bytes.size() - back));
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: the lead is further back
        const int length = sequenceLength(byte);
        return length > back ? back : 0;
    }
    return 0;
}

QByteArray QuickLookContent::legacyCodePage(const QLocale &locale)
{
    switch (locale.language()) {
    case QLocale::Polish:
    case QLocale::Czech:
    case QLocale::Slovak:
    case QLocale::Hungarian:
    case QLocale::Slovenian:
    case QLocale::Croatian:
    case QLocale::Romanian:
    case QLocale::Albanian:
    case QLocale::Bosnian:
        return QByteArrayLiteral("windows-1250");
    case QLocale::Russian:
    case QLocale::Ukrainian:
    case QLocale::Belarusian:
    case QLocale::Bulgarian:
    case QLocale::Serbian:
    case QLocale::Macedonian:
        return QByteArrayLiteral("windows-1251");
    case QLocale::Greek:
        return QByteArrayLiteral("windows-1253");
    case QLocale::Turkish:
    case QLocale::Azerbaijani:
        return QByteArrayLiteral("windows-1254");
    case QLocale::Hebrew:
        return QByteArrayLiteral("windows-1255");
    case QLocale::Arabic:
    case QLocale::Persian:
    case QLocale::Urdu:
        return QByteArrayLiteral("windows-1256");
    case QLocale::Estonian:
    case QLocale::Latvian:
    case QLocale::Lithuanian:
        return QByteArrayLiteral("windows-1257");
    case QLocale::Vietnamese:
        return QByteArrayLiteral("windows-1258");
    default:
        return QByteArrayLiteral("windows-1252");
    }
}

QString QuickLookContent::decodeText(QByteArray bytes, bool cutAtLimit, const QLocale &locale)
{
    if (cutAtLimit)
        bytes.chop(unfinishedUtf8Tail(bytes));
    if (const std::optional<QString> text = strictUtf8(bytes))
        return *text;
    QStringDecoder legacy(legacyCodePage(locale).constData(), QStringConverter::Flag::ConvertInitialBom);
    if (!legacy.isValid())
        return QString::fromLatin1(bytes);
    return legacy.decode(bytes);
}

std::optional<QString> QuickLookContent::readTextFile(const QString &path)
{
    // A pipe or a device named like a text file is refused, not waited on.
    engine::RegularFile opened(QFile::encodeName(path));
    if (!opened.isOpen())
        return std::nullopt;
    QFile file;
    if (!file.open(opened.descriptor(), QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(kTextReadLimit);
    const bool cut = bytes.size() == kTextReadLimit && !file.atEnd();
    file.close();
    if (bytes.isEmpty())
        return std::nullopt;
    const QString text = decodeText(bytes, cut);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

QuickLookContent QuickLookContent::load(const QString &path, const ThumbnailSource &thumbnails, const QString &notice)
{
    QuickLookContent content;
    content.path = path;
    const QString extension = lowerExtension(path);
    if (isImageExtension(extension)) {
        if (std::optional<QImage> picture = decodeImageFile(path)) {
            content.kind = Kind::picture;
            content.bitmap = std::move(*picture);
        }
    }
    if (content.kind == Kind::none && isTextExtension(extension)) {
        if (std::optional<QString> text = readTextFile(path)) {
            content.kind = Kind::text;
            content.text = std::move(*text);
        }
    }
    if (content.kind == Kind::none && extension != QLatin1String(".gif") && thumbnails) {
        std::optional<QImage> thumbnail = thumbnails(path, kThumbnailSize);
        if (thumbnail && !thumbnail->isNull()) {
            content.kind = Kind::thumbnail;
            content.bitmap = std::move(*thumbnail);
        }
    }
    if (content.kind == Kind::none) {
        content.kind = Kind::notice;
        content.text = notice.isEmpty() ? kNotice : notice;
    }
    content.loaded = true;
    return content;
}

} // namespace quorvel::host
