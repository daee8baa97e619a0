// Writes the benches' large register (100,000 orders of 20 clients, 300,000 sessions; bench/large_register.h) as the
// database of the home this runs in, where the program looks for it: the data folder that HOME and XDG_DATA_HOME
// give the application's name. Used by bench/start_time.py for the warm start on a large register.
//
//   make_large_register [orders] [--past]
//   make_large_register --app-usage
//
// With --past every order lies before today: the half-hourly dates end the day before the run instead of starting on
// 1 January 2020, as years of real work leave a register.
// The second form writes a year of app usage instead (365 days x 30 applications x 200 orders of 20 clients,
// bench/large_register.h), for the app-usage page. Prints the database file's path. Refuses a home that already holds a
// database: nothing is replaced.
#include "bench/large_register.h"
#include "engine/platform/application_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

using namespace quorvel;

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // The program's name, so that the data folder is the program's own.
    application.setApplicationName(QStringLiteral("Quorvel"));
    constexpr int kClients = 20;
    int orders = 100000;
    const bool appUsage = argc > 1 && QLatin1String(argv[1]) == QLatin1String("--app-usage");
    const bool past = argc > 2 && QLatin1String(argv[2]) == QLatin1String("--past");
    if (argc > 1 && !appUsage) {
        bool number = false;
        orders = QString::fromLocal8Bit(argv[1]).toInt(&number);
        if (!number || orders < 0 || (argc > 2 && !past)) {
            std::fprintf(stderr, "usage: make_large_register [orders [--past] | --app-usage]\n");
            return 2;
        }
    }
    const QString file = engine::ApplicationFiles::databaseFilePath();
    if (QFileInfo::exists(file)) {
        std::fprintf(stderr, "make_large_register: %s is there already; nothing written\n", qPrintable(file));
        return 1;
    }
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "make_large_register: cannot create %s\n", qPrintable(folder));
        return 1;
    }
    const QDateTime first = past ? bench::pastFirstOrder(orders) : bench::kFirstOrder;
    const QString written =
        appUsage ? bench::writeAppUsageRegister(folder) : bench::writeOrderRegister(folder, kClients, orders, first);
    std::printf("%s\n", qPrintable(written));
    return QFileInfo(written) == QFileInfo(file) ? 0 : 1;
}
