#pragma once

#include "app/data/db/date_format_option.h"
#include "app/data/storage/path_guard.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::app {

class SettingsStore;

// The kinds of value one slot of an order folder's name can hold, in their stored order.
enum class OrderFolderSegment { clientName, orderNumber, description, date, none };

// The separators written between neighbouring slots, in their stored order.
enum class OrderFolderSeparator { dot, dash, underscore, space };

// Ids as stored in the setting order_folder_format: the values' names spelled exactly.
struct OrderFolderSegmentX {
    static QString id(OrderFolderSegment segment);
    // The value whose id equals the text exactly (case-sensitive), or none.
    static std::optional<OrderFolderSegment> fromId(const QString &id);
};

struct OrderFolderSeparatorX {
    static QString id(OrderFolderSeparator separator);
    static std::optional<OrderFolderSeparator> fromId(const QString &id);
    // The character written into folder names: ".", "-", "_" or one blank.
    static QString character(OrderFolderSeparator separator);
};

// The rule by which an order's folder is named inside its client's folder: four slots and a separator between each
// pair of neighbours. Stored as "clientName|orderNumber|none|none::dot|dot|dot" (segment ids, "::", separator ids).
// Immutable; the constructor takes both lists as they are.
class OrderFolderFormat {
public:
    OrderFolderFormat(QList<OrderFolderSegment> segments, QList<OrderFolderSeparator> separators);

    // Client name and order number, joined by dots.
    static OrderFolderFormat defaultFormat();
    // The folder-name presets offered at first set-up: 1 client name, order number and date (dot, underscore);
    // 2 the order number alone; 0 and every other number the default rule.
    static OrderFolderFormat forPreset(int preset);
    // Parses a stored text; never fails: a malformed text gives the default rule (or its segments with dots).
    static OrderFolderFormat fromStored(const std::optional<QString> &stored);
    // Reads the setting (through the settings cache); when it is absent or empty, stores the default and returns it.
    static QCoro::Task<OrderFolderFormat> load(SettingsStore &settings);

    QCoro::Task<> save(SettingsStore &settings) const;
    QString serialize() const;
    bool hasOrderNumber() const;

    // The most bytes (UTF-8) of an order folder's name: a folder name's limit less the room that the mark of a
    // deleted order ("_DELETED", put after the name) takes.
    static constexpr qsizetype kMaxNameBytes = PathGuard::kMaxNameBytes - 8;

    // The folder name for one order, or the empty text when every slot is empty (the caller then names the folder
    // itself). The date slot uses the user's date format unless an override is given; every slot text is made safe
    // for a file name ("/" and the like become "-"). A name that would take more than kMaxNameBytes bytes has its
    // typed slots (client name, description) cut in whole characters, the longer one first, while the order number
    // and the date stay whole; `shortened` tells whether that happened.
    QString buildName(const QString &clientName, const QString &description, const QDateTime &date,
                      const QString &orderNumber, std::optional<DateFormatOption> dateFormatOverride = std::nullopt,
                      bool *shortened = nullptr) const;

    QList<OrderFolderSegment> segments() const { return m_segments; }
    QList<OrderFolderSeparator> separators() const { return m_separators; }
    bool operator==(const OrderFolderFormat &other) const = default;

private:
    static QList<OrderFolderSeparator> parseSeparators(const std::optional<QString> &stored);
    QString valueForSlot(OrderFolderSegment segment, const QString &clientName, const QString &description,
                         const QDateTime &date, const QString &orderNumber,
                         std::optional<DateFormatOption> dateFormatOverride) const;
    static QString sanitizeSegment(const QString &text);

    QList<OrderFolderSegment> m_segments;
    QList<OrderFolderSeparator> m_separators;
};

} // namespace quorvel::app
