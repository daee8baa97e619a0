#pragma once

#include <QWidget>

class QLineEdit;
class QScrollArea;
class QToolButton;

namespace quorvel::app {

class QuickNoteList;
class QuickNotes;

// The command center's lower pane, a short to-do list in the pane look: the header "To-do", the notes of the model
// (QuickNoteList: edited in place, reordered by dragging, deleted with their bin) and the input row, whose "+" adds
// the typed text on top; Enter in the input adds nothing. Refused when seven notes are there: an info notice says so
// and the text stays in the input.
//
// Files dragged over the pane are taken and dropped into nothing, so they never reach what lies behind it.
class QuickNotesPane : public QWidget {
    Q_OBJECT
public:
    // The notice's top edge below the window's top.
    static constexpr int kNoticeTop = 80;

    explicit QuickNotesPane(QuickNotes &notes, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void addNote();
    void styleInput();

    QuickNotes &m_notes;
    QScrollArea *m_scrollArea;
    QuickNoteList *m_list;
    QLineEdit *m_input;
    QToolButton *m_addButton;
};

} // namespace quorvel::app
