#pragma once

#include <QList>
#include <QRgb>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

class QGridLayout;
class QLabel;
class QPushButton;

namespace quorvel::engine {
class BinaryMessenger;
class Preferences;
} // namespace quorvel::engine

namespace quorvel::app {

class ColorHistoryEntry;
class ColorSamplerState;
class ColorValueRow;
class ToggleSwitch;

// The colour sampler: the eyedropper button, the current colour as a swatch and as RGB and HEX texts with their copy
// buttons, the switch that makes HEX copies leave out the "#", and the history of the last twelve picked colours,
// each of which can be made current or copied. Its state is ColorSamplerState, read from the preferences when the
// page is built.
class ColorSamplerTool : public QWidget {
    Q_OBJECT
public:
    using ClipboardWriter = std::function<void(const QString &text)>;

    // Picks through the host's eyedropper on `messenger`, writes through `writeClipboard` (the system clipboard when
    // none).
    ColorSamplerTool(engine::Preferences &preferences, engine::BinaryMessenger &messenger,
                     ClipboardWriter writeClipboard = {}, QWidget *parent = nullptr);

    ColorSamplerState &state() const { return *m_state; }
    QPushButton *eyedropperButton() const { return m_eyedropper; }
    QList<ColorHistoryEntry *> historyEntries() const { return m_entries; }

    // Asks the host's eyedropper; a picked colour becomes current and first in the history, nothing picked changes
    // nothing. A host without the eyedropper is the program's fault: its error reaches the caller.
    QCoro::Task<> pickFromSystem();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    QWidget *buildPreviewCard(QWidget *parent);
    void refresh();
    void rebuildHistory();
    void copyToClipboard(const QString &value, const QString &label);

    ColorSamplerState *m_state;
    engine::BinaryMessenger &m_messenger;
    ClipboardWriter m_writeClipboard;
    QPushButton *m_eyedropper = nullptr;
    QWidget *m_swatch = nullptr;
    ColorValueRow *m_rgbRow = nullptr;
    ColorValueRow *m_hexRow = nullptr;
    ToggleSwitch *m_withoutHash = nullptr;
    QLabel *m_historyEmpty = nullptr;
    QWidget *m_historyGrid = nullptr;
    QGridLayout *m_historyLayout = nullptr;
    QList<ColorHistoryEntry *> m_entries;
    // The history the entries show: rebuilt only when it changes, so a click on an entry never removes that entry.
    QList<QRgb> m_shownHistory;
};

} // namespace quorvel::app
