#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QStringList>

class QFont;
class QPaintDevice;
class QWidget;

namespace quorvel::app {

// The texts a widget draws cut short to fit their place, each ended in "…", and the whole text of each, which shows
// as the tool tip over its place (as typed, never read as markup). The widget asks it for the lines to draw as it
// paints: clear() first, then fit() (or add(), for lines the widget laid out itself) for each place. A place whose
// text fits whole gets no tool tip; where nothing was cut, the tool tip the widget's owner set shows as before.
class ElidedTextTips : public QObject {
    Q_OBJECT
public:
    // Lines of a text in a width: at most the number asked for, the last one ended in "…" when the text goes on.
    struct Lines {
        QStringList lines;
        bool cut = false;
    };
    // One place as drawn last.
    struct Place {
        QRect area;
        QString wholeText;
        QStringList shownLines;
        bool cut = false;
    };

    // Watches the widget's tool tip events; the widget owns it.
    explicit ElidedTextTips(QWidget *widget);

    // The text wrapped at words in the width (a word longer than a line breaks where the line ends, a line break in
    // the text starts a new line: a line feed, a carriage return, NEL, U+2028, U+2029), at most maximumLines lines;
    // when it goes on, the last line holds as much of the rest as fits and ends in "…". Each line is isolated as a
    // name on a screen (UnicodeText::shownIsolated), the "…" after its isolate. The device gives the font's metrics
    // (the screen's when null).
    static Lines fitLines(const QString &text, const QFont &font, int width, int maximumLines,
                          const QPaintDevice *device = nullptr);

    // Forgets the places drawn before: the start of a paint.
    void clear();
    // The lines to draw in the area (its width), remembered with the whole text.
    QStringList fit(const QString &text, const QFont &font, const QRect &area, int maximumLines = 1);
    // One line: the text as fit() gives it, on one line.
    QString fitLine(const QString &text, const QFont &font, const QRect &area);
    // A place the widget laid out itself.
    void add(const QRect &area, const QString &wholeText, const QStringList &shownLines, bool cut);

    const QList<Place> &places() const { return m_places; }
    // The place drawn last with this whole text, or null.
    const Place *placeOf(const QString &wholeText) const;
    // The whole text of the cut place at the point (the widget's coordinates); empty where no text was cut.
    QString wholeTextAt(const QPoint &point) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const Place *cutPlaceAt(const QPoint &point) const;

    QWidget *m_widget;
    QList<Place> m_places;
};

} // namespace quorvel::app
