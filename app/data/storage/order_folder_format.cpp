#include "app/data/storage/order_folder_format.h"

#include "app/core/unicode_text.h"
#include "app/data/db/date_format_preferences.h"
#include "app/data/db/date_pattern_style.h"
#include "app/data/db/settings_keys.h"
#include "app/data/db/settings_store.h"

#include <algorithm>

namespace quorvel::app {

namespace {
struct SegmentEntry {
    OrderFolderSegment segment;
    const char *id;
};
constexpr SegmentEntry kSegments[] = {{OrderFolderSegment::clientName, "clientName"},
                                      {OrderFolderSegment::orderNumber, "orderNumber"},
                                      {OrderFolderSegment::description, "description"},
                                      {OrderFolderSegment::date, "date"},
                                      {OrderFolderSegment::none, "none"}};

struct SeparatorEntry {
    OrderFolderSeparator separator;
    const char *id;
    const char *character;
};
constexpr SeparatorEntry kSeparators[] = {{OrderFolderSeparator::dot, "dot", "."},
                                          {OrderFolderSeparator::dash, "dash", "-"},
                                          {OrderFolderSeparator::underscore, "underscore", "_"},
                                          {OrderFolderSeparator::space, "space", " "}};

const QString kSlotJoin = QStringLiteral("|");
const QString kPartJoin = QStringLiteral("::");
// Characters that a file name may not hold on the systems the orders folder lives on.
const QString kForbidden = QStringLiteral("\\/:\"*?<>|");

QList<OrderFolderSeparator> threeDots()
{
    return {OrderFolderSeparator::dot, OrderFolderSeparator::dot, OrderFolderSeparator::dot};
}

QString collapseWhitespace(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool inRun = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            if (!inRun)
                out.append(QLatin1Char(' '));
            inRun = true;
        } else {
            out.append(c);
            inRun = false;
        }
    }
    return out;
}
} // namespace

QString OrderFolderSegmentX::id(OrderFolderSegment segment)
{
    for (const SegmentEntry &entry : kSegments)
        if (entry.segment == segment)
            return QString::fromLatin1(entry.id);
    return QString();
}

std::optional<OrderFolderSegment> OrderFolderSegmentX::fromId(const QString &id)
{
    for (const SegmentEntry &entry : kSegments)
        if (id == QLatin1String(entry.id))
            return entry.segment;
    return std::nullopt;
}

QString OrderFolderSeparatorX::id(OrderFolderSeparator separator)
{
    for (const SeparatorEntry &entry : kSeparators)
        if (entry.separator == separator)
            return QString::fromLatin1(entry.id);
    return QString();
}

std::optional<OrderFolderSeparator> OrderFolderSeparatorX::fromId(const QString &id)
{
    for (const SeparatorEntry &entry : kSeparators)
        if (id == QLatin1String(entry.id))
            return entry.separator;
    return std::nullopt;
}

QString OrderFolderSeparatorX::character(OrderFolderSeparator separator)
{
    for (const SeparatorEntry &entry : kSeparators)
        if (entry.separator == separator)
            return QString::fromLatin1(entry.character);
    return QString();
}

OrderFolderFormat::OrderFolderFormat(QList<OrderFolderSegment> segments, QList<OrderFolderSeparator> separators)
    : m_segments(std::move(segments)), m_separators(std::move(separators))
{
}

OrderFolderFormat OrderFolderFormat::defaultFormat()
{
    return OrderFolderFormat({OrderFolderSegment::clientName, OrderFolderSegment::orderNumber, OrderFolderSegment::none,
                              OrderFolderSegment::none},
                             threeDots());
}

OrderFolderFormat OrderFolderFormat::forPreset(int preset)
{
    switch (preset) {
    case 1:
        return OrderFolderFormat(
            {OrderFolderSegment::clientName, OrderFolderSegment::orderNumber, OrderFolderSegment::date,
             OrderFolderSegment::none},
            {OrderFolderSeparator::dot, OrderFolderSeparator::underscore, OrderFolderSeparator::dot});
    case 2:
        return OrderFolderFormat({OrderFolderSegment::orderNumber, OrderFolderSegment::none, OrderFolderSegment::none,
                                  OrderFolderSegment::none},
                                 threeDots());
    default:
        return defaultFormat();
    }
}

OrderFolderFormat OrderFolderFormat::fromStored(const std::optional<QString> &stored)
{
    if (!stored || stored->trimmed().isEmpty())
        return defaultFormat();
    const QStringList parts = stored->split(kPartJoin);
    const QStringList slotIds = parts.first().split(kSlotJoin);
    if (slotIds.size() != 4)
        return defaultFormat();
    QList<OrderFolderSegment> segments;
    for (const QString &slot : slotIds) {
        const std::optional<OrderFolderSegment> segment = OrderFolderSegmentX::fromId(slot.trimmed());
        if (!segment)
            return defaultFormat();
        segments.append(*segment);
    }
    // A rule without the order number could give two orders the same folder: it is never used.
    if (!segments.contains(OrderFolderSegment::orderNumber))
        return defaultFormat();
    const std::optional<QString> separatorText = parts.size() >= 2 ? std::optional<QString>(parts.at(1)) : std::nullopt;
    return OrderFolderFormat(segments, parseSeparators(separatorText));
}

