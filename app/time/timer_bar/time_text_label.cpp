#include "app/time/timer_bar/time_text_label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

namespace quorvel::app {

const QStaticText &TimeTextLabel::character(QChar c)
{
    auto it = m_characters.find(c);
    if (it == m_characters.end()) {
        QStaticText text{QString(c)};
        text.setTextFormat(Qt::PlainText);
        text.setPerformanceHint(QStaticText::AggressiveCaching);
        text.prepare(QTransform(), font());
        it = m_characters.insert(c, text);
    }
    return *it;
}

void TimeTextLabel::paintEvent(QPaintEvent *event)
{
    const QString shown = text();
    if (shown.contains(u'\n') || textFormat() == Qt::RichText) {
        PlainLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const QFontMetricsF metrics(font());
    qreal width = 0;
    for (const QChar c : shown)
        width += metrics.horizontalAdvance(c);
    const QRectF area = contentsRect();
    const Qt::Alignment horizontal = QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    qreal x = area.left();
    if (horizontal & Qt::AlignRight)
        x = area.right() + 1 - width;
    else if (horizontal & Qt::AlignHCenter)
        x = area.left() + (area.width() - width) / 2;
    const qreal height = character(u'0').size().height();
    const qreal y = area.top() + (area.height() - height) / 2;
    for (const QChar c : shown) {
        painter.drawStaticText(QPointF(x, y), character(c));
        x += metrics.horizontalAdvance(c);
    }
}

void TimeTextLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        m_characters.clear();
    PlainLabel::changeEvent(event);
}

} // namespace quorvel::app
