#pragma once

#include "app/ui/dialog/quorvel_dialog.h"

namespace quorvel::app {

class ArchiveScreen;
class DatabaseHelper;
class FlagNotifier;
class QuorvelDialogAction;
class RealNotifier;

// The settings' "Order archiving" dialog: the archive screen with its busy and progress values, a "Close" button and
// the button that starts the check ("Checking..." while it runs). While a check runs both buttons are disabled and
// neither a click beside the dialog nor Escape closes it. Deletes itself, with both values, when closed.
// The settings screen opens it: (new ArchiveDialog(context, database))->open().
class ArchiveDialog : public QuorvelDialog {
    Q_OBJECT
public:
    ArchiveDialog(QWidget *context, DatabaseHelper &database);

    ArchiveScreen *screen() const { return m_screen; }
    FlagNotifier *busy() const { return m_busy; }
    RealNotifier *progress() const { return m_progress; }
    QuorvelDialogAction *closeButton() const { return m_closeButton; }
    QuorvelDialogAction *startButton() const { return m_startButton; }

private:
    void showBusy();

    FlagNotifier *m_busy;
    RealNotifier *m_progress;
    ArchiveScreen *m_screen;
    QuorvelDialogAction *m_closeButton;
    QuorvelDialogAction *m_startButton;
};

} // namespace quorvel::app
