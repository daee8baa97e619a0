#pragma once

#include "engine/db/row.h"

#include <QString>

namespace quorvel::app {

// How the clients page orders and shows its clients: the split into active and hidden clients, their order, the
// switch position and contract key of a client, the stagger of the tiles' entry and the list's fade edges.
class ClientListRules {
public:
    // A client without an order key counts as 999.
    static constexpr int kDefaultOrderKey = 999;
    // A fade edge shows when the list can scroll more than this many pixels that way.
    static constexpr double kFadeThreshold = 0.5;

    struct Split {
        engine::Rows active;
        engine::Rows hidden;
    };
    // Hidden clients are those whose is_hidden is 1; every other row (a missing value too) is active. Each list is
    // sorted by the order key kolejnosc (stable, missing or null counting as 999) and then reversed, so without keys
    // the newest client comes first.
    static Split split(const engine::Rows &rows);

    // The visibility switch of a client is on only when its is_hidden is 0; a missing value shows it off.
    static bool switchOn(const engine::Row &row);
    // The text a tile's field starts with: the column's value, empty when it is absent or null.
    static QString textOf(const engine::Row &row, const QString &column);

    // The preference key of a client's contract mark: "umowa_" and the id.
    static QString contractKey(qint64 clientId);
    // Whether a locale name ("pl", "pl_PL", "en_US") speaks Polish, after old language codes are mapped to current
    // ones.
    static bool isPolish(const QString &localeName);

    // The place of a tile in the staggered entry: its index among the active tiles, or for a hidden tile the number of
    // active tiles + 1 + its index among the hidden ones.
    static int staggerPosition(bool hidden, int index, int activeCount);

    struct Fades {
        bool top = false;
        bool bottom = false;
        bool operator==(const Fades &) const = default;
    };
    // The fade edges of a list scrolled to `offset` between `minimum` and `maximum`: none unless it can scroll; the
    // top one once it is scrolled past the start, the bottom one while it is short of the end.
    static Fades fades(double minimum, double maximum, double offset);
};

} // namespace quorvel::app
