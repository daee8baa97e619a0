#include "host/window/quick_look_window.h"

#include "host/os/display_info.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace quorvel::host {

namespace {

const QColor kBackground(18, 18, 22);
const QColor kNameColor(235, 235, 235);
const QColor kTextColor(190, 190, 190);

QFont nameFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("DM Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(22);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont textFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Consolas"), QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(16);
    font.setWeight(QFont::Normal);
    return font;
}

// The part of a long text that can reach the area: no more lines than fit in its height, and no more characters
// than would fill every one of them. Laying out 200 KB of text at every paint would only be clipped away.
QString visiblePart(const QString &text, const QRect &area, const QFontMetrics &metrics)
{
    const int rows = std::max(1, area.height() / std::max(1, metrics.lineSpacing()) + 1);
    const int columns = std::max(1, area.width() / std::max(1, metrics.horizontalAdvance(u'.')) + 1);
    const qsizetype limit = qsizetype(rows) * columns;
    qsizetype end = 0;
    for (int line = 0; line < rows && end < text.size(); ++line) {
        const qsizetype next = text.indexOf(u'\n', end);
        end = next < 0 ? text.size() : next + 1;
    }
    return text.left(std::min(end, limit));
}

// The preview window itself: draws what its object loaded and closes on Esc, Space or the window manager's close.
class QuickLookPreview : public QWidget {
public:
    QuickLookPreview(QuickLookWindow &owner, QWidget *parent)
        : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_owner(&owner)
    {
        setObjectName(QStringLiteral("quickLookPreview"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (m_owner)
            m_owner->paintPreview(painter, rect());
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if ((event->key() == Qt::Key_Escape || event->key() == Qt::Key_Space) && m_owner) {
            m_owner->closePreviewWindow();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // The whole window is a caption: a drag anywhere moves it.
        if (event->button() == Qt::LeftButton && windowHandle())
            windowHandle()->startSystemMove();
        QWidget::mousePressEvent(event);
    }
    void closeEvent(QCloseEvent *event) override
    {
        event->ignore();
        if (m_owner)
            m_owner->closePreviewWindow();
    }

private:
    QPointer<QuickLookWindow> m_owner;
};

} // namespace

QuickLookWindow::QuickLookWindow(QWidget *owner, DisplayInfo &display, std::function<void()> closed,
                                 QuickLookContent::ThumbnailSource thumbnails)
    : m_owner(owner), m_display(display), m_closed(std::move(closed)), m_thumbnails(std::move(thumbnails))
{
}

QuickLookWindow::~QuickLookWindow()
{
    closePreviewWindow();
}

QRect QuickLookWindow::previewRect(const QRect &workArea)
{
    const int width = std::min(static_cast<int>(workArea.width() * kAreaShare), kMaxWidth);
    const int height = std::min(static_cast<int>(workArea.height() * kAreaShare), kMaxHeight);
    return QRect(workArea.left() + (workArea.width() - width) / 2, workArea.top() + (workArea.height() - height) / 2,
                 width, height);
}

QRect QuickLookWindow::pictureRect(const QSize &picture, const QRect &area)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return QRect();
    const double scale = std::min(double(area.width()) / picture.width(), double(area.height()) / picture.height());
    const int width = static_cast<int>(picture.width() * scale);
    const int height = static_cast<int>(picture.height() * scale);
    return QRect(area.left() + (area.width() - width) / 2, area.top() + (area.height() - height) / 2, width, height);
}

void QuickLookWindow::showPreview(const QString &path, const QString &notice)
{
    if (!m_preview) {
        auto *preview = new QuickLookPreview(*this, m_owner);
        m_display.setWindowRect(*preview, previewRect(m_display.primaryWorkArea()));
        connect(preview, &QObject::destroyed, this, [this, preview] {
            if (m_preview == preview)
                windowGone();
        });
        m_preview = preview;
    }
    loadPreviewFile(path, notice);
    m_preview->show();
    m_preview->raise();
    m_preview->activateWindow();
    m_preview->setFocus();
    m_preview->update();
}

void QuickLookWindow::closePreviewWindow()
{
    if (!m_preview)
        return;
    QWidget *preview = m_preview;
    const bool hadKeyboard = preview->isActiveWindow();
    preview->hide();
    // The window the preview came from takes the keyboard back, with the control that last had it inside: no window
    // manager hands it on when a window goes.
    if (hadKeyboard && m_owner && m_owner->isVisible()) {
        const QPointer<QWidget> owner = m_owner;
        const auto giveBack = [owner] {
            if (owner && owner->isVisible() && !owner->isActiveWindow()) {
                owner->raise();
                owner->activateWindow();
            }
        };
        giveBack();
        // A request that reaches the window manager while it still handles the preview's going may be dropped.
        QTimer::singleShot(kGiveBackRetryMs, owner, giveBack);
    }
    windowGone();
    // A key press of the window itself may be what closes it, so it goes once that event is over.
    preview->deleteLater();
}

void QuickLookWindow::windowGone()
{
    clearPreview();
    m_preview = nullptr;
    if (m_closed)
        m_closed();
}

void QuickLookWindow::loadPreviewFile(const QString &path, const QString &notice)
{
    clearPreview();
    m_content = QuickLookContent::load(path, m_thumbnails, notice);
}

void QuickLookWindow::clearPreview()
{
    m_content = QuickLookContent();
}

void QuickLookWindow::paintPreview(QPainter &painter, const QRect &rect) const
{
    painter.fillRect(rect, kBackground);
    if (!m_content.bitmap.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(pictureRect(m_content.bitmap.size(), rect), m_content.bitmap);
        return;
    }
    if (!m_content.loaded)
        return;
    QRect area = rect.adjusted(kTextMargin, kTextMargin, -kTextMargin, -kTextMargin);
    const QString name = QFileInfo(m_content.path).fileName();
    if (!name.isEmpty()) {
        const QFont font = nameFont();
        const QFontMetrics metrics(font);
        painter.setFont(font);
        painter.setPen(kNameColor);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         metrics.elidedText(name, Qt::ElideRight, area.width()));
        area.setTop(area.top() + kNameAdvance);
    }
    if (!m_content.text.isEmpty()) {
        const QFont font = textFont();
        painter.setFont(font);
        painter.setPen(kTextColor);
        painter.setClipRect(rect);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip,
                         visiblePart(m_content.text, area, QFontMetrics(font)));
    }
}

} // namespace quorvel::host
