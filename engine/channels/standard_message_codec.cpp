#include "engine/channels/standard_message_codec.h"

#include <QtEndian>

#include <bit>
#include <limits>
#include <stdexcept>

namespace quorvel::engine {

namespace {

enum class Type : quint8 {
    Null = 0,
    True = 1,
    False = 2,
    Int32 = 3,
    Int64 = 4,
    Float64 = 6,
    String = 7,
    Uint8List = 8,
    Int32List = 9,
    Int64List = 10,
    Float64List = 11,
    List = 12,
    Map = 13,
};

// Deeper nesting than this is taken for garbage rather than data, and keeps the reader off the stack's end.
constexpr int kMaxDepth = 256;
constexpr quint8 kSize16 = 254;
constexpr quint8 kSize32 = 255;

[[noreturn]] void failMessageCodec(const QString &reason)
{
    throw std::invalid_argument(QStringLiteral("StandardMessageCodec: %1").arg(reason).toStdString());
}

class Writer {
public:
    explicit Writer(QByteArray &buffer) : m_buffer(buffer) {}

    void value(const QVariant &value);

private:
    void type(Type type) { m_buffer.append(char(type)); }
    void size(qsizetype size);
    void align(qsizetype alignment);
    void bytes(const char *data, qsizetype count) { m_buffer.append(data, count); }

    template <typename T> void raw(T value)
    {
        const T little = qToLittleEndian(value);
        bytes(reinterpret_cast<const char *>(&little), sizeof little);
    }
    void rawDouble(double value) { raw(std::bit_cast<quint64>(value)); }

    void int64(qint64 value);
    void string(const QString &text);
    template <typename T> void typedList(Type type, const QList<T> &list);
    template <typename List> void list(const List &list);
    template <typename Map> void map(const Map &map);

    QByteArray &m_buffer;
};

void Writer::size(qsizetype size)
{
    if (size < kSize16) {
        m_buffer.append(char(size));
    } else if (size <= std::numeric_limits<quint16>::max()) {
        m_buffer.append(char(kSize16));
        raw(quint16(size));
    } else if (quint64(size) <= std::numeric_limits<quint32>::max()) {
        m_buffer.append(char(kSize32));
        raw(quint32(size));
    } else {
        failMessageCodec(QStringLiteral("%1 elements do not fit in a message").arg(size));
    }
}

void Writer::align(qsizetype alignment)
{
    const qsizetype rest = m_buffer.size() % alignment;
    if (rest != 0)
        m_buffer.append(alignment - rest, '\0');
}

void Writer::int64(qint64 value)
{
    type(Type::Int64);
    raw(value);
}

void Writer::string(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    type(Type::String);
    size(utf8.size());
    bytes(utf8.constData(), utf8.size());
}

template <typename T> void Writer::typedList(Type listType, const QList<T> &list)
{
    type(listType);
    size(list.size());
    align(sizeof(T));
    for (const T element : list) {
        if constexpr (std::is_same_v<T, double>)
            rawDouble(element);
        else
            raw(element);
    }
}

template <typename List> void Writer::list(const List &list)
{
    type(Type::List);
    size(list.size());
    for (const auto &element : list)
        value(element);
}

template <typename Map> void Writer::map(const Map &map)
{
    type(Type::Map);
    size(map.size());
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        string(it.key());
        value(it.value());
    }
}

void Writer::value(const QVariant &value)
{
    const int typeId = value.typeId();
    switch (typeId) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        type(Type::Null);
        return;
    case QMetaType::Bool:
        type(value.toBool() ? Type::True : Type::False);
        return;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        type(Type::Int32);
        raw(qint32(value.toInt()));
        return;
    case QMetaType::UInt: {
        const uint number = value.toUInt();
        if (number <= uint(std::numeric_limits<qint32>::max())) {
            type(Type::Int32);
            raw(qint32(number));
        } else {
            int64(qint64(number));
        }
        return;
    }
    case QMetaType::Long:
    case QMetaType::LongLong:
        int64(value.toLongLong());
        return;
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong number = value.toULongLong();
        if (number > qulonglong(std::numeric_limits<qint64>::max()))
            failMessageCodec(QStringLiteral("%1 does not fit in a signed 64-bit integer").arg(number));
        int64(qint64(number));
        return;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        type(Type::Float64);
        align(8);
        rawDouble(value.toDouble());
        return;
    case QMetaType::QString:
        string(value.toString());
        return;
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        type(Type::Uint8List);
        size(data.size());
        bytes(data.constData(), data.size());
        return;
    }
    case QMetaType::QStringList:
        list(value.toStringList());
        return;
    case QMetaType::QVariantList:
        list(value.toList());
        return;
    case QMetaType::QVariantMap:
        map(value.toMap());
        return;
    case QMetaType::QVariantHash:
        map(value.toHash());
        return;
    default:
        break;
    }
    if (typeId == qMetaTypeId<QList<int>>()) {
        typedList(Type::Int32List, value.value<QList<int>>());
    } else if (typeId == qMetaTypeId<QList<qint64>>()) {
        typedList(Type::Int64List, value.value<QList<qint64>>());
    } else if (typeId == qMetaTypeId<QList<double>>()) {
        typedList(Type::Float64List, value.value<QList<double>>());
    } else {
        failMessageCodec(QStringLiteral("cannot encode a value of type %1").arg(QString::fromLatin1(value.typeName())));
    }
}

