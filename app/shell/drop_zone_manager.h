#pragma once

#include <QString>
#include <QStringList>

namespace quorvel::app {

// Which drop target takes files dragged onto the window: a stack of zone ids whose top is the one
// target that reacts. Screens put their zone on top when they start or come back into view and take
// it off when they end. An id is on the stack at most once.
class DropZoneManager {
public:
    static inline const QString kOrdersCard = QStringLiteral("drop_zone_orders_card");
    static inline const QString kAddClient = QStringLiteral("drop_zone_add_client");
    static inline const QString kCommandCenter = QStringLiteral("drop_zone_command_center");
    static inline const QString kOrderFilesPanel = QStringLiteral("drop_zone_order_files_panel");
    static inline const QString kReferenceBoard = QStringLiteral("drop_zone_reference_board");

    static DropZoneManager &instance();

    // Moves the id to the top (or puts it there).
    void setActive(const QString &zoneId);
    // Takes the id off wherever it is; the zone below becomes the top when it was on top.
    void deactivate(const QString &zoneId);
    bool isActive(const QString &zoneId) const;

    const QStringList &stack() const { return m_stack; }
    void resetForTests() { m_stack.clear(); }

private:
    QStringList m_stack;
};

} // namespace quorvel::app
