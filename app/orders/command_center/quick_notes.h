#pragma once

#include <QObject>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace quorvel::engine {
class Preferences;
}

namespace quorvel::app {

// The command center's to-do list: at most seven free-text notes, the newest on top, kept in the preference store
// under "note_0" to "note_6". It also knows which note, if any, is being edited in place.
//
// Every change stores the whole list at once: the keys of the notes and the removal of the keys past the last note
// go to the file in one write, so the stored keys always form one unbroken run from "note_0" and no save can leave
// a key of an older list behind. A list the file could not take is told (notStored), once until a save succeeds;
// the notes stay as they are and the next change writes them all.
class QuickNotes : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxNotes = 7;
    // The command center divides its height between its two panes in this many parts.
    static constexpr int kFlexParts = 100;

    enum class AddResult {
        Added,
        // The input was empty: nothing changed.
        Empty,
        // Seven notes are there already: nothing changed, the text is the user's still.
        Full,
    };

    explicit QuickNotes(engine::Preferences &preferences, QObject *parent = nullptr);
    // A draft still in the field of the note being edited is stored when the notes go, as when the program ends
    // with the field in use.
    ~QuickNotes() override;

    const QStringList &notes() const { return m_notes; }
    int count() const { return int(m_notes.size()); }
    // The note being edited in place, -1 when none.
    int editingIndex() const { return m_editingIndex; }

    // Reads the notes stored for positions 0 to 6; positions without a note are skipped, so gaps close up.
    void load();
    // Puts the text on top as typed (blanks count, nothing is trimmed) and stores the list.
    AddResult add(const QString &text);
    // Makes the note the one edited in place, its text the draft; another note being edited is left unchanged.
    void startEditing(int index);
    // The text in the field of the note being edited; it is what keepDraft stores.
    const QString &draft() const { return m_draft; }
    void setDraft(const QString &text) { m_draft = text; }
    // Stores the draft as the edited note's text and ends the editing; nothing while no note is edited.
    void keepDraft();
    // Replaces the note by the text (an empty text stays as an empty note), ends editing and stores the list.
    void edit(int index, const QString &text);
    void remove(int index);
    // Moves a note as a reorderable list reports it: `target` is the position in the list before the move where the
    // note is dropped (0 to count()), so a target after the old position is one too far. Ends editing.
    void move(int oldIndex, int target);
    // Stores the list: "note_0" to "note_<n-1>" set and the keys up to "note_6" removed, in one write.
    void save();

    // Why a preference file at `path` could not be written, as a phrase in the interface's language.
    static QString causeAt(const QString &path);

    // The notes pane's share of the command center's height in parts of kFlexParts; the open orders get the rest.
    static int notesFlex(int noteCount);

signals:
    void notesChanged();
    void editingChanged();
    // The list could not be written to the preference file; cause says why, in the interface's language.
    void notStored(const QString &cause);

private:
    void setEditingIndex(int index);
    // The writes of the list, without a word when they fail (at the end, when nothing is left to hear it).
    void store();
    // Waits until the preference file holds the changes so far, and tells when it could not take them.
    QCoro::Task<> tellWhenNotStored();
    bool isValidIndex(int index) const { return index >= 0 && index < m_notes.size(); }

    engine::Preferences &m_preferences;
    QStringList m_notes;
    int m_editingIndex = -1;
    QString m_draft;
    bool m_notStoredTold = false;
};

} // namespace quorvel::app
