#include "app/l10n/s.h"
#include "app/orders/command_center/quick_notes.h"
#include "engine/prefs/preferences.h"
#include "tests/support/await.h"
#include "tests/support/small_drive.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using quorvel::app::QuickNotes;
using quorvel::engine::Preferences;

Q_DECLARE_METATYPE(QuickNotes::AddResult)

namespace {

QStringList notesCalled(int count)
{
    QStringList notes;
    for (int index = 0; index < count; ++index)
        notes.append(QStringLiteral("note %1").arg(index));
    return notes;
}

// The stored form of a list: "note_<i>=<text>" for each position, and no other note key.
QStringList runOf(const QStringList &notes)
{
    QStringList run;
    for (int index = 0; index < notes.size(); ++index)
        run.append(QStringLiteral("note_%1=%2").arg(index).arg(notes.at(index)));
    return run;
}

} // namespace

class TestQuickNotes : public QObject {
    Q_OBJECT

    Preferences &prefs() { return Preferences::instance(); }

    // The note keys in the preference file on disk, read by a fresh object, as "key=text", sorted.
    QStringList storedNotes()
    {
        if (!quorvel::tests::await(prefs().flush()))
            return {QStringLiteral("(not written)")};
        const QString copy = prefs().filePath() + QStringLiteral(".copy");
        QFile::remove(copy);
        if (!QFile::copy(prefs().filePath(), copy))
            return {QStringLiteral("(no preference file)")};
        const Preferences reader(copy);
        QStringList stored;
        for (const QString &key : reader.keys()) {
            if (key.startsWith(QLatin1String("note_")))
                stored.append(key + u'=' + reader.getString(key).value_or(QStringLiteral("(not a text)")));
        }
        stored.sort();
        return stored;
    }

    void store(const QStringList &notes)
    {
        for (int index = 0; index < notes.size(); ++index)
            QVERIFY(prefs().setString(QStringLiteral("note_%1").arg(index), notes.at(index)));
    }

private slots:
    void init() { QVERIFY(prefs().clear()); }

