#include "app/ui/widgets/suggestion_popup.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_metrics.h"
#include "app/ui/widgets/name_item_delegate.h"

#include <QKeyEvent>

namespace quorvel::app {

SuggestionPopup::SuggestionPopup(QWidget *field, int fallbackWidth)
    : QListWidget(field->window()), m_field(field), m_fallbackWidth(fallbackWidth)
{
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    // Names (orderers, order texts) cut to the list's width and isolated; a list that marks matches sets its own.
    setItemDelegate(new NameItemDelegate(this));
    setStyleSheet(QStringLiteral("QListWidget { background: %1; color: %2; border: 1px solid %3;"
                                 " border-radius: %5px; }"
                                 "QListWidget::item:selected { background: %4; color: %2; }")
                      .arg(AppColors::css(AppColors::sheetBackground()), AppColors::css(AppColors::sheetText()),
                           AppColors::css(AppColors::suggestionBorder()),
                           AppColors::css(AppColors::suggestionSelection()))
                      .arg(AppMetrics::kSmallRadius));
    hide();
    // The list lives in the field's window, not in the form: it goes when its field goes.
    connect(field, &QObject::destroyed, this, [this] {
        hide();
        deleteLater();
    });
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { emit rowChosen(row(item)); });
}

void SuggestionPopup::popUp()
{
    if (!m_field)
        return;
    QWidget *window = m_field->window();
    if (parentWidget() != window)
        setParent(window);
    if (count() == 0) {
        hide();
        return;
    }
    const int width = m_field->width() > 0 ? m_field->width() : m_fallbackWidth;
    const int height = std::min(kMaxHeight, count() * kRowHeight + 2 * frameWidth());
    const QPoint below = m_field->mapTo(window, QPoint(0, m_field->height()));
    setGeometry(QRect(below, QSize(width, height)));
    setCurrentRow(-1);
    show();
    raise();
}

int SuggestionPopup::highlightedRow() const
{
    if (count() == 0)
        return -1;
    return currentRow() >= 0 ? currentRow() : 0;
}

bool SuggestionPopup::moveHighlight(const QKeyEvent *event)
{
    if (!isVisible() || count() == 0)
        return false;
    const int from = highlightedRow();
    if (event->key() == Qt::Key_Down) {
        setCurrentRow(std::min(count() - 1, from + 1));
        return true;
    }
    if (event->key() == Qt::Key_Up) {
        setCurrentRow(std::max(0, from - 1));
        return true;
    }
    return false;
}

} // namespace quorvel::app
