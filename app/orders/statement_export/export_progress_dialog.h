#pragma once

#include "app/ui/dialog/quorvel_dialog.h"

namespace quorvel::app {

class LinearProgressBar;
class RealNotifier;

// "Generating PDF" over the screen while a statement is written: a bar 220 px wide in the primary colour that runs
// without a value while the progress is exactly 0 (or below) and otherwise shows the share done. Neither a click
// beside it nor Escape closes it; the export closes it when it ends.
class ExportProgressDialog : public QuorvelDialog {
    Q_OBJECT
public:
    static constexpr int kBarWidth = 220;

    ExportProgressDialog(RealNotifier &progress, QWidget *context);

    bool isIndeterminate() const;
    int shownPermille() const;

private:
    void follow(double value);

    LinearProgressBar *m_bar;
};

} // namespace quorvel::app