class Reader {
public:
    Reader(const QByteArray &buffer, qsizetype position) : m_buffer(buffer), m_position(position) {}

    QVariant value(int depth);
    qsizetype position() const { return m_position; }

private:
    qsizetype remaining() const { return m_buffer.size() - m_position; }
    const char *take(qsizetype count);
    quint8 byte() { return quint8(*take(1)); }
    qsizetype size();
    void align(qsizetype alignment);

    template <typename T> T raw() { return qFromLittleEndian<T>(take(sizeof(T))); }
    double rawDouble() { return std::bit_cast<double>(raw<quint64>()); }

    template <typename T> QList<T> typedList();
    QString mapKey(const QVariant &key) const;

    const QByteArray &m_buffer;
    qsizetype m_position;
};

const char *Reader::take(qsizetype count)
{
    if (m_position < 0 || count > remaining())
        failMessageCodec(
            QStringLiteral("the message ends at byte %1, before the value it announces").arg(m_buffer.size()));
    const char *data = m_buffer.constData() + m_position;
    m_position += count;
    return data;
}

qsizetype Reader::size()
{
    const quint8 first = byte();
    if (first == kSize16)
        return raw<quint16>();
    if (first == kSize32)
        return raw<quint32>();
    return first;
}

void Reader::align(qsizetype alignment)
{
    const qsizetype rest = m_position % alignment;
    if (rest != 0)
        take(alignment - rest);
}

template <typename T> QList<T> Reader::typedList()
{
    const qsizetype count = size();
    align(sizeof(T));
    if (count > remaining() / qsizetype(sizeof(T)))
        failMessageCodec(QStringLiteral("a list of %1 numbers does not fit in the rest of the message").arg(count));
    QList<T> list;
    list.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        if constexpr (std::is_same_v<T, double>)
            list.append(rawDouble());
        else
            list.append(raw<T>());
    }
    return list;
}

QString Reader::mapKey(const QVariant &key) const
{
    switch (key.typeId()) {
    case QMetaType::UnknownType:
        return QString();
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return key.toString();
    default:
        failMessageCodec(
            QStringLiteral("a map key of type %1 cannot become text").arg(QString::fromLatin1(key.typeName())));
    }
}

QVariant Reader::value(int depth)
{
    if (depth > kMaxDepth)
        failMessageCodec(QStringLiteral("values nest deeper than %1 levels").arg(kMaxDepth));
    const qsizetype start = m_position;
    switch (Type(byte())) {
    case Type::Null:
        return QVariant();
    case Type::True:
        return true;
    case Type::False:
        return false;
    case Type::Int32:
        return int(raw<qint32>());
    case Type::Int64:
        return qlonglong(raw<qint64>());
    case Type::Float64:
        align(8);
        return rawDouble();
    case Type::String: {
        const qsizetype count = size();
        return QString::fromUtf8(take(count), count);
    }
    case Type::Uint8List: {
        const qsizetype count = size();
        return QByteArray(take(count), count);
    }
    case Type::Int32List:
        return QVariant::fromValue(typedList<qint32>());
    case Type::Int64List:
        return QVariant::fromValue(typedList<qint64>());
    case Type::Float64List:
        return QVariant::fromValue(typedList<double>());
    case Type::List: {
        const qsizetype count = size();
        // Every value takes at least its type byte.
        if (count > remaining())
            failMessageCodec(QStringLiteral("a list of %1 values does not fit in the rest of the message").arg(count));
        QVariantList list;
        list.reserve(count);
        for (qsizetype i = 0; i < count; ++i)
            list.append(value(depth + 1));
        return list;
    }
    case Type::Map: {
        const qsizetype count = size();
        if (count > remaining() / 2)
            failMessageCodec(QStringLiteral("a map of %1 entries does not fit in the rest of the message").arg(count));
        QVariantMap map;
        for (qsizetype i = 0; i < count; ++i) {
            const QString key = mapKey(value(depth + 1));
            map.insert(key, value(depth + 1));
        }
        return map;
    }
    }
    failMessageCodec(QStringLiteral("unknown type byte %1 at byte %2").arg(quint8(m_buffer.at(start))).arg(start));
}

} // namespace

QByteArray StandardMessageCodec::encodeMessage(const QVariant &message)
{
    QByteArray buffer;
    writeValue(buffer, message);
    return buffer;
}

QVariant StandardMessageCodec::decodeMessage(const QByteArray &message)
{
    if (message.isEmpty())
        return QVariant();
    qsizetype position = 0;
    QVariant value = readValue(message, position);
    if (position != message.size())
        failMessageCodec(QStringLiteral("%1 bytes left over after the value").arg(message.size() - position));
    return value;
}

void StandardMessageCodec::writeValue(QByteArray &buffer, const QVariant &value)
{
    Writer(buffer).value(value);
}

QVariant StandardMessageCodec::readValue(const QByteArray &buffer, qsizetype &position)
{
    Reader reader(buffer, position);
    QVariant value = reader.value(0);
    position = reader.position();
    return value;
}

} // namespace quorvel::engine
