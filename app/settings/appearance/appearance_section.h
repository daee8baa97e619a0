#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QToolButton;

namespace quorvel::app {

class AppearanceSettings;

// The settings page's "Appearance & language" card: the interface language, the date format, the primary colour
// (its swatch opens the colour dialog) and the goal indicators. Every choice is stored and takes effect at once.
class AppearanceSection : public QWidget {
    Q_OBJECT
public:
    AppearanceSection(AppearanceSettings &state, QWidget *parent = nullptr);

    void refresh();

    QComboBox *languageBox() const { return m_language; }
    QComboBox *dateFormatBox() const { return m_dateFormat; }
    QToolButton *colorSwatch() const { return m_swatch; }
    QCheckBox *badgesBox() const { return m_badges; }

    // The colour dialog over the window; a colour it closes with becomes the primary colour.
    void showColorDialog();

private:
    AppearanceSettings &m_state;
    QComboBox *m_language;
    QComboBox *m_dateFormat;
    QToolButton *m_swatch;
    QCheckBox *m_badges;
};

} // namespace quorvel::app
