#pragma once

#include "app/stats/archive/monthly_statistics_selector_state.h"
#include "app/stats/archive/statistics_archive_export.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;

namespace quorvel::app {

class LinearProgressBar;
class LoadingRing;

// The statistics archive: the figures of one month, picked with a year and a month selector, above a button that
// exports every month to a CSV file. While the earliest recorded date is read it shows a turning ring alone; when
// there is none, or it cannot be read, a text in its place says so. A long export shows its progress as a bar in the
// gap above the button (taking no room from the figures), and the selectors stay usable while it runs.
class MonthlyStatisticsSelector : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSelectorSpacing = 8;
    static constexpr int kButtonIconSize = 18;
    // How far the progress bar's top lies above the button's.
    static constexpr int kProgressGap = 8;

    // The export asks for its file with the save dialog given (the platform's by default).
    explicit MonthlyStatisticsSelector(StatisticsArchiveExport::Sources sources,
                                       StatisticsArchiveExport::SaveDialog saveDialog = {}, QWidget *parent = nullptr);

    // The height of the shown archive: 70 % of the window's height plus 20.
    static int contentHeight(int windowHeight);
    void setContentHeight(int height);

    MonthlyStatisticsSelectorState &state() { return m_state; }
    StatisticsArchiveExport &exporter() { return *m_export; }
    QComboBox *yearSelector() const { return m_years; }
    QComboBox *monthSelector() const { return m_months; }
    QPushButton *exportButton() const { return m_exportButton; }
    // The bar of a long export's progress; hidden while none is shown.
    LinearProgressBar *exportProgress() const { return m_exportProgress; }
    // The text in the middle of the figures area, or in place of the whole archive.
    QLabel *figuresMessage() const { return m_figuresMessage; }
    QLabel *archiveMessage() const { return m_archiveMessage; }
    // The ring shown alone while the earliest recorded date is read.
    LoadingRing *startRing() const { return m_loading; }
    // The value labels of the figures shown, in order.
    QList<QLabel *> figureValues() const;
    // What changes while the rest of the archive stands still: the loading rings, the export's button (its turning
    // ring) and its progress.
    QList<QWidget *> changingWidgets() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void refreshSelectors();
    void refreshFigures();
    void refreshButton();
    void refreshExportProgress();
    void placeExportProgress();
    void paintBusyIcon();
    void startExport();

    MonthlyStatisticsSelectorState m_state;
    StatisticsArchiveExport *m_export;
    LoadingRing *m_loading;
    QLabel *m_archiveMessage;
    QWidget *m_content;
    QComboBox *m_years;
    QComboBox *m_months;
    QWidget *m_figuresLoading;
    QLabel *m_figuresMessage;
    QScrollArea *m_figuresScroll;
    QWidget *m_figures;
    QVBoxLayout *m_figuresColumn;
    LinearProgressBar *m_exportProgress;
    QPushButton *m_exportButton;
    QTimer *m_busySpin;
    int m_busyAngle = 0;
};

} // namespace quorvel::app
