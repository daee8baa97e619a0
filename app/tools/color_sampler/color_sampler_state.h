#pragma once

#include <QList>
#include <QObject>
#include <QRgb>
#include <QString>

namespace quorvel::engine {
class Preferences;
}

namespace quorvel::app {

// What the colour sampler shows and keeps: the current colour, the history of picked colours (newest first, stored
// in the preference store) and the switch that makes HEX copies leave out the "#" (stored too). Nothing else is kept:
// a new page starts again from the preferences, with the newest history colour current.
class ColorSamplerState : public QObject {
    Q_OBJECT
public:
    explicit ColorSamplerState(engine::Preferences &preferences, QObject *parent = nullptr);

    // Reads the history and the switch; absent preferences and entries that are not hexadecimal count as nothing.
    // The whole stored history is shown, also beyond the limit, until the next pick trims it.
    void loadHistory();

    QRgb currentColor() const { return m_current; }
    QList<QRgb> history() const { return m_history; }
    bool copyWithoutHash() const { return m_copyWithoutHash; }
    // The HEX text of the current colour, always with its "#".
    QString hexValue() const;
    // What a HEX copy of the colour puts on the clipboard.
    QString hexValueForCopy(QRgb color) const;

    // Makes the colour current. A pick (`addToHistory`) puts it first in the history, drops its older copy, keeps the
    // newest twelve and stores them; a colour chosen from the history leaves the history as it is and stores nothing.
    void setColor(QRgb color, bool addToHistory = true);
    // Shows and stores the switch.
    void setCopyWithoutHash(bool on);

signals:
    void changed();

private:
    engine::Preferences &m_preferences;
    QRgb m_current;
    QList<QRgb> m_history;
    bool m_copyWithoutHash = false;
};

} // namespace quorvel::app
