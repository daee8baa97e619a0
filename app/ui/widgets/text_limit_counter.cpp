#include "app/ui/widgets/text_limit_counter.h"

#include "app/l10n/s.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/plain_label.h"
#include "app/ui/widgets/text_limit.h"

#include <QHBoxLayout>

namespace quorvel::app {

TextLimitCounter::TextLimitCounter(TextLimit *limit, const QColor &color, QWidget *parent)
    : QWidget(parent), m_limit(limit)
{
    setObjectName(QStringLiteral("textLimitCounter"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 0);
    row->setSpacing(8);
    const QFont font = AppFonts::dmSans(AppFonts::kSmallPixels);
    m_notice = new PlainLabel(this);
    m_notice->setObjectName(QStringLiteral("textLimitCutNotice"));
    m_notice->setWordWrap(true);
    m_notice->setFont(font);
    m_notice->setStyleSheet(AppStyleSheets::textColor(AppColors::errorRed()));
    m_notice->hide();
    m_count = new PlainLabel(this);
    m_count->setObjectName(QStringLiteral("textLimitCount"));
    m_count->setFont(font);
    m_count->setStyleSheet(AppStyleSheets::textColor(color));
    m_count->setAlignment(Qt::AlignRight | Qt::AlignTop);
    row->addWidget(m_notice, 1);
    row->addStretch(0);
    row->addWidget(m_count, 0, Qt::AlignRight | Qt::AlignTop);
    connect(limit, &TextLimit::lengthChanged, this, &TextLimitCounter::showLength);
    connect(limit, &TextLimit::cut, this, &TextLimitCounter::showCut);
    showLength(limit->currentLength());
}

QString TextLimitCounter::countText() const
{
    return m_count->text();
}

QString TextLimitCounter::cutNotice() const
{
    return m_notice->isHidden() ? QString() : m_notice->text();
}

void TextLimitCounter::showLength(int length)
{
    if (!m_limit)
        return;
    m_count->setText(S::current().text_limit_count(length, m_limit->limit()));
    if (length < m_limit->limit())
        m_notice->hide();
}

void TextLimitCounter::showCut()
{
    if (!m_limit)
        return;
    m_notice->setText(S::current().text_limit_cut(m_limit->limit()));
    m_notice->show();
}

} // namespace quorvel::app
