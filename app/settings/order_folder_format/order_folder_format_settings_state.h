#pragma once

#include "app/data/storage/order_folder_format.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

namespace quorvel::app {

class SettingsStore;

// What the order-folder format panel edits: the rule (read from the settings once), the picks made since, and
// whether the rule is being loaded, saved, or used to rename the existing folders (with how far that has come).
// Nothing is stored by a pick; the panel stores the rule when one of its buttons is pressed.
class OrderFolderFormatSettingsState : public QObject {
    Q_OBJECT
public:
    static constexpr int kSlotCount = 4;
    static constexpr int kSeparatorCount = 3;

    explicit OrderFolderFormatSettingsState(QObject *parent = nullptr);

    // Reads the stored rule (the default when it is missing or unusable) and ends loading.
    QCoro::Task<> load(SettingsStore &settings);

    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    bool isMigrating() const { return m_migrating; }
    // The rule being edited; the default rule while none has been read.
    OrderFolderFormat format() const;
    // Folders renamed so far and in all, while a migration renames them.
    std::optional<std::pair<int, int>> progress() const { return m_progress; }

    // Each pick replaces one slot or one separator; a pick of nothing, or of a position that does not exist, changes
    // nothing.
    void updateSlot(int slot, std::optional<OrderFolderSegment> segment);
    void updateSeparator(int index, std::optional<OrderFolderSeparator> separator);

    void setSaving(bool saving);
    // Ending a migration also forgets its progress.
    void setMigrating(bool migrating);
    void setProgress(int done, int total);

signals:
    void changed();

private:
    std::optional<OrderFolderFormat> m_format;
    bool m_loading = true;
    bool m_saving = false;
    bool m_migrating = false;
    std::optional<std::pair<int, int>> m_progress;
};

} // namespace quorvel::app
