#include "app/data/storage/order_folder_migration_report.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>

using namespace quorvel::app;

class TestOrderFolderMigrationReport : public QObject {
    Q_OBJECT

private slots:
    void field_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "Acme"
                               << "\"Acme\"";
        QTest::newRow("empty") << ""
                               << "\"\"";
        QTest::newRow("comma") << "Acme, Inc."
                               << "\"Acme, Inc.\"";
        QTest::newRow("double quotes doubled") << "Studio \"Nord\""
                                               << "\"Studio \"\"Nord\"\"\"";
        QTest::newRow("line feeds become blanks") << "one\ntwo\n"
                                                  << "\"one two \"";
        QTest::newRow("formula") << "=HYPERLINK(\"x\")"
                                 << "\"'=HYPERLINK(\"\"x\"\")\"";
        QTest::newRow("formula after a line feed") << "\n@cmd"
                                                   << "\"' @cmd\"";
    }
    void field()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QCOMPARE(OrderFolderMigrationReport::field(text), written);
    }

    // Every line ends with one line feed, an entry stays on one line whatever its fields hold, and absent numbers are
    // empty fields.
    void content_oneLinePerEntry()
    {
        OrderFolderMigrationEntry renamed;
        renamed.orderId = 12;
        renamed.orderNumber = 7;
        renamed.clientName = QStringLiteral("Acme");
        renamed.currentPath = QStringLiteral("/o/Acme/Acme.7/Buyer");
        renamed.currentFolderName = QStringLiteral("Acme.7");
        renamed.newFolderName = QStringLiteral("7.Acme");
        renamed.newFolderPath = QStringLiteral("/o/Acme/7.Acme");
        renamed.status = OrderFolderMigrationEntryStatus::renamed;
        renamed.message = QStringLiteral("Renamed successfully.");
        OrderFolderMigrationEntry broken;
        broken.clientName = QStringLiteral("Two\nlines \"quoted\"");
        broken.status = OrderFolderMigrationEntryStatus::error;
        broken.message = QStringLiteral("Missing order id.");

        QCOMPARE(
            OrderFolderMigrationReport::content({renamed, broken}),
            QByteArray("order_id,order_number,client_name,current_path,current_root,new_root,new_root_path,"
                       "status,message\n"
                       "\"12\",\"7\",\"Acme\",\"/o/Acme/Acme.7/Buyer\",\"Acme.7\",\"7.Acme\",\"/o/Acme/7.Acme\","
                       "\"renamed\",\"Renamed successfully.\"\n"
                       "\"\",\"\",\"Two lines \"\"quoted\"\"\",\"\",\"\",\"\",\"\",\"error\",\"Missing order id.\"\n"));
    }

    // Names and paths that start like a formula get an apostrophe; the numbers and the status are written as they are.
    void content_defusesFormulasInNames()
    {
        OrderFolderMigrationEntry entry;
        entry.orderId = 3;
        entry.orderNumber = 12;
        entry.clientName = QStringLiteral("-Kot");
        entry.currentPath = QStringLiteral("+/o");
        entry.currentFolderName = QStringLiteral("@Kot.12");
        entry.newFolderName = QStringLiteral("\t=12");
        entry.newFolderPath = QStringLiteral("/o/-Kot/12");
        entry.status = OrderFolderMigrationEntryStatus::skipped;
        entry.message = QStringLiteral("Kept.");
        QCOMPARE(
            OrderFolderMigrationReport::content({entry}).split('\n').at(1),
            QByteArray("\"3\",\"12\",\"'-Kot\",\"'+/o\",\"'@Kot.12\",\"'\t=12\",\"/o/-Kot/12\",\"skipped\",\"Kept.\""));
    }

    void write_makesTheCatalogAndNamesTheFileByTheTime()
    {
        const QString catalog = QDir::tempPath() + QStringLiteral("/report/Orders");
        const QDateTime time(QDate(2024, 3, 18), QTime(9, 5, 7));
        const std::optional<QString> path = OrderFolderMigrationReport::write(catalog, {}, time);
        QCOMPARE(path, catalog + QStringLiteral("/folder_migration_report_20240318_090507.csv"));
        QFile file(*path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), OrderFolderMigrationReport::kHeader.toUtf8() + '\n');
        // A catalog that cannot be made gives no report.
        QVERIFY(!OrderFolderMigrationReport::write(*path + QStringLiteral("/below"), {}, time));
    }
};

QUORVEL_TEST_MAIN(TestOrderFolderMigrationReport)

#include "tst_order_folder_migration_report.moc"
