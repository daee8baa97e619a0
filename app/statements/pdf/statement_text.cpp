#include "app/statements/pdf/statement_text.h"

#include "app/statements/pdf/printable_text.h"

#include <QPainter>
#include <QTextOption>

namespace quorvel::app {

StatementText::StatementText(const QString &text, const QFont &font, double width, int maxLines,
                             Qt::Alignment alignment)
    : m_layout(std::make_unique<QTextLayout>(
          PrintableText::forFace(text, font).replace(QLatin1Char('\n'), QChar::LineSeparator), font))
{
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    m_layout->setTextOption(option);
    m_layout->setCacheEnabled(true);
    m_layout->beginLayout();
    double y = 0.0;
    for (int count = 0; maxLines <= 0 || count < maxLines; ++count) {
        QTextLine line = m_layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0.0, y));
        y += line.height();
        m_naturalWidth = std::max(m_naturalWidth, line.naturalTextWidth());
    }
    m_layout->endLayout();
    m_height = y;
}

StatementText::~StatementText() = default;
StatementText::StatementText(StatementText &&) noexcept = default;
StatementText &StatementText::operator=(StatementText &&) noexcept = default;

int StatementText::lineCount() const
{
    return m_layout->lineCount();
}

void StatementText::draw(QPainter &painter, QPointF topLeft) const
{
    m_layout->draw(&painter, topLeft);
}

} // namespace quorvel::app
