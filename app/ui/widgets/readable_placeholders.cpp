#include "app/ui/widgets/readable_placeholders.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/widgets/application_filter.h"
#include "app/ui/widgets/painted_ground.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace quorvel::app {

namespace {

bool hasPlaceholder(const QObject *object)
{
    return qobject_cast<const QLineEdit *>(object) || qobject_cast<const QTextEdit *>(object) ||
           qobject_cast<const QPlainTextEdit *>(object) || qobject_cast<const QComboBox *>(object);
}

// The opaque colour a field's text lies on: its own fill where that is opaque; else that fill over the ground below
// the field (PaintedGround); else over the ground its text colour was chosen for (the lightest of the dark cards, the
// settings page's, for a light text; the white pages for a dark one).
QColor groundOf(const QWidget *field)
{
    const QColor fill = field->palette().color(QPalette::Base);
    if (fill.alpha() == 255)
        return fill;
    if (const std::optional<QColor> ground = PaintedGround::below(field))
        return AppColors::over(fill, *ground);
    const QColor text = field->palette().color(QPalette::Text);
    const bool lightText = AppColors::textOn(text) == AppColors::textOnLight();
    return AppColors::over(fill, lightText ? AppColors::settingsCardGround() : AppColors::sheetBackground());
}

} // namespace

void ReadablePlaceholders::install()
{
    installApplicationFilterOnce<ReadablePlaceholders>();
}

void ReadablePlaceholders::apply(QWidget *field)
{
    QColor hint = field->palette().color(QPalette::Text);
    hint.setAlphaF(0.5f * hint.alphaF()); // as Qt draws it, where that reads
    const QColor readable = AppColors::readableVariant(hint, groundOf(field), AppColors::kTextContrast);
    if (field->palette().color(QPalette::PlaceholderText) == readable)
        return;
    QPalette palette = field->palette();
    palette.setColor(QPalette::PlaceholderText, readable);
    field->setPalette(palette);
}

bool ReadablePlaceholders::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::PaletteChange) && hasPlaceholder(watched))
        apply(static_cast<QWidget *>(watched));
    return QObject::eventFilter(watched, event);
}

} // namespace quorvel::app
