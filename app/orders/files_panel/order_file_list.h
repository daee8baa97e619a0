#pragma once

#include "app/orders/files_panel/order_file_entry.h"
#include "app/orders/thumbnail/thumbnail_image.h"

#include <QAbstractScrollArea>
#include <QHash>

#include <optional>

class QVariantAnimation;

namespace quorvel::app {

class ElidedTextTips;

// The files panel's listing: rows of a fixed extent (54 pixels of content and a one-pixel line) between 8 pixels of
// padding, each with its leading picture, its name and "Folder" or its size below it. The selected row has a faint
// white highlight. It takes the panel's keys while it has the focus: the arrows, the page keys, Home and End move
// the selection, Space asks for the selected file's preview; key repeats and releases pass on.
class OrderFileList : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kPictureSize = 34;
    static constexpr int kScrollMs = 150;

    explicit OrderFileList(QWidget *parent = nullptr);

    // What a row shows before its name: a folder, an image file's picture, the broken-picture icon of one that does
    // not decode, or the tile with the file's type (any other file, an image too large to decode, and an image
    // until its picture arrives).
    enum class RowPicture { folder, picture, brokenImage, fileTile, waiting };

    // A new listing; a selection at or past its end is cleared, and the pictures of files no longer listed go.
    void setEntries(OrderFileEntries entries);
    const OrderFileEntries &entries() const { return m_entries; }
    // The decoded picture of a listed image file (a dropped decode is ignored).
    void setThumbnail(const QString &path, ThumbnailImage thumbnail);
    RowPicture rowPicture(int index) const;

    std::optional<int> selectedIndex() const { return m_selected; }
    // The selected entry's path when it is a file; none for a folder or no selection.
    std::optional<QString> selectedFile() const;
    // Clamps the index to the listing and selects it, scrolling the row into view; nothing for an empty listing.
    void setSelection(int index);
    void clearSelection();
    // The row at a point of the viewport; none between or below the rows.
    std::optional<int> rowAt(const QPoint &point) const;

signals:
    // Space with a file selected.
    void previewRequested(const QString &path);
    // A double click on a row.
    void rowActivated(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateScrollRange();
    void scrollTo(int offset);
    void paintRow(QPainter &painter, int index, const QRect &row) const;
    void paintPicture(QPainter &painter, int index, const QRect &box) const;

    OrderFileEntries m_entries;
    QHash<QString, ThumbnailImage> m_thumbnails;
    std::optional<int> m_selected;
    QVariantAnimation *m_scroll = nullptr;
    // The names as drawn last, and the whole of each cut one over its place.
    ElidedTextTips *m_tips;
};

} // namespace quorvel::app
