#include "app/orders/folders/order_flags.h"

#include "app/data/stores/order_columns.h"

namespace quorvel::app::order_flags {

namespace {
// Not a column of the orders table; a row handed in from elsewhere may still carry it, and then it decides.
const QString kIsArchive = QStringLiteral("is_archive");
} // namespace

bool holdsValue(const engine::Row &row, const QString &column)
{
    const QVariant value = row.value(column);
    return value.isValid() && !value.isNull();
}

bool isOne(const engine::Row &row, const QString &column)
{
    return row.value(column).toInt() == 1;
}

std::optional<bool> readBoolFlag(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble() != 0.0;
    case QMetaType::QString: {
        const QString text = value.toString().trimmed().toLower();
        if (text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("false"))
            return false;
        bool parsed = false;
        const double number = text.toDouble(&parsed);
        if (!parsed)
            return std::nullopt;
        return number != 0.0;
    }
    default:
        return std::nullopt;
    }
}

bool isOrderArchived(const engine::Row &row)
{
    if (const std::optional<bool> archive = readBoolFlag(row.value(kIsArchive)))
        return *archive;
    return readBoolFlag(row.value(order_columns::kIsFinish)).value_or(false);
}

} // namespace quorvel::app::order_flags
