#include "app/time/chips/chip_display.h"
#include "app/time/chips/session_chip.h"
#include "app/time/chips/session_chip_row.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/widgets/elided_text_tips.h"
#include "tests/app/time/chips/chips_fixture.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QLabel>

using namespace quorvel;
using namespace quorvel::app;
using namespace std::chrono_literals;
using quorvel::tests::await;

namespace {

QString tableOf(const QString &type)
{
    return type == ChipList::kWorkType ? QStringLiteral("sesje_pracy") : QStringLiteral("sesje_poprawkowe");
}

} // namespace

class TestSessionChipRow : public QObject {
    Q_OBJECT
    int m_counter = 0;
    std::unique_ptr<tests::ChipsFixture> m_world;
    tests::Callbacks m_callbacks;

    QString folder() { return QDir::tempPath() + QStringLiteral("/chiprow%1").arg(++m_counter); }
    void open(const QString &language = QStringLiteral("en"))
    {
        m_world = std::make_unique<tests::ChipsFixture>(folder(), language);
        m_callbacks.calls.clear();
    }
    SessionChipRow *row(const QString &type)
    {
        auto *chips = new SessionChipRow(m_world->chips(), m_world->timer(), m_world->rows(type), type, 1,
                                         m_callbacks.updated(), m_callbacks.changed(), m_world->window());
        chips->setGeometry(16, 16, m_world->window()->width() - 32, 400);
        chips->show();
        return chips;
    }
    QString session(const QString &type, qint64 id)
    {
        return m_world->file()
            .rows(QStringLiteral("SELECT czas_trwania, czas_trwania_sekundy, start_time FROM %1 WHERE id = %2")
                      .arg(tableOf(type))
                      .arg(id))
            .value(0);
    }

private slots:
    void initTestCase() { engine::FontLoader::loadBundledFonts(); }
    void cleanup() { m_world.reset(); }

