#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

namespace quorvel::host {

// What covers the panel until the application has drawn its first frame: a dark ground, the logo in
// the middle and an endless progress bar, a light segment sliding left to right across a dark
// track. While the application tells it of work that holds the start up (an upgrade of its database), the bar
// fills to how far that work has come instead, with what is being done written above it. It takes no mouse input;
// what lies beneath gets it. Normal mode only.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLogoSize = 300; // physical pixels, whatever the DPI
    static constexpr int kFrameIntervalMs = 30;
    static constexpr QRgb kBackground = 0xFF141414;
    static constexpr QRgb kTrack = 0xFF282828;
    static constexpr QRgb kSegment = 0xFFDCDCDC;
    static constexpr QRgb kDetail = 0xFF9A9A9A;

    // What the application tells of the work the start waits for: a title, a line below it, and done of total steps.
    struct Progress {
        QString title;
        QString detail;
        int done = 0;
        int total = 0;
        bool operator==(const Progress &other) const = default;
    };
    // The width of the bar's filled part for done of total steps (none for no steps, the whole bar at the end).
    static int filledWidth(int barWidth, int done, int total);

    // Everything in physical pixels of the splash's client area.
    struct Layout {
        int logoSize = kLogoSize;
        QPoint logo;
        int barHeight = 0;
        int barWidth = 0;
        int barLeft = 0;
        int barTop = 0;
        int segmentWidth = 0;
        int step = 0; // how far the segment moves each frame
        bool operator==(const Layout &other) const = default;
    };
    static Layout computeLayout(const QSize &client, unsigned dpi);

    // dpi answers the main window's DPI at each frame.
    SplashWindow(QWidget *parent, std::function<unsigned()> dpi);

    // Covers the parent's whole client area, above its other children.
    void fit();
    Layout layout() const;
    int barOffset() const { return m_barOffset; }
    // One frame of the bar: the segment moves on, and starts again left of the track once it has
    // passed its right end by its own width. Only the bar's rows are drawn again (barRows).
    void advance();
    // The rows of the bar across the whole width, in physical pixels: all that a frame changes.
    QRect barRows(const Layout &layout) const;
    // The splash as it stands, in physical pixels, with its logo (waiting for it if need be).
    QImage render();

    // From now on the bar shows this progress and stands still between the application's reports.
    void showProgress(const Progress &progress);
    const std::optional<Progress> &progress() const { return m_progress; }

signals:
    // Once, when the splash has been drawn the first time.
    void firstPainted();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize physicalSize() const;
    // The widget's own rectangle that covers the physical one.
    QRect logicalRect(const QRect &physical) const;
    void decodeLogo();
    // The decoded logo once it is there; wait blocks until it is.
    void takeLogo(bool wait);
    void paint(QPainter &painter, const QSize &size);
    void paintProgressText(QPainter &painter, const QSize &size, const Layout &layout);

    std::function<unsigned()> m_dpi;
    QImage m_logo;
    QFuture<QImage> m_logoDecode;
    QFutureWatcher<QImage> m_logoWatcher;
    int m_barOffset = 0;
    std::optional<Progress> m_progress;
    bool m_painted = false;
    QTimer m_timer;
};

} // namespace quorvel::host
