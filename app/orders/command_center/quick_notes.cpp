#include "app/orders/command_center/quick_notes.h"

#include "app/core/detached_task.h"
#include "app/data/db/preference_keys.h"
#include "app/l10n/s.h"
#include "engine/db/write_place.h"
#include "engine/prefs/preferences.h"

#include <QDebug>
#include <QDir>
#include <QPointer>

#include <algorithm>

namespace quorvel::app {

namespace {

QString noteKey(int position)
{
    return preference_keys::kNotePrefix + QString::number(position);
}

} // namespace

QuickNotes::QuickNotes(engine::Preferences &preferences, QObject *parent) : QObject(parent), m_preferences(preferences)
{
}

QuickNotes::~QuickNotes()
{
    // Nothing hears of it any more: only the store.
    if (isValidIndex(m_editingIndex) && m_notes.at(m_editingIndex) != m_draft) {
        m_notes[m_editingIndex] = m_draft;
        store();
    }
}

void QuickNotes::load()
{
    m_notes.clear();
    for (int position = 0; position < kMaxNotes; ++position) {
        if (const auto note = m_preferences.getString(noteKey(position)))
            m_notes.append(*note);
    }
    setEditingIndex(-1);
    emit notesChanged();
}

QuickNotes::AddResult QuickNotes::add(const QString &text)
{
    if (m_notes.size() >= kMaxNotes)
        return AddResult::Full;
    if (text.isEmpty())
        return AddResult::Empty;
    m_notes.prepend(text);
    // The note being edited moved down with the others; its editor keeps following it.
    if (m_editingIndex >= 0)
        setEditingIndex(m_editingIndex + 1);
    emit notesChanged();
    save();
    return AddResult::Added;
}

void QuickNotes::startEditing(int index)
{
    if (!isValidIndex(index))
        return;
    m_draft = m_notes.at(index);
    setEditingIndex(index);
}

void QuickNotes::keepDraft()
{
    if (isValidIndex(m_editingIndex))
        edit(m_editingIndex, m_draft);
}

void QuickNotes::edit(int index, const QString &text)
{
    if (!isValidIndex(index))
        return;
    m_notes[index] = text;
    setEditingIndex(-1);
    emit notesChanged();
    save();
}

void QuickNotes::remove(int index)
{
    if (!isValidIndex(index))
        return;
    m_notes.removeAt(index);
    // Editing stays with its note: it ends with the note, and follows it up when a note above goes.
    if (m_editingIndex == index)
        setEditingIndex(-1);
    else if (m_editingIndex > index)
        setEditingIndex(m_editingIndex - 1);
    emit notesChanged();
    save();
}

void QuickNotes::move(int oldIndex, int target)
{
    if (!isValidIndex(oldIndex) || target < 0 || target > m_notes.size())
        return;
    if (target > oldIndex)
        --target;
    m_notes.insert(target, m_notes.takeAt(oldIndex));
    setEditingIndex(-1);
    emit notesChanged();
    save();
}

void QuickNotes::save()
{
    store();
    runDetached(tellWhenNotStored());
}

QCoro::Task<> QuickNotes::tellWhenNotStored()
{
    QPointer<QuickNotes> self(this);
    engine::Preferences &preferences = m_preferences;
    const bool stored = co_await preferences.flush();
    if (!self)
        co_return;
    if (stored || self->m_notStoredTold) {
        self->m_notStoredTold = self->m_notStoredTold && !stored;
        co_return;
    }
    self->m_notStoredTold = true;
    emit self->notStored(causeAt(preferences.filePath()));
}

QString QuickNotes::causeAt(const QString &path)
{
    const S s = S::current();
    switch (engine::WritePlace::troubleAt(path)) {
    case engine::WriteTrouble::readOnlyDrive:
        return s.file_system_error_read_only();
    case engine::WriteTrouble::readOnlyFile:
    case engine::WriteTrouble::folderNotWritable:
        return s.file_system_error_no_access();
    case engine::WriteTrouble::fullDrive:
        return s.file_system_error_no_space();
    case engine::WriteTrouble::none:
        break;
    }
    return s.file_system_error_other(QDir::toNativeSeparators(path));
}

void QuickNotes::store()
{
    QList<std::pair<QString, QString>> stored;
    for (int position = 0; position < m_notes.size(); ++position)
        stored.append({noteKey(position), m_notes.at(position)});
    QStringList removed;
    for (int position = int(m_notes.size()); position < kMaxNotes; ++position)
        removed.append(noteKey(position));
    // The notes stay on screen whatever the file took, and the next change writes them all; a write the file could
    // not take is told (tellWhenNotStored).
    if (!m_preferences.setStringsRemoving(stored, removed))
        qWarning() << "[QuickNotes] could not store the notes";
}

int QuickNotes::notesFlex(int noteCount)
{
    if (noteCount <= 0)
        return 23;
    return 35 + std::min(5 * noteCount, 23);
}

void QuickNotes::setEditingIndex(int index)
{
    if (index == m_editingIndex)
        return;
    m_editingIndex = index;
    emit editingChanged();
}

} // namespace quorvel::app
