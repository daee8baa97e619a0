#include "app/time/timer_bar/time_text_label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

#include <cmath>
#include <utility>

namespace quorvel::app {

namespace {
// Room on either side of a repainted character for ink that reaches past its advance (antialiasing, overhangs).
constexpr int kInkReach = 2;
} // namespace

TimeTextLabel::TimeTextLabel(QWidget *parent) : QWidget(parent) {}

TimeTextLabel::TimeTextLabel(const QString &text, QWidget *parent) : QWidget(parent), m_text(text) {}

void TimeTextLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    const QList<qreal> before = edgesOf(m_text);
    const QString old = std::exchange(m_text, text);
    if (old.size() != text.size() || edgesOf(text) != before) {
        updateGeometry();
        update();
        return;
    }
    qsizetype first = 0;
    while (old.at(first) == text.at(first))
        ++first;
    qsizetype last = text.size() - 1;
    while (old.at(last) == text.at(last))
        --last;
    const int left = int(std::floor(before.at(first))) - kInkReach;
    const int right = int(std::ceil(before.at(last + 1))) + kInkReach;
    update(QRect(left, 0, right - left, height()));
}

void TimeTextLabel::setAlignment(Qt::Alignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    update();
}

QSize TimeTextLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const QList<qreal> edges = edgesOf(m_text);
    const qreal width = edges.isEmpty() ? 0 : edges.last() - edges.first();
    const QMargins margins = contentsMargins();
    return QSize(int(std::ceil(width)) + margins.left() + margins.right(),
                 int(std::ceil(metrics.height())) + margins.top() + margins.bottom());
}

QList<qreal> TimeTextLabel::edgesOf(const QString &text) const
{
    qreal width = 0;
    for (const QChar c : text)
        width += glyph(c).advance;
    const QRectF area = contentsRect();
    const Qt::Alignment horizontal = QStyle::visualAlignment(layoutDirection(), m_alignment) & Qt::AlignHorizontal_Mask;
    qreal x = area.left();
    if (horizontal & Qt::AlignRight)
        x = area.right() + 1 - width;
    else if (horizontal & Qt::AlignHCenter)
        x = area.left() + (area.width() - width) / 2;
    QList<qreal> edges;
    edges.reserve(text.size() + 1);
    for (const QChar c : text) {
        edges.append(x);
        x += glyph(c).advance;
    }
    edges.append(x);
    return edges;
}

const TimeTextLabel::Glyph &TimeTextLabel::glyph(QChar c) const
{
    auto it = m_glyphs.find(c);
    if (it == m_glyphs.end()) {
        Glyph glyph{QStaticText(QString(c)), QFontMetricsF(font()).horizontalAdvance(c)};
        glyph.text.setTextFormat(Qt::PlainText);
        glyph.text.setPerformanceHint(QStaticText::AggressiveCaching);
        glyph.text.prepare(QTransform(), font());
        it = m_glyphs.insert(c, glyph);
    }
    return *it;
}

void TimeTextLabel::paintEvent(QPaintEvent *event)
{
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const QList<qreal> edges = edgesOf(m_text);
    const QRectF area = contentsRect();
    const qreal height = glyph(u'0').text.size().height();
    qreal y = area.top() + (area.height() - height) / 2;
    if (m_alignment & Qt::AlignTop)
        y = area.top();
    else if (m_alignment & Qt::AlignBottom)
        y = area.bottom() + 1 - height;
    const QRect dirty = event->rect();
    for (qsizetype i = 0; i < m_text.size(); ++i) {
        // Characters outside the repainted strip are left as they are.
        if (edges.at(i + 1) + kInkReach < dirty.left() || edges.at(i) - kInkReach > dirty.right() + 1)
            continue;
        painter.drawStaticText(QPointF(edges.at(i), y), glyph(m_text.at(i)).text);
    }
}

void TimeTextLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        m_glyphs.clear();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

} // namespace quorvel::app
