// Writes a small register through the program's own stores, as the database of the home this runs in: 3 clients and
// 40 orders spread over the last two years (more of them this month and the month before), with costs, ratings, a
// few deadlines, a monthly goal and its badges, for a look at the dashboards in the running program.
//
//   make_sample_register
//
// Prints the database file's path. Refuses a home that already holds a database: nothing is replaced.
#include "app/data/db/database_helper.h"
#include "engine/platform/application_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <qcoro/qcorotask.h>

#include <cstdio>

using namespace quorvel;

namespace {

QCoro::Task<> fill(app::DatabaseHelper &database)
{
    co_await database.settings().insertOrUpdateUser(QStringLiteral("Studio Nowak"), QString(), QString(), QString(),
                                                    6000.0);
    // The goal's badges on.
    co_await database.settings().insertOrUpdateSetting(QStringLiteral("show_badges"), QStringLiteral("true"));
    const QStringList names{QStringLiteral("Atelier Nowak"), QStringLiteral("Studio Kwadrat"),
                            QStringLiteral("Wydawnictwo Zielona Łąka")};
    for (const QString &name : names)
        co_await database.clients().insertClient(name, QString(), QString());
    const engine::Rows clients = co_await database.clients().getClients();
    const QDate today = QDate::currentDate();
    for (int i = 0; i < 40; ++i) {
        // Half of the orders in the last two months, the rest over the two years before.
        const QDate day = i < 20 ? today.addDays(-(i * 3)) : today.addDays(-60 - (i - 20) * 33);
        const qint64 client = clients.at(i % clients.size()).value(QStringLiteral("id")).toLongLong();
        const int number = co_await database.orders().getNextOrderNumber(client);
        const std::optional<QString> deadline =
            i % 6 == 0 ? std::optional(QDateTime(today.addDays(i / 2 + 1), QTime(12, 0)).toString(Qt::ISODateWithMs))
                       : std::nullopt;
        const qint64 order = co_await database.orders().insertOrder(
            client, QStringLiteral("Kowalska"), QStringLiteral("Projekt %1").arg(i + 1),
            QDateTime(day, QTime(10, 0)).toString(Qt::ISODateWithMs), number, 150.0 + (i % 7) * 120.0, QString(),
            deadline);
        co_await database.orders().updateOrderRating(order, 3 + i % 3);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Quorvel"));
    const QString file = engine::ApplicationFiles::databaseFilePath();
    if (QFileInfo::exists(file)) {
        std::fprintf(stderr, "make_sample_register: %s is there already; nothing written\n", qPrintable(file));
        return 1;
    }
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "make_sample_register: cannot create %s\n", qPrintable(folder));
        return 1;
    }
    app::DatabaseHelper &database = app::DatabaseHelper::instance();
    database.setDatabasePath(folder);
    QCoro::waitFor(fill(database));
    QCoro::waitFor(database.closeConnection());
    std::printf("%s\n", qPrintable(database.databaseFilePath()));
    return QFileInfo(database.databaseFilePath()) == QFileInfo(file) ? 0 : 1;
}
