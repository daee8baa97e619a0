#pragma once

#include <QValidator>

#include <optional>

class QLineEdit;

namespace quorvel::app {

// What makes a line edit a money field, one rule for every amount of the program (amount_text): digits and one
// decimal separator, "," or "." (shown as "."), at most two decimals. A key or a paste that would break the rule is
// refused whole, so the field never holds more or less than what will be stored; blanks and other characters of a
// paste ("1 250 zł") are dropped. The field starts with the stored amount unrounded (107.75 shows "107.75"), and
// while its text is unchanged it stands for that amount to the last digit. An edit that would make the amount larger
// than any field takes (amount_text::kMaximum) is refused too, and a tip at the field says up to what it takes.
class AmountInput : public QValidator {
    Q_OBJECT
public:
    // Makes `field` an amount field showing `stored` (without one the field keeps its text); the input becomes a
    // child of the field.
    static AmountInput *attach(QLineEdit *field, std::optional<double> stored = std::nullopt);
    // The amount the field stands for: the stored one while its text is unchanged, else the typed one; none when the
    // field is empty. A field without an AmountInput is read by the same rule.
    static std::optional<double> valueOf(const QLineEdit *field);

    State validate(QString &input, int &position) const override;

    // The notice shown when an edit is refused for being above the largest amount.
    static QString tooLargeNotice();

signals:
    // An edit was refused because its amount is above the largest a field takes.
    void refusedTooLarge();

private:
    explicit AmountInput(std::optional<double> stored, QObject *parent);

    std::optional<double> m_stored;
};

} // namespace quorvel::app
