#include "app/ui/widgets/amount_input.h"

#include "app/core/amount_text.h"

#include <QLineEdit>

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
    return input;
}

std::optional<double> AmountInput::valueOf(const QLineEdit *field)
{
    const auto *input = qobject_cast<const AmountInput *>(field->validator());
    return amount_text::value(field->text(), input ? input->m_stored : std::nullopt);
}

QValidator::State AmountInput::validate(QString &input, int &position) const
{
    const std::optional<QString> kept = amount_text::kept(input);
    if (!kept)
        return Invalid;
    if (*kept != input) {
        // The cursor stays behind the same kept characters.
        const std::optional<QString> before = amount_text::kept(input.left(position));
        position = before ? int(before->size()) : int(kept->size());
        input = *kept;
    }
    return Acceptable;
}

} // namespace quorvel::app
