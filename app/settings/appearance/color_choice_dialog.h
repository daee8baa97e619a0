#pragma once

#include "app/ui/dialog/quorvel_dialog.h"

#include <QColor>

#include <qcoro/qcorotask.h>

#include <array>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace quorvel::app {

class ColorWheelPicker;

// "Choose your color": the interface's primary colour picked on a wheel, typed as red, green and blue (0 to 255),
// taken from the screen with the eyedropper, or one of four presets, which close the dialog at once. "Ok" closes it
// with the colour; a click beside it or Escape closes it and changes nothing.
class ColorChoiceDialog : public QuorvelDialog {
    Q_OBJECT
public:
    struct Preset {
        QString label;
        QColor color;
    };
    static const std::array<Preset, 4> &presets();

    // The eyedropper: a colour from the screen, or none.
    using ScreenPicker = std::function<QCoro::Task<std::optional<QColor>>()>;

    // Opens the dialog over the context's window, starting from `current`; `chosen` receives the colour when it
    // closes through a preset or "Ok". Without a picker the host's eyedropper is asked. Deletes itself when closed.
    static ColorChoiceDialog *showFor(QWidget *context, const QColor &current, std::function<void(QColor)> chosen,
                                      ScreenPicker picker = {});

    QColor dialogColor() const { return m_color; }
    // The red, green and blue fields, in that order.
    QLineEdit *componentField(int index) const { return m_fields[std::size_t(index)]; }
    QPushButton *eyedropperButton() const { return m_eyedropper; }
    QPushButton *presetButton(int index) const { return m_presets[std::size_t(index)]; }
    QPushButton *okButton() const { return m_ok; }
    ColorWheelPicker *wheel() const { return m_wheel; }

    // Asks the eyedropper; its colour, when one comes, becomes the dialog's.
    QCoro::Task<> pickFromScreen();

private:
    ColorChoiceDialog(QWidget *context, const QColor &current, std::function<void(QColor)> chosen, ScreenPicker picker);
    void setDialogColor(const QColor &color);
    void componentEdited(int index, const QString &text);
    void finish(const QColor &color);

    QColor m_color;
    std::function<void(QColor)> m_chosen;
    ScreenPicker m_picker;
    ColorWheelPicker *m_wheel;
    std::array<QLineEdit *, 3> m_fields{};
    QPushButton *m_eyedropper;
    std::array<QPushButton *, 4> m_presets{};
    QPushButton *m_ok;
};

} // namespace quorvel::app