QList<OrderFolderSeparator> OrderFolderFormat::parseSeparators(const std::optional<QString> &stored)
{
    if (!stored || stored->trimmed().isEmpty())
        return threeDots();
    const QStringList pieces = stored->split(kSlotJoin);
    if (pieces.size() != 3)
        return threeDots();
    QList<OrderFolderSeparator> separators;
    for (const QString &piece : pieces) {
        const std::optional<OrderFolderSeparator> separator = OrderFolderSeparatorX::fromId(piece.trimmed());
        if (!separator)
            return threeDots();
        separators.append(*separator);
    }
    return separators;
}

QCoro::Task<OrderFolderFormat> OrderFolderFormat::load(SettingsStore &settings)
{
    const std::optional<QString> stored = co_await settings.getSettingSafe(settings_keys::kOrderFolderFormat);
    const OrderFolderFormat format = fromStored(stored);
    if (!stored || stored->isEmpty())
        co_await format.save(settings);
    co_return format;
}

QCoro::Task<> OrderFolderFormat::save(SettingsStore &settings) const
{
    return settings.insertOrUpdateSetting(settings_keys::kOrderFolderFormat, serialize());
}

QString OrderFolderFormat::serialize() const
{
    QStringList segments;
    for (OrderFolderSegment segment : m_segments)
        segments.append(OrderFolderSegmentX::id(segment));
    QStringList separators;
    for (OrderFolderSeparator separator : m_separators)
        separators.append(OrderFolderSeparatorX::id(separator));
    return segments.join(kSlotJoin) + kPartJoin + separators.join(kSlotJoin);
}

bool OrderFolderFormat::hasOrderNumber() const
{
    return m_segments.contains(OrderFolderSegment::orderNumber);
}

QString OrderFolderFormat::buildName(const QString &clientName, const QString &description, const QDateTime &date,
                                     const QString &orderNumber, std::optional<DateFormatOption> dateFormatOverride,
                                     bool *shortened) const
{
    // The slots written, each with the separator before it.
    struct Part {
        QString separator;
        QString text;
        bool typed; // user text, which may be cut; the number and the date never are
    };
    QList<Part> parts;
    for (int position = 0; position < m_segments.size(); ++position) {
        const OrderFolderSegment segment = m_segments.at(position);
        const QString text = valueForSlot(segment, clientName, description, date, orderNumber, dateFormatOverride);
        if (text.isEmpty())
            continue;
        // The separator between this slot and the one before it, whether or not that one was written.
        QString separator;
        if (!parts.isEmpty() && !m_separators.isEmpty()) {
            const int index = std::clamp(position - 1, 0, int(m_separators.size()) - 1);
            separator = OrderFolderSeparatorX::character(m_separators.at(index));
        }
        const bool typed = segment == OrderFolderSegment::clientName || segment == OrderFolderSegment::description;
        parts.append(Part{separator, text, typed});
    }

    qsizetype bytes = 0;
    qsizetype fixedBytes = 0;
    QList<qsizetype> typedParts;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const qsizetype size = parts.at(i).separator.toUtf8().size() + parts.at(i).text.toUtf8().size();
        bytes += size;
        if (parts.at(i).typed)
            typedParts.append(i);
        fixedBytes += parts.at(i).typed ? parts.at(i).separator.toUtf8().size() : size;
    }
    const bool tooLong = bytes > kMaxNameBytes && !typedParts.isEmpty();
    if (shortened)
        *shortened = tooLong;
    if (tooLong) {
        // The room left by the fixed slots is shared out: the shorter text keeps all it has when that is less than
        // an even share, the longer one takes the rest.
        std::stable_sort(typedParts.begin(), typedParts.end(), [&parts](qsizetype a, qsizetype b) {
            return parts.at(a).text.toUtf8().size() < parts.at(b).text.toUtf8().size();
        });
        qsizetype room = std::max<qsizetype>(0, kMaxNameBytes - fixedBytes);
        for (qsizetype n = 0; n < typedParts.size(); ++n) {
            Part &part = parts[typedParts.at(n)];
            const qsizetype share = room / (typedParts.size() - n);
            part.text = sanitizeSegment(UnicodeText::leftWithinUtf8Bytes(part.text, share));
            room -= part.text.toUtf8().size();
        }
    }

    QString name;
    for (const Part &part : std::as_const(parts)) {
        if (part.text.isEmpty())
            continue;
        if (!name.isEmpty())
            name += part.separator;
        name += part.text;
    }
    return name;
}

QString OrderFolderFormat::valueForSlot(OrderFolderSegment segment, const QString &clientName,
                                        const QString &description, const QDateTime &date, const QString &orderNumber,
                                        std::optional<DateFormatOption> dateFormatOverride) const
{
    switch (segment) {
    case OrderFolderSegment::clientName:
        return sanitizeSegment(clientName);
    case OrderFolderSegment::orderNumber:
        return sanitizeSegment(orderNumber);
    case OrderFolderSegment::description:
        return sanitizeSegment(description);
    case OrderFolderSegment::date:
        if (dateFormatOverride)
            return sanitizeSegment(date.date().toString(pattern(*dateFormatOverride)));
        return sanitizeSegment(DateFormatPreferences::instance().format(date, DatePatternStyle::date));
    case OrderFolderSegment::none:
        return QString();
    }
    return QString();
}

QString OrderFolderFormat::sanitizeSegment(const QString &text)
{
    // Control and format characters (a direction override would show the name turned round) never reach a name.
    QString value = UnicodeText::withoutControls(text).trimmed();
    if (value.isEmpty())
        return QString();
    value = collapseWhitespace(value);
    for (QChar &c : value)
        if (kForbidden.contains(c))
            c = QLatin1Char('-');
    while (value.endsWith(QLatin1Char('.')))
        value.chop(1);
    return value.trimmed();
}

} // namespace quorvel::app
