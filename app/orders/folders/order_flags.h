#pragma once

#include "engine/db/row.h"

#include <QVariant>

#include <optional>

// Flags of an order row as both order screens read them: rows from different queries carry their flags as numbers,
// booleans or texts, or not at all.
namespace quorvel::app::order_flags {

// The flag a value stands for: a boolean is itself, a number is true when not zero, a text is "true" or "false" (any
// case) or else a number; missing, null and anything else stand for no flag.
std::optional<bool> readBoolFlag(const QVariant &value);

// Whether the row holds a value in the column (null and missing do not).
bool holdsValue(const engine::Row &row, const QString &column);
// Whether the column holds the number 1, the stored form of a set flag (null and missing count as 0).
bool isOne(const engine::Row &row, const QString &column);

// Archived: is_archive decides when the row holds a flag there, else is_finish; neither means not archived. Only
// is_finish exists in the database (the archive check sets it when the order's folder is gone).
bool isOrderArchived(const engine::Row &row);

} // namespace quorvel::app::order_flags
