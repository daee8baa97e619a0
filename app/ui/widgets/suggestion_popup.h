#pragma once

#include <QListWidget>
#include <QPointer>

class QKeyEvent;

namespace quorvel::app {

// A list of suggestions floating under a text field, over the rest of the form: as wide as the field (a fallback
// width until the field has one), at most 240 pixels tall and scrolling beyond. It never takes the focus, so the
// field keeps it while the user clicks a row or moves the highlight with the arrow keys.
class SuggestionPopup : public QListWidget {
    Q_OBJECT
public:
    static constexpr int kMaxHeight = 240;
    static constexpr int kRowHeight = 30;

    SuggestionPopup(QWidget *field, int fallbackWidth);

    // Places the list under the field in the field's window and shows it; hides it when it has no rows.
    void popUp();
    // The highlighted row: the one moved to with the arrow keys, else the first; -1 without rows.
    int highlightedRow() const;
    // Moves the highlight for Up and Down while showing; true when the key was used.
    bool moveHighlight(const QKeyEvent *event);

signals:
    void rowChosen(int row);

private:
    QPointer<QWidget> m_field;
    int m_fallbackWidth;
};

} // namespace quorvel::app
