#include "app/platform/screenshot/captured_data.h"

#include "engine/channels/channel_names.h"

#include <QVariantMap>

#include <limits>

namespace quorvel::app {

namespace names = engine::channel_names;

namespace {

// An integer entry of the answer: the channel carries 32 or 64 bits; anything else, or a value beyond an int, is
// malformed.
int integerEntry(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    const int type = value.typeId();
    if (type != QMetaType::Int && type != QMetaType::LongLong)
        throw MalformedCaptureError(QStringLiteral("The capture's \"%1\" is not an integer").arg(key).toStdString());
    const qint64 number = value.toLongLong();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        throw MalformedCaptureError(QStringLiteral("The capture's \"%1\" is out of range").arg(key).toStdString());
    return int(number);
}

} // namespace

CapturedData CapturedData::fromMap(const QVariant &answer)
{
    if (answer.typeId() != QMetaType::QVariantMap)
        throw MalformedCaptureError("The capture's answer is not a map");
    const QVariantMap map = answer.toMap();
    const int width = integerEntry(map, names::kWidthAnswer);
    const int height = integerEntry(map, names::kHeightAnswer);
    const QVariant bytes = map.value(names::kBytesAnswer);
    if (bytes.typeId() != QMetaType::QByteArray)
        throw MalformedCaptureError("The capture's \"bytes\" are not a byte array");
    return CapturedData(width, height, bytes.toByteArray());
}

quint64 CapturedData::hashCode() const
{
    quint64 hash = 17;
    hash = 37 * hash + quint64(qint64(m_width));
    hash = 37 * hash + quint64(qint64(m_height));
    for (const char byte : m_bytes)
        hash = 37 * hash + quint64(static_cast<unsigned char>(byte));
    return hash;
}

QString CapturedData::toString() const
{
    return QStringLiteral("CapturedData(width: %1, height: %2, bytes: %3 bytes)")
        .arg(m_width)
        .arg(m_height)
        .arg(m_bytes.size());
}

size_t qHash(const CapturedData &data, size_t seed) noexcept
{
    return size_t(data.hashCode()) ^ seed;
}

} // namespace quorvel::app