    void load_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing stored") << QVariantMap() << QStringList();
        QTest::newRow("positions 0 and 2: the gap closes")
            << QVariantMap{{"note_0", "A"}, {"note_2", "C"}} << QStringList{"A", "C"};
        QTest::newRow("only position 6") << QVariantMap{{"note_6", "G"}} << QStringList{"G"};
        QTest::newRow("past position 6: not a note")
            << QVariantMap{{"note_0", "A"}, {"note_7", "H"}} << QStringList{"A"};
        QTest::newRow("empty and blank texts are notes")
            << QVariantMap{{"note_0", ""}, {"note_1", "  "}} << QStringList{"", "  "};
    }
    void load()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(QStringList, expected);
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            QVERIFY(prefs().setString(it.key(), it.value().toString()));
        QuickNotes notes(prefs());
        QSignalSpy changed(&notes, &QuickNotes::notesChanged);
        notes.load();
        QCOMPARE(notes.notes(), expected);
        QCOMPARE(changed.size(), 1);
    }

    // After a load that closed a gap, the next save writes one unbroken run and removes every key past it.
    void saveAfterGapWritesOneRun()
    {
        QVERIFY(prefs().setString(QStringLiteral("note_0"), QStringLiteral("A")));
        QVERIFY(prefs().setString(QStringLiteral("note_2"), QStringLiteral("C")));
        QuickNotes notes(prefs());
        notes.load();
        notes.save();
        QCOMPARE(storedNotes(), (QStringList{"note_0=A", "note_1=C"}));
    }

    void add_data()
    {
        QTest::addColumn<int>("existing");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QuickNotes::AddResult>("result");
        QTest::newRow("empty input: nothing") << 1 << "" << QuickNotes::AddResult::Empty;
        QTest::newRow("blanks: a note as typed") << 1 << "   " << QuickNotes::AddResult::Added;
        QTest::newRow("text with blanks around: untrimmed") << 0 << " x " << QuickNotes::AddResult::Added;
        QTest::newRow("seventh note") << 6 << "X" << QuickNotes::AddResult::Added;
        QTest::newRow("eighth note: refused") << 7 << "X" << QuickNotes::AddResult::Full;
        QTest::newRow("eighth, empty input: refused") << 7 << "" << QuickNotes::AddResult::Full;
    }
    // An added note goes on top and the list is stored; a refusal changes nothing.
    void add()
    {
        QFETCH(int, existing);
        QFETCH(QString, input);
        QFETCH(QuickNotes::AddResult, result);
        store(notesCalled(existing));
        QuickNotes notes(prefs());
        notes.load();
        QSignalSpy changed(&notes, &QuickNotes::notesChanged);
        QCOMPARE(notes.add(input), result);
        const QStringList expected =
            result == QuickNotes::AddResult::Added ? QStringList{input} + notesCalled(existing) : notesCalled(existing);
        QCOMPARE(notes.notes(), expected);
        QCOMPARE(changed.size(), result == QuickNotes::AddResult::Added ? 1 : 0);
        QCOMPARE(storedNotes(), runOf(expected));
    }

    void deletingOneOfSevenMakesRoom()
    {
        store(notesCalled(7));
        QuickNotes notes(prefs());
        notes.load();
        notes.remove(6);
        QCOMPARE(storedNotes(), runOf(notesCalled(6)));
        QCOMPARE(notes.add(QStringLiteral("X")), QuickNotes::AddResult::Added);
        QCOMPARE(storedNotes(), runOf(QStringList{"X"} + notesCalled(6)));
    }

    void edit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("new text") << "B2";
        QTest::newRow("empty text: an empty note") << "";
    }
    void edit()
    {
        QFETCH(QString, text);
        store({"A", "B", "C"});
        QuickNotes notes(prefs());
        notes.load();
        notes.startEditing(1);
        notes.edit(1, text);
        QCOMPARE(notes.notes(), (QStringList{"A", text, "C"}));
        QCOMPARE(notes.editingIndex(), -1);
        QCOMPARE(storedNotes(), runOf({"A", text, "C"}));
        QCOMPARE(prefs().getString(QStringLiteral("note_1")), std::optional(text));
    }

    void move_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("target");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("A below C") << 0 << 3 << QStringList{"B", "C", "A"};
        QTest::newRow("A below B") << 0 << 2 << QStringList{"B", "A", "C"};
        QTest::newRow("C on top") << 2 << 0 << QStringList{"C", "A", "B"};
        QTest::newRow("B above itself") << 1 << 1 << QStringList{"A", "B", "C"};
        QTest::newRow("B below itself") << 1 << 2 << QStringList{"A", "B", "C"};
    }
    // The target counts places in the list before the move, so one after the old place is one too far.
    void move()
    {
        QFETCH(int, from);
        QFETCH(int, target);
        QFETCH(QStringList, expected);
        store({"A", "B", "C"});
        QuickNotes notes(prefs());
        notes.load();
        notes.startEditing(0);
        notes.move(from, target);
        QCOMPARE(notes.notes(), expected);
        QCOMPARE(notes.editingIndex(), -1);
        QCOMPARE(storedNotes(), runOf(expected));
    }

    void editingFollowsItsNote_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("editing");
        QTest::newRow("a note added on top") << "add" << 2;
        QTest::newRow("the note above deleted") << "delete 0" << 0;
        QTest::newRow("the note below deleted") << "delete 2" << 1;
        QTest::newRow("the note itself deleted") << "delete 1" << -1;
        QTest::newRow("another note tapped") << "tap 2" << 2;
    }
    // The field of the note being edited stays with that note while the list changes around it.
    void editingFollowsItsNote()
    {
        QFETCH(QString, change);
        QFETCH(int, editing);
        store({"A", "B", "C"});
        QuickNotes notes(prefs());
        notes.load();
        notes.startEditing(1);
        const int position = change.section(u' ', 1).toInt();
        if (change == QLatin1String("add"))
            notes.add(QStringLiteral("N"));
        else if (change.startsWith(QLatin1String("delete")))
            notes.remove(position);
        else
            notes.startEditing(position);
        QCOMPARE(notes.editingIndex(), editing);
    }

    void overlappingSavesLeaveNoStaleKeys_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("two notes deleted while a save writes") << "delete";
        QTest::newRow("a note added while a save writes") << "add";
    }
    // A change made while a save is still telling of what it wrote starts a second save; whatever the order in which
    // they finish, the file holds the latest list and no key of the earlier one.
    void overlappingSavesLeaveNoStaleKeys()
    {
        QFETCH(QString, meanwhile);
        store({"A", "B"});
        QuickNotes notes(prefs());
        notes.load();
        bool changedMeanwhile = false;
        const auto connection = connect(&prefs(), &Preferences::changed, this, [&] {
            if (changedMeanwhile)
                return;
            changedMeanwhile = true;
            if (meanwhile == QLatin1String("add")) {
                notes.add(QStringLiteral("D"));
            } else {
                notes.remove(0);
                notes.remove(0);
            }
        });
        notes.add(QStringLiteral("C"));
        disconnect(connection);
        QVERIFY(changedMeanwhile);
        const QStringList expected =
            meanwhile == QLatin1String("add") ? QStringList{"D", "C", "A", "B"} : QStringList{"B"};
        QCOMPARE(notes.notes(), expected);
        QCOMPARE(storedNotes(), runOf(expected));
    }

    void notesFlex_data()
    {
        QTest::addColumn<int>("notes");
        QTest::addColumn<int>("flex");
        QTest::newRow("0") << 0 << 23;
        QTest::newRow("1") << 1 << 40;
        QTest::newRow("2") << 2 << 45;
        QTest::newRow("3") << 3 << 50;
        QTest::newRow("4") << 4 << 55;
        QTest::newRow("5") << 5 << 58;
        QTest::newRow("6") << 6 << 58;
        QTest::newRow("7") << 7 << 58;
    }
    void notesFlex()
    {
        QFETCH(int, notes);
        QFETCH(int, flex);
        QCOMPARE(QuickNotes::notesFlex(notes), flex);
    }

    // The drive of the preference file turns read-only: the list it could not take is told once, with its cause,
    // the notes stay as they are, and the next change once the drive is writable again writes them all.
    void notStored_isToldOnceAndKept()
    {
        quorvel::tests::SmallDrive drive(QDir::tempPath() + QStringLiteral("/notes-drive"), 1024 * 1024);
        if (!drive.mounted())
            QSKIP("no right to mount a drive here");
        quorvel::app::S::load(QStringLiteral("en"));
        const QString file = drive.folder() + QStringLiteral("/preferences.ini");
        {
            Preferences onDrive(file);
            QuickNotes notes(onDrive);
            const QSignalSpy told(&notes, &QuickNotes::notStored);
            notes.add(QStringLiteral("a"));
            QVERIFY(quorvel::tests::await(onDrive.flush()));
            QVERIFY(drive.setReadOnly(true));
            notes.add(QStringLiteral("b"));
            notes.add(QStringLiteral("c"));
            QVERIFY(!quorvel::tests::await(onDrive.flush()));
            QTRY_COMPARE(told.count(), 1);
            QCOMPARE(told.first().at(0).toString(), quorvel::app::S::current().file_system_error_read_only());
            QCOMPARE(notes.notes(), QStringList({QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
            QVERIFY(drive.setReadOnly(false));
            notes.add(QStringLiteral("d"));
            QVERIFY(quorvel::tests::await(onDrive.flush()));
            QCOMPARE(told.count(), 1);
        }
        const Preferences reader(file);
        QCOMPARE(reader.getString(QStringLiteral("note_0")), std::optional<QString>(QStringLiteral("d")));
        QCOMPARE(reader.getString(QStringLiteral("note_3")), std::optional<QString>(QStringLiteral("a")));
    }
};

QUORVEL_TEST_MAIN(TestQuickNotes)
#include "tst_quick_notes.moc"
