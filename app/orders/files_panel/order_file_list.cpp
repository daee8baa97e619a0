#include "app/orders/files_panel/order_file_list.h"

#include "app/core/unicode_text.h"
#include "app/l10n/s.h"
#include "app/orders/files_panel/file_type_tile.h"
#include "app/orders/files_panel/order_files_panel_rules.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/widgets/elided_text_tips.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QSet>
#include <QVariantAnimation>

namespace quorvel::app {

namespace {
using Rules = OrderFilesPanelRules;
constexpr int kSideInset = 12;
constexpr int kPictureGap = 12;
constexpr int kPictureRadius = 6;
} // namespace

OrderFileList::OrderFileList(QWidget *parent) : QAbstractScrollArea(parent), m_tips(new ElidedTextTips(viewport()))
{
    setObjectName(QStringLiteral("orderFileList"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    const QColor handle = AppColors::faintWhite(0.24);
    const QString handleColour = QStringLiteral("rgba(%1, %2, %3, %4)")
                                     .arg(handle.red())
                                     .arg(handle.green())
                                     .arg(handle.blue())
                                     .arg(handle.alpha());
    setStyleSheet(QStringLiteral("QAbstractScrollArea { background: transparent; }"
                                 "QScrollBar:vertical { width: 6px; background: transparent; margin: 0; }"
                                 "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 24px; }"
                                 "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
                                 "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
                      .arg(handleColour));
    verticalScrollBar()->setSingleStep(Rules::kRowExtent);
}

void OrderFileList::setEntries(OrderFileEntries entries)
{
    m_entries = std::move(entries);
    if (m_selected && *m_selected >= m_entries.size())
        m_selected.reset();
    QSet<QString> listed;
    for (const OrderFileEntry &entry : std::as_const(m_entries))
        listed.insert(entry.path);
    m_thumbnails.removeIf([&listed](const auto &thumbnail) { return !listed.contains(thumbnail.key()); });
    updateScrollRange();
    viewport()->update();
}

void OrderFileList::setThumbnail(const QString &path, ThumbnailImage thumbnail)
{
    if (thumbnail.outcome == ThumbnailImage::Outcome::dropped)
        return;
    m_thumbnails.insert(path, std::move(thumbnail));
    viewport()->update();
}

OrderFileList::RowPicture OrderFileList::rowPicture(int index) const
{
    const OrderFileEntry &entry = m_entries.at(index);
    switch (Rules::pictureOf(entry)) {
    case Rules::Picture::folder:
        return RowPicture::folder;
    case Rules::Picture::tile:
        return RowPicture::fileTile;
    case Rules::Picture::image:
        break;
    }
    const auto found = m_thumbnails.constFind(entry.path);
    if (found == m_thumbnails.constEnd())
        return RowPicture::waiting;
    switch (found->outcome) {
    case ThumbnailImage::Outcome::picture:
        return RowPicture::picture;
    case ThumbnailImage::Outcome::tooLarge:
        return RowPicture::fileTile;
    case ThumbnailImage::Outcome::unreadable:
    case ThumbnailImage::Outcome::dropped:
        break;
    }
    return RowPicture::brokenImage;
}

std::optional<QString> OrderFileList::selectedFile() const
{
    if (!m_selected || *m_selected >= m_entries.size() || m_entries.at(*m_selected).isDirectory)
        return std::nullopt;
    return m_entries.at(*m_selected).path;
}

void OrderFileList::setSelection(int index)
{
    if (m_entries.isEmpty())
        return;
    const int clamped = std::clamp(index, 0, int(m_entries.size()) - 1);
    m_selected = clamped;
    viewport()->update();
    const QScrollBar *bar = verticalScrollBar();
    if (const std::optional<int> target =
            Rules::scrollTarget(clamped, bar->value(), viewport()->height(), bar->maximum()))
        scrollTo(*target);
}

void OrderFileList::clearSelection()
{
    m_selected.reset();
    viewport()->update();
}

std::optional<int> OrderFileList::rowAt(const QPoint &point) const
{
    const int y = point.y() + verticalScrollBar()->value() - Rules::kListPadding;
    if (y < 0)
        return std::nullopt;
    const int index = y / Rules::kRowExtent;
    return index < m_entries.size() ? std::optional<int>(index) : std::nullopt;
}

void OrderFileList::scrollTo(int offset)
{
    if (!m_scroll) {
        m_scroll = new QVariantAnimation(this);
        m_scroll->setDuration(kScrollMs);
        m_scroll->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_scroll, &QVariantAnimation::valueChanged, this,
                [this](const QVariant &value) { verticalScrollBar()->setValue(value.toInt()); });
    }
    m_scroll->stop();
    m_scroll->setStartValue(verticalScrollBar()->value());
    m_scroll->setEndValue(offset);
    m_scroll->start();
}

void OrderFileList::updateScrollRange()
{
    const int content = int(m_entries.size()) * Rules::kRowExtent + 2 * Rules::kListPadding;
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, content - viewport()->height()));
}

void OrderFileList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void OrderFileList::keyPressEvent(QKeyEvent *event)
{
    if (!Rules::isPanelKey(event->key()) || event->isAutoRepeat()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
    if (event->key() == Qt::Key_Space) {
        if (const std::optional<QString> file = selectedFile())
            emit previewRequested(*file);
        return;
    }
    const int height = viewport()->isVisible() ? viewport()->height() : 0;
    if (const std::optional<int> target = Rules::keyTarget(event->key(), m_selected, int(m_entries.size()), height))
        setSelection(*target);
}

void OrderFileList::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    if (const std::optional<int> row = rowAt(event->position().toPoint())) {
        m_selected = *row;
        viewport()->update();
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void OrderFileList::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (const std::optional<int> row = rowAt(event->position().toPoint()))
        emit rowActivated(*row);
    QAbstractScrollArea::mouseDoubleClickEvent(event);
}

void OrderFileList::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    m_tips->clear();
    const int offset = verticalScrollBar()->value();
    const int first = std::max(0, (offset - Rules::kListPadding) / Rules::kRowExtent);
    for (int index = first; index < m_entries.size(); ++index) {
        const int top = Rules::kListPadding + index * Rules::kRowExtent - offset;
        if (top > viewport()->height())
            break;
        paintRow(painter, index, QRect(0, top, viewport()->width(), Rules::kRowExtent));
    }
}

void OrderFileList::paintRow(QPainter &painter, int index, const QRect &row) const
{
    const OrderFileEntry &entry = m_entries.at(index);
    const QRect content(row.left(), row.top(), row.width(), Rules::kRowContent);
    if (m_selected == index)
        painter.fillRect(content, AppColors::faintWhite(0.06));
    painter.fillRect(QRect(row.left(), content.bottom() + 1, row.width(), 1), AppColors::menuSeparator());

    const QRect picture(content.left() + kSideInset, content.top() + (content.height() - kPictureSize) / 2,
                        kPictureSize, kPictureSize);
    paintPicture(painter, index, picture);

    const int textLeft = picture.right() + 1 + kPictureGap;
    const QRect textArea(textLeft, content.top() + 8, content.right() - kSideInset - textLeft, content.height() - 16);
    const QFont nameFont = AppFonts::dmSans(13, QFont::Medium);
    painter.setFont(nameFont);
    painter.setPen(AppColors::textOnDark());
    // A file's name is cut in its middle, so that its end and type stay in view, and isolated as every name, so an
    // override in it turns only the name; the whole name is the tool tip over a cut one.
    const QFontMetrics nameMetrics(nameFont, viewport());
    const QString oneLine = UnicodeText::onOneLine(entry.name);
    const QString elided = nameMetrics.elidedText(oneLine, Qt::ElideMiddle, textArea.width());
    const QString shown = UnicodeText::shownIsolated(elided);
    m_tips->add(QRect(textArea.topLeft(), QSize(textArea.width(), nameMetrics.height())), entry.name, {shown},
                elided != oneLine);
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
    painter.setFont(AppFonts::dmSans(11));
    painter.setPen(AppColors::mutedTextOnDark());
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignBottom,
                     entry.isDirectory ? S::current().directory() : Rules::formatFileSize(entry.size));
}

void OrderFileList::paintPicture(QPainter &painter, int index, const QRect &box) const
{
    const OrderFileEntry &entry = m_entries.at(index);
    switch (rowPicture(index)) {
    case RowPicture::folder:
        AppIcons::paint(painter, box, AppIcon::Folder, AppColors::folderYellow());
        return;
    case RowPicture::brokenImage:
        AppIcons::paint(painter, box, AppIcon::BrokenImage, AppColors::mutedTextOnDark());
        return;
    case RowPicture::picture: {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(box), kPictureRadius, kPictureRadius);
        painter.save();
        painter.setClipPath(clip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(box, m_thumbnails.value(entry.path).picture);
        painter.restore();
        return;
    }
    case RowPicture::fileTile:
    case RowPicture::waiting:
        break;
    }
    FileTypeTile::paint(painter, box, Rules::tileLabel(entry.name), kPictureRadius);
}

} // namespace quorvel::app
