#include "app/data/database_helper.h"

#include <QApplication>
#include <QLabel>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QWidget>

#include <qcoro/qcorotask.h>

namespace {

// Opens (creating or upgrading) the database in the application-support folder; the window shows
// a plain error text when that fails.
QCoro::Task<> openDatabase(QLabel *status)
{
    auto &helper = quorvel::app::DatabaseHelper::instance();
    helper.setDatabasePath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    try {
        co_await helper.database();
    } catch (const std::exception &error) {
        qCritical("[Quorvel] the database could not be opened: %s", error.what());
        status->setText(QString::fromUtf8(error.what()));
        status->setStyleSheet(QStringLiteral("color: red"));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Quorvel"));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Quorvel"));
    window.resize(428, 700);
    auto *layout = new QVBoxLayout(&window);
    auto *status = new QLabel(&window);
    status->setWordWrap(true);
    layout->addWidget(status);
    window.show();

    openDatabase(status);
    return app.exec();
}
