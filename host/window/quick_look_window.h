#pragma once

#include "host/window/quick_look_content.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>

class QPainter;
class QWidget;

namespace quorvel::host {

class DisplayInfo;

// The quick look at a file: one borderless, topmost preview window centred on the primary monitor's work area (70 %
// of it, at most 1200 by 900 pixels), showing a picture scaled to fit, or the file's name over its text or the
// notice. Esc or Space in the window closes it, and so does the window manager's close; a drag anywhere moves it.
// Showing another file while the window is open loads it into the same window where it stands. Whenever the window
// closes, for whatever reason, the closed callback runs once; when it had the keyboard, its owner takes it back.
//
// All rectangles are physical screen pixels (see DisplayInfo).
class QuickLookWindow : public QObject {
    Q_OBJECT
public:
    static constexpr double kAreaShare = 0.7;
    static constexpr int kMaxWidth = 1200;
    static constexpr int kMaxHeight = 900;
    static constexpr int kTextMargin = 24;
    static constexpr int kNameAdvance = 36;
    // When the owner takes the keyboard back, it asks once more after this long if it does not have it yet.
    static constexpr int kGiveBackRetryMs = 100;

    // `owner` (the main window, or none) owns the preview window; `closed` runs whenever that window closes.
    QuickLookWindow(QWidget *owner, DisplayInfo &display, std::function<void()> closed,
                    QuickLookContent::ThumbnailSource thumbnails);
    // Closes an open preview window first (the closed callback runs).
    ~QuickLookWindow() override;

    // Opens the preview window when none is open, then shows the file in it and brings it to the front; `notice` is
    // the text shown when the file has no preview.
    void showPreview(const QString &path, const QString &notice = QuickLookContent::kNotice);
    // Closes the preview window when one is open.
    void closePreviewWindow();
    bool isOpen() const { return m_preview != nullptr; }
    QWidget *previewWindow() const { return m_preview; }
    const QuickLookContent &content() const { return m_content; }

    // Loads the file into the object; the open window shows it at its next paint.
    void loadPreviewFile(const QString &path, const QString &notice = QuickLookContent::kNotice);
    void clearPreview();
    // Paints the whole preview into `rect`.
    void paintPreview(QPainter &painter, const QRect &rect) const;

    // The preview window's rectangle on a work area: 70 % of it each way (truncated), at most 1200 by 900, centred.
    static QRect previewRect(const QRect &workArea);
    // Where a picture of that size is drawn in `area`: scaled up or down to the largest size that fits with its
    // proportions kept (truncated), centred.
    static QRect pictureRect(const QSize &picture, const QRect &area);

private:
    void windowGone();

    QPointer<QWidget> m_owner;
    DisplayInfo &m_display;
    std::function<void()> m_closed;
    QuickLookContent::ThumbnailSource m_thumbnails;
    QWidget *m_preview = nullptr;
    QuickLookContent m_content;
};

} // namespace quorvel::host
