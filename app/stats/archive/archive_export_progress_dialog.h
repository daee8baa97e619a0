#pragma once

#include "app/ui/dialog/quorvel_dialog.h"

namespace quorvel::app {

class LinearProgressBar;

// "Exporting..." over the archive while a long CSV export reads its months: a bar in the primary colour showing the
// share of months read. Neither a click beside it nor Escape closes it; the export closes it when it ends.
class ArchiveExportProgressDialog : public QuorvelDialog {
    Q_OBJECT
public:
    static constexpr int kBarWidth = 220;

    explicit ArchiveExportProgressDialog(QWidget *context);

    // Months read so far of all the months exported.
    void setProgress(int done, int total);
    // The share shown, in thousandths.
    int shownPermille() const;

private:
    LinearProgressBar *m_bar;
};

} // namespace quorvel::app
