#pragma once

#include <QWidget>

namespace quorvel::app {

class ArchiveScreenState;
class DatabaseHelper;
class FlagNotifier;
class LinearProgressBar;
class RealNotifier;

// The body of the order archiving dialog: what to do before the check, what the check does, and while it runs a
// progress bar. The check itself is the state's (state()->checkAndMarkArchivedOrders()), started by the dialog.
class ArchiveScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 520;

    // busy and progress are the dialog's; the screen hands them to its state.
    ArchiveScreen(DatabaseHelper &database, FlagNotifier *busy, RealNotifier *progress, QWidget *parent = nullptr);

    ArchiveScreenState *state() const { return m_state; }
    QSize sizeHint() const override;

private:
    void rebuild();

    ArchiveScreenState *m_state;
    LinearProgressBar *m_progressBar;
};

} // namespace quorvel::app
