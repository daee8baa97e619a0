#include "app/ui/widgets/amount_input.h"

#include "app/core/amount_text.h"
#include "app/l10n/s.h"
#include "app/ui/widgets/text_label.h"

#include <QLineEdit>
#include <QToolTip>

namespace quorvel::app {

AmountInput::AmountInput(std::optional<double> stored, QObject *parent) : QValidator(parent), m_stored(stored) {}

AmountInput *AmountInput::attach(QLineEdit *field, std::optional<double> stored)
{
    auto *input = new AmountInput(stored, field);
    // The stored amount goes in before the rule: a stored value is shown as it is, never rewritten.
    if (stored)
        field->setText(amount_text::shown(*stored));
    field->setValidator(input);
    field->setInputMethodHints(field->inputMethodHints() | Qt::ImhFormattedNumbersOnly);
    connect(input, &AmountInput::refusedTooLarge, field, [field] {
        QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), plainToolTip(tooLargeNotice()), field);
    });
    return input;
}

std::optional<double> AmountInput::valueOf(const QLineEdit *field)
{
    const auto *input = qobject_cast<const AmountInput *>(field->validator());
    return amount_text::value(field->text(), input ? input->m_stored : std::nullopt);
}

QValidator::State AmountInput::validate(QString &input, int &position) const
{
    // A stored amount from before the largest amount was set is shown, and submitted, as it is.
    if (m_stored && input == amount_text::shown(*m_stored))
        return Acceptable;
    const std::optional<QString> kept = amount_text::kept(input);
    if (!kept) {
        if (amount_text::isTooLarge(input))
            emit const_cast<AmountInput *>(this)->refusedTooLarge();
        return Invalid;
    }
    if (*kept != input) {
        // The cursor stays behind the same kept characters.
        const std::optional<QString> before = amount_text::kept(input.left(position));
        position = before ? int(before->size()) : int(kept->size());
        input = *kept;
    }
    return Acceptable;
}

QString AmountInput::tooLargeNotice()
{
    return S::current().amount_too_large(amount_text::shown(amount_text::kMaximum));
}

} // namespace quorvel::app
