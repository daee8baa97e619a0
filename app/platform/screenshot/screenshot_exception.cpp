#include "app/platform/screenshot/screenshot_exception.h"

#include <QHashFunctions>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace quorvel::app {

namespace {

// Details as text: lists and maps spelled out, nothing as null.
QString describe(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("null");
    if (value.typeId() == QMetaType::QVariantList) {
        QStringList items;
        for (const QVariant &item : value.toList())
            items << describe(item);
        return u'[' + items.join(QStringLiteral(", ")) + u']';
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        QStringList entries;
        const QVariantMap map = value.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            entries << it.key() + QStringLiteral(": ") + describe(it.value());
        return u'{' + entries.join(QStringLiteral(", ")) + u'}';
    }
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return value.toString();
}

} // namespace

ScreenshotException::ScreenshotException(QString code, QString message, QVariant details)
    : m_code(std::move(code)), m_message(std::move(message)), m_details(std::move(details)),
      m_what(toString().toStdString())
{
}

ScreenshotException ScreenshotException::fromPlatformException(const QString &code, const QString &message,
                                                               const QVariant &details)
{
    return ScreenshotException(code, message.isNull() ? kUnknownError : message, details);
}

QString ScreenshotException::toString() const
{
    QString text = QStringLiteral("ScreenshotException(") + m_code + QStringLiteral(": ") + m_message;
    if (hasDetails())
        text += QStringLiteral(", details: ") + describe(m_details);
    return text + u')';
}

size_t qHash(const ScreenshotException &error, size_t seed) noexcept
{
    // Equal errors have equal codes and messages; the details do not take part.
    return qHashMulti(seed, error.code(), error.message());
}

} // namespace quorvel::app
