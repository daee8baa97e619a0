#pragma once

#include <QColor>
#include <QObject>
#include <QString>

#include <optional>

namespace quorvel::engine {
class Preferences;
}

namespace quorvel::app {

// The user's primary colour, taken by buttons, icons, accents, the logo and the success notices. It lives in the
// preference store under primaryColor as eight upper-case hexadecimal digits (alpha, red, green, blue). A root
// state holder: created once, alive for the life of the application, used on the UI thread.
class ThemeNotifier : public QObject {
    Q_OBJECT
public:
    static constexpr QRgb kDefaultPrimaryColor = 0xFF60827D;

    // Reads and writes the given store; with none, the application's store (engine::Preferences::instance(), looked
    // up at each use). Starts with the default colour and posts the load of the stored one to the event loop: when
    // a valid colour is stored, it becomes current there and listeners are told.
    explicit ThemeNotifier(engine::Preferences *preferences = nullptr, QObject *parent = nullptr);

    QColor primaryColor() const { return m_primaryColor; }

    // Makes the colour current, tells the listeners, then stores it. A store that cannot be written keeps the
    // colour for this run and logs a warning.
    void setPrimaryColor(const QColor &color);

    // The colour's 32-bit ARGB value as eight upper-case hexadecimal digits, zero-padded: "0A0B0C0D".
    static QString colorToHex(const QColor &color);
    // The colour of eight hexadecimal digits in either case, read as alpha, red, green and blue; nothing for a
    // text of another length or with any other character.
    static std::optional<QColor> colorFromHex(const QString &text);

signals:
    void changed();

private:
    void loadFromPrefs();
    engine::Preferences &preferences() const;

    engine::Preferences *m_preferences;
    QColor m_primaryColor = QColor::fromRgba(kDefaultPrimaryColor);
};

} // namespace quorvel::app
