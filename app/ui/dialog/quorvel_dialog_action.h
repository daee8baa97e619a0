#pragma once

#include <QAbstractButton>
#include <QColor>

#include <functional>
#include <optional>

namespace quorvel::app {

// A button of a QuorvelDialog. Filled: a raised button filled with its colour (the primary colour when none is
// given) with white text, or near-black where white does not read on the fill, the main choice. Not filled: a text
// button whose text has its colour (white at 90 % when none is given, not the primary colour); in the primary
// colour, white where that does not read on the dialog's card. Without a callback it is drawn disabled and ignores
// clicks.
class QuorvelDialogAction : public QAbstractButton {
    Q_OBJECT
public:
    QuorvelDialogAction(const QString &label, std::function<void()> onPressed = {},
                        std::optional<QColor> color = std::nullopt, bool filled = false, QWidget *parent = nullptr);

    bool isFilled() const { return m_filled; }
    std::optional<QColor> color() const { return m_color; }

    // As drawn now: the fill of a filled button (transparent for a text button) and the text colour.
    QColor fillColor() const;
    QColor textColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QMargins padding() const;

    std::function<void()> m_onPressed;
    std::optional<QColor> m_color;
    bool m_filled;
};

} // namespace quorvel::app
