#pragma once

#include "app/settings/page/settings_page_platform.h"

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

namespace quorvel::app {

class DatabaseHelper;
class DirectoryMigrationState;
class LoadingRing;

// The folders section's row "Migrate Orders directory", a text button: a tap or a key press explains the move in a
// dialog whose OK starts it. While the move runs, a small ring stands where the help icon was and taps do nothing;
// its result line follows below.
class DirectoryMigrationRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kIconSize = 16;
    // Between the button's rounded ground and its label.
    static constexpr int kTextInset = 8;

    // Without a platform the row uses the host's folder channel and notices over its window.
    explicit DirectoryMigrationRow(DatabaseHelper &database, QWidget *parent = nullptr,
                                   std::shared_ptr<SettingsPagePlatform> platform = nullptr);
    // The row of a move that its page holds.
    explicit DirectoryMigrationRow(DirectoryMigrationState &state, QWidget *parent = nullptr);

    DirectoryMigrationState &state() const { return *m_state; }

    // Shows the explanation, unless a move runs; its OK closes it and starts the move.
    void showDirectoryMigrationDialog();

private:
    void build();
    void refresh();

    DirectoryMigrationState *m_state;
    QPushButton *m_row;
    QLabel *m_help;
    LoadingRing *m_ring;
    QLabel *m_status;
};

} // namespace quorvel::app