    void tapAnotherChipWritesTheRunningOneFirst_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("work") << ChipList::kWorkType;
        QTest::newRow("revision") << ChipList::kCorrectionType;
    }
    void tapAnotherChipWritesTheRunningOneFirst()
    {
        QFETCH(QString, type);
        open();
        const qint64 a = m_world->addSession(tableOf(type), 10, 5, 50, QStringLiteral("stawka, start_time"),
                                             QStringLiteral("100, '2026-03-01T08:00:00.000'"));
        const qint64 b = m_world->addSession(tableOf(type), 20, 0, 50, QStringLiteral("stawka"), QStringLiteral("100"));
        SessionChipRow *chips = row(type);

        await(chips->tap(0));
        QVERIFY(m_world->timer().isSessionActive(a, type));
        QCOMPARE(m_world->timer().activeSessionStart(), QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
        m_world->source().advance(90s);
        QVERIFY(chips->chips().at(0)->display().active);

        await(chips->tap(1));
        QCOMPARE(session(type, a), QStringLiteral("11|35|2026-03-01T08:00:00.000"));
        QCOMPARE(m_callbacks.calls, QStringList({QStringLiteral("updated 1"), QStringLiteral("changed 1")}));
        QVERIFY(m_world->timer().isSessionActive(b, type));
        QVERIFY(m_world->timer().isRunning());
        QCOMPARE(m_world->timer().activeSessionMinutes(), 20);
        // B was never started: its start is now, and it is written into its row.
        QCOMPARE(session(type, b), QStringLiteral("20|0|2026-03-02T09:30:00.000"));
        QCOMPARE(m_world->chips().activeSessionBinding()->sessionId, b);
    }

    void tapRunningChipPausesAndResumes_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("pl") << "pl";
    }
    void tapRunningChipPausesAndResumes()
    {
        QFETCH(QString, language);
        open(language);
        m_world->addSession(QStringLiteral("sesje_pracy"), 12, 0, 100, QStringLiteral("stawka, opis_sesji"),
                            QStringLiteral("100, 'Logo sketches'"));
        m_world->addSession(QStringLiteral("sesje_pracy"), 75, 0, 150,
                            QStringLiteral("stawka, opis_sesji, planowany_czas_minuty, start_time"),
                            QStringLiteral("100, 'Brand book with a very long description that is cut', 60, "
                                           "'2026-02-27T14:05:00'"));
        m_world->addSession(QStringLiteral("sesje_pracy"), 10, 0, 100, QStringLiteral("stawka, planowany_czas_minuty"),
                            QStringLiteral("100, 60"));
        SessionChipRow *chips = row(ChipList::kWorkType);
        m_world->addSession(QStringLiteral("sesje_poprawkowe"), 0, 0, 300, QStringLiteral("typ_wyceny, opis_sesji"),
                            QStringLiteral("'fixed_price', 'Second proof'"));
        m_world->addSession(QStringLiteral("sesje_poprawkowe"), 3, 20, 50, QStringLiteral("stawka, opis_sesji"),
                            QStringLiteral("100, 'Colour fix'"));
        SessionChipRow *revisions = row(ChipList::kCorrectionType);
        revisions->move(16, 250);
        m_world->shot(QStringLiteral("chips_idle_%1.png").arg(language));

        await(chips->tap(0));
        m_world->source().advance(65s);
        const ChipDisplay running = chips->chips().at(0)->display();
        QVERIFY(running.active && !running.paused);
        QCOMPARE(running.dot, ChipDisplay::Dot::active);
        QCOMPARE(running.timeText, QStringLiteral("00:13:05"));
        m_world->shot(QStringLiteral("chips_running_%1.png").arg(language));

        await(chips->tap(0));
        QVERIFY(!m_world->timer().isRunning());
        QCOMPARE(chips->chips().at(0)->display().dot, ChipDisplay::Dot::paused);
        QCOMPARE(chips->chips().at(0)->grab().toImage().pixelColor(16, 19).rgb(), AppColors::chipPaused().rgb());
        m_world->shot(QStringLiteral("chips_paused_%1.png").arg(language));

        await(chips->tap(0));
        QVERIFY(m_world->timer().isRunning());
        QCOMPARE(chips->chips().at(0)->display().dot, ChipDisplay::Dot::active);
    }

    void display_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("planned");
        QTest::addColumn<QString>("timeText");
        QTest::addColumn<QString>("budgetText");
        QTest::addColumn<QString>("priceText");
        QTest::addColumn<double>("progress");
        QTest::addColumn<int>("dot");
        QTest::newRow("over budget") << 75 << "60"
                                     << "+00:15:00"
                                     << "75 / 60 min"
                                     << "150 / 100" << 1.0 << int(ChipDisplay::Dot::overBudget);
        QTest::newRow("within budget, half hours") << 10 << "60"
                                                   << "-00:50:00"
                                                   << "10 / 60 min"
                                                   << "50 / 100" << 10 / 60.0 << int(ChipDisplay::Dot::none);
        QTest::newRow("no budget") << 61 << "NULL"
                                   << "01:01:00"
                                   << ""
                                   << "77" << 0.0 << int(ChipDisplay::Dot::none);
    }
    void display()
    {
        QFETCH(int, minutes);
        QFETCH(QString, planned);
        QFETCH(QString, timeText);
        QFETCH(QString, budgetText);
        QFETCH(QString, priceText);
        QFETCH(double, progress);
        QFETCH(int, dot);
        open();
        m_world->addSession(QStringLiteral("sesje_pracy"), minutes, 0, 77,
                            QStringLiteral("stawka, planowany_czas_minuty"), QStringLiteral("100, ") + planned);
        const ChipDisplay chip = row(ChipList::kWorkType)->chips().at(0)->display();
        QCOMPARE(chip.timeText, timeText);
        QCOMPARE(chip.budgetText, budgetText);
        QCOMPARE(chip.priceText, priceText);
        QCOMPARE(chip.progress, progress);
        QCOMPARE(int(chip.dot), dot);
    }

    // A session's description keeps to its chip: cut with "…" to the chip's room (whole in the tool tip), the chip
    // no wider than the row, and an override in it turns only the description, never the "…" after it.
    void description_keepsToItsChip_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("cut");
        QTest::newRow("short") << QStringLiteral("Szkice") << false;
        QTest::newRow("300 characters") << QString(300, u'n') << true;
        QTest::newRow("10 kB") << QStringLiteral("Szkice logo ").repeated(850) << true;
        QTest::newRow("an override") << QStringLiteral("Evil\u202Efdp.exe") << false;
        QTest::newRow("an override, then a name") << QStringLiteral("App4 \u202Eevil") << false;
        QTest::newRow("300 characters with an override") << QStringLiteral("App4 \u202Eevil ").repeated(28) << true;
    }
    void description_keepsToItsChip()
    {
        QFETCH(QString, description);
        QFETCH(bool, cut);
        open();
        m_world->addSession(QStringLiteral("sesje_pracy"), 10, 0, 50, QStringLiteral("opis_sesji"),
                            QStringLiteral("'%1'").arg(description));
        SessionChipRow *chips = row(ChipList::kWorkType);
        QCOMPARE(chips->chips().size(), 1);
        SessionChip *chip = chips->chips().first();
        description = description.trimmed();
        QCOMPARE(chip->display().description, description);
        QVERIFY2(chip->width() <= chips->width(), qPrintable(QString::number(chip->width())));
        chip->grab();
        const auto *tips = chip->findChild<ElidedTextTips *>();
        QVERIFY(tips);
        const ElidedTextTips::Place *place = tips->placeOf(description);
        QVERIFY(place);
        QVERIFY(place->area.right() < chip->width());
        QCOMPARE(place->cut, cut);
        QCOMPARE(place->shownLines.size(), 1);
        const QString shown = place->shownLines.first();
        QCOMPARE(shown.endsWith(QChar(0x2026)), cut);
        QVERIFY2(tests::readsAsItsFolder(shown), qPrintable(shown));
        if (!cut)
            QCOMPARE(shown, tests::withoutDirectionControls(description));
        // The tip holds the description (its start for one longer than a tip shows), with the invisible break
        // opportunities a long word wraps at.
        QCOMPARE(QString(chip->toolTip()).remove(QChar(0x200B)).contains(description.left(1000).toHtmlEscaped()), true);
        m_world->shot(QStringLiteral("session_chip_description_%1.png")
                          .arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_')));
    }

    void fixedRevisionIgnoresTapsAndHasNoReset()
    {
        open();
        m_world->addSession(QStringLiteral("sesje_poprawkowe"), 0, 0, 300, QStringLiteral("typ_wyceny"),
                            QStringLiteral("'fixed_price'"));
        SessionChipRow *chips = row(ChipList::kCorrectionType);
        const ChipDisplay chip = chips->chips().at(0)->display();
        QVERIFY(!chip.showsTime && chip.timeText.isEmpty() && chip.startText.isEmpty() && chip.budgetText.isEmpty());
        QCOMPARE(chips->chips().at(0)->height(), SessionChip::kFixedRevisionHeight);

        await(chips->tap(0));
        QVERIFY(!m_world->timer().activeSessionId());
        QVERIFY(!m_world->timer().isRunning());

        auto actions = chips->showActions(0);
        QTRY_VERIFY(m_world->dialog(QStringLiteral("chipActionsDialog")));
        QuorvelDialog *dialog = m_world->dialog(QStringLiteral("chipActionsDialog"));
        QStringList labels;
        for (auto *button : dialog->content()->findChildren<QuorvelDialogAction *>())
            labels << button->text();
        QCOMPARE(labels, QStringList({QStringLiteral("Edit"), QStringLiteral("Delete")}));
        dialog->reject();
        await(std::move(actions));
    }

    // The running session is deleted: the timer stops, its unsaved seconds are not written anywhere, and the order's
    // total loses the session's stored price.
    void deletingTheRunningChip()
    {
        open();
        const qint64 id = m_world->addSession(QStringLiteral("sesje_pracy"), 40, 0, 100, QStringLiteral("stawka"),
                                              QStringLiteral("100"));
        m_world->file().exec(QStringLiteral("UPDATE zlecenie SET total_cost = 1100 WHERE id = 1; "
                                            "UPDATE writes SET n = 0"));
        SessionChipRow *chips = row(ChipList::kWorkType);
        await(chips->tap(0));
        m_world->source().advance(125s);

        auto actions = chips->showActions(0);
        QTRY_VERIFY(m_world->dialog(QStringLiteral("chipActionsDialog")));
        m_world->shot(QStringLiteral("chip_actions_en.png"));
        const auto choices =
            m_world->dialog(QStringLiteral("chipActionsDialog"))->content()->findChildren<QuorvelDialogAction *>();
        choices.last()->click();
        QTRY_VERIFY(m_world->dialog(QStringLiteral("chipDeleteDialog")));
        QVERIFY(qobject_cast<QLabel *>(m_world->dialog(QStringLiteral("chipDeleteDialog"))->content())
                    ->text()
                    .contains(QStringLiteral("Delete this work session?")));
        m_world->shot(QStringLiteral("chip_delete_en.png"));
        qobject_cast<QAbstractButton *>(m_world->dialog(QStringLiteral("chipDeleteDialog"))->actions().last())->click();
        await(std::move(actions));

        QVERIFY(!m_world->timer().activeSessionId());
        QVERIFY(!m_world->timer().isRunning());
        QVERIFY(!m_world->chips().activeSessionBinding());
        QCOMPARE(m_world->file().scalar(QStringLiteral("SELECT count(*) FROM sesje_pracy WHERE id = %1").arg(id)),
                 QStringLiteral("0"));
        QCOMPARE(m_world->timeWrites(), 0);
        QCOMPARE(m_world->total().toDouble(), 1000.0);
        QCOMPARE(m_callbacks.calls, QStringList({QStringLiteral("changed 1"), QStringLiteral("updated 1")}));
        // A later persist has nothing of the deleted session to write.
        await(m_world->chips().persistActiveSession());
        QCOMPARE(m_world->timeWrites(), 0);
    }

    // The card's rows are reloaded while the session runs and the periodic persist has raised its stored minutes.
    void reloadDuringRunCountsMinutesOnce()
    {
        open();
        m_world->addSession(QStringLiteral("sesje_pracy"), 10, 0, 50, QStringLiteral("stawka, planowany_czas_minuty"),
                            QStringLiteral("100, 60"));
        SessionChipRow *chips = row(ChipList::kWorkType);
        await(chips->tap(0));
        m_world->source().advance(16min);
        await(m_world->chips().persistActiveSession());
        chips->setSessions(m_world->rows(ChipList::kWorkType));
        QCOMPARE(chips->sessions().at(0).value(QStringLiteral("czas_trwania")).toInt(), 26);

        const ChipDisplay chip = chips->chips().at(0)->display();
        QCOMPARE(chip.timeText, QStringLiteral("-00:34:00"));
        QCOMPARE(chip.budgetText, QStringLiteral("26 / 60 min"));
        QCOMPARE(chip.priceText, QStringLiteral("50 / 100"));
        QCOMPARE(chip.progress, 26 / 60.0);
    }

    void resetStartTimeKeepsTheTime()
    {
        open();
        const qint64 id = m_world->addSession(QStringLiteral("sesje_pracy"), 7, 3, 50, QStringLiteral("start_time"),
                                              QStringLiteral("'2026-02-01T10:00:00.000'"));
        SessionChipRow *chips = row(ChipList::kWorkType);
        await(chips->tap(0));
        auto actions = chips->showActions(0);
        QTRY_VERIFY(m_world->dialog(QStringLiteral("chipActionsDialog")));
        m_world->dialog(QStringLiteral("chipActionsDialog"))
            ->content()
            ->findChildren<QuorvelDialogAction *>()
            .at(1)
            ->click();
        await(std::move(actions));
        QCOMPARE(session(ChipList::kWorkType, id), QStringLiteral("7|3|2026-03-02T09:30:00.000"));
        QCOMPARE(m_world->timer().activeSessionStart(), tests::kNow);
        QCOMPARE(m_callbacks.calls, QStringList({QStringLiteral("updated 1")}));
    }
};

QUORVEL_TEST_MAIN(TestSessionChipRow)
#include "tst_session_chip_row.moc"
