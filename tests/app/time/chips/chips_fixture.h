#pragma once

#include "app/data/db/database_helper.h"
#include "app/data/stores/order_queries.h"
#include "app/l10n/s.h"
#include "app/shell/app_context.h"
#include "app/time/chip_list.h"
#include "app/time/timer_service.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "engine/prefs/preferences.h"
#include "engine/time/clock.h"
#include "engine/time/timer_source.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/await.h"
#include "tests/support/manual_clock.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/widget_fixtures.h"

#include <QDir>
#include <QTest>
#include <QWidget>

#include <qcoro/qcorotimer.h>

#include <memory>

namespace quorvel::tests {

inline const QDateTime kNow(QDate(2026, 3, 2), QTime(9, 30));

// A database with order 1 (total 1000), a manual clock and timers, the root's timer and chips, and a window.
class ChipsFixture {
public:
    ChipsFixture(const QString &folder, const QString &language) : m_folder(folder), m_clock(kNow)
    {
        engine::Clock::setInstance(&m_clock);
        engine::TimerSource::setInstance(&m_source);
        db().resetForTests();
        db().setDatabasePath(m_folder);
        await(db().database());
        engine::Preferences::instance().clear();
        file().exec(QStringLiteral(
            "INSERT INTO zlecenie (id, klient_id, numer_zlecenia, total_cost) VALUES (1, 4, 12, 1000);"
            "CREATE TABLE writes (n INTEGER); INSERT INTO writes VALUES (0);"
            "CREATE TRIGGER count_work AFTER UPDATE OF czas_trwania, czas_trwania_sekundy ON sesje_pracy "
            "BEGIN UPDATE writes SET n = n + 1; END;"
            "CREATE TRIGGER count_revisions AFTER UPDATE OF czas_trwania, czas_trwania_sekundy ON sesje_poprawkowe "
            "BEGIN UPDATE writes SET n = n + 1; END;"));
        await(db().settings().insertOrUpdateSetting(QStringLiteral("use_half_hour_pricing"), QStringLiteral("true")));
        app::S::load(language);
        m_context = std::make_unique<app::AppContext>(db());
        m_window = programWindow(QSize(460, 560));
        QPalette palette = m_window->palette();
        palette.setColor(QPalette::Window, app::AppColors::screenBackground());
        m_window->setPalette(palette);
        m_window->setAutoFillBackground(true);
    }
    ~ChipsFixture()
    {
        m_window.reset();
        m_context.reset();
        engine::TimerSource::setInstance(nullptr);
        engine::Clock::setInstance(nullptr);
        app::S::load(QStringLiteral("en"));
    }

    static app::DatabaseHelper &db() { return app::DatabaseHelper::instance(); }
    SqliteFile file() const { return SqliteFile(m_folder + QStringLiteral("/Quorvel_DB.db")); }
    app::TimerService &timer() { return m_context->timer(); }
    app::ChipList &chips() { return m_context->chips(); }
    QWidget *window() { return m_window.get(); }
    ManualTimerSource &source() { return m_source; }
    ManualClock &clock() { return m_clock; }

    QString total() const { return file().scalar(QStringLiteral("SELECT total_cost FROM zlecenie WHERE id = 1")); }
    int timeWrites() const { return file().scalar(QStringLiteral("SELECT n FROM writes")).toInt(); }

    // A counted session of order 1; `columns` and `values` add to the fixed ones.
    qint64 addSession(const QString &table, int minutes, int seconds, double price, const QString &extraColumns = {},
                      const QString &extraValues = {})
    {
        file().exec(QStringLiteral("INSERT INTO %1 (zlecenie_id, czas_trwania, czas_trwania_sekundy, cena_sesji, "
                                   "counted%2) VALUES (1, %3, %4, %5, 1%6)")
                        .arg(table, extraColumns.isEmpty() ? QString() : QStringLiteral(", ") + extraColumns)
                        .arg(minutes)
                        .arg(seconds)
                        .arg(price)
                        .arg(extraValues.isEmpty() ? QString() : QStringLiteral(", ") + extraValues));
        return file().scalar(QStringLiteral("SELECT max(id) FROM %1").arg(table)).toLongLong();
    }
    engine::Rows rows(const QString &type)
    {
        return type == app::ChipList::kWorkType ? await(db().orderQueries().getWorkSessions(1))
                                                : await(db().orderQueries().getCorrectionSessions(1));
    }

    app::QuorvelDialog *dialog(const QString &name) const { return m_window->findChild<app::QuorvelDialog *>(name); }
    void shot(const QString &name)
    {
        QCoreApplication::processEvents();
        QVERIFY(quorvel::tests::savePngIfAsked(m_window.get(), name));
    }

private:
    QString m_folder;
    ManualClock m_clock;
    ManualTimerSource m_source;
    std::unique_ptr<app::AppContext> m_context;
    std::unique_ptr<QWidget> m_window;
};

// What the order card hands over: records the order of the calls.
struct Callbacks {
    QStringList calls;
    app::ChipList::UpdatedCallback updated()
    {
        return [this](qint64 orderId) { calls << QStringLiteral("updated %1").arg(orderId); };
    }
    app::ChipList::ChangedCallback changed()
    {
        return [this](qint64 orderId) -> QCoro::Task<> { return changedTask(this, orderId); };
    }
    static QCoro::Task<> changedTask(Callbacks *self, qint64 orderId)
    {
        co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        self->calls << QStringLiteral("changed %1").arg(orderId);
    }
};

} // namespace quorvel::tests
