#include "app/ui/widgets/name_combo_box.h"

#include "app/ui/widgets/elided_text_tips.h"
#include "app/ui/widgets/name_item_delegate.h"

#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace quorvel::app {

NameComboBox::NameComboBox(QWidget *parent) : QComboBox(parent), m_tips(new ElidedTextTips(this))
{
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(kMinimumCharacters);
    setItemDelegate(new NameItemDelegate(this));
    view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view()->setTextElideMode(Qt::ElideRight);
}

void NameComboBox::setTrailingRoom(int pixels)
{
    if (m_trailingRoom == pixels)
        return;
    m_trailingRoom = qMax(0, pixels);
    update();
}

QRect NameComboBox::textArea() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    QRect area = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The style draws the text a pixel inside the field, after the icon and its gap.
    area.adjust(1, 0, -1 - m_trailingRoom, 0);
    if (!option.currentIcon.isNull())
        area.setLeft(area.left() + option.iconSize.width() + 4);
    return area;
}

QString NameComboBox::shownText() const
{
    if (currentIndex() < 0)
        return placeholderText();
    return ElidedTextTips::fitLines(currentText(), font(), textArea().width(), 1, this).lines.value(0);
}

bool NameComboBox::isShownTextCut() const
{
    return currentIndex() >= 0 && ElidedTextTips::fitLines(currentText(), font(), textArea().width(), 1, this).cut;
}

QString NameComboBox::cutTextToolTip() const
{
    return isShownTextCut() ? currentText() : QString();
}

void NameComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    m_tips->clear();
    if (currentIndex() < 0) {
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        option.currentText = placeholderText();
    } else {
        option.currentText = m_tips->fitLine(currentText(), font(), textArea());
    }
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void NameComboBox::showPopup()
{
    QComboBox::showPopup();
    QWidget *popup = view()->window();
    QWidget *panel = window();
    if (popup == panel || !popup->isVisible())
        return;
    // At most as wide and as tall as the window the box is in (never narrower than the box), and inside it: never
    // above its top, where the style would centre a list on the chosen entry.
    const QRect room(panel->mapToGlobal(QPoint(0, 0)), panel->size());
    QRect shown = popup->geometry();
    shown.setWidth(qMax(qMin(shown.width(), room.width()), width()));
    shown.moveLeft(qMax(room.left(), qMin(shown.left(), room.left() + room.width() - shown.width())));
    shown.setHeight(qMin(shown.height(), room.height()));
    shown.moveTop(qMax(room.top(), qMin(shown.top(), room.top() + room.height() - shown.height())));
    popup->setGeometry(shown);
}

} // namespace quorvel::app
