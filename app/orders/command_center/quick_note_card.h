#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace quorvel::app {

// One note of the to-do pane in the command center's pane look: the note's text in white filling the row, or, while
// the note is edited in place, a borderless single-line field holding it; a small grey bin at the row's end. The card
// itself takes no mouse input on its text, so the list around it can tell a tap from a drag.
class QuickNoteCard : public QWidget {
    Q_OBJECT
public:
    QuickNoteCard(int index, const QString &text, QWidget *parent = nullptr);

    int index() const { return m_index; }
    QString text() const { return m_text; }
    // Shows the field in place of the text, holding the draft, with the keyboard's focus.
    void startEditing(const QString &draft);
    bool isEditing() const { return m_editor != nullptr; }
    // True over the note's text (or its field), false over the bin and the card's padding at its end.
    bool isOnText(QPoint position) const;
    // The card is going (the list is made again): its field's loss of focus is no longer the user's leaving it.
    void retire() { m_retired = true; }

signals:
    void deleteRequested(int index);
    // Enter in the field.
    void editSubmitted(int index, const QString &text);
    // The field's text as the user changes it.
    void draftEdited(const QString &text);
    // The field lost the keyboard's focus to another window or by the keyboard, not to a press or its own menu.
    void editLeft(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_index;
    QString m_text;
    QLabel *m_label;
    QLineEdit *m_editor = nullptr;
    QToolButton *m_deleteButton;
    bool m_retired = false;
};

} // namespace quorvel::app
