// A name the screens accept as a folder name is one that the folder work then takes: the screens' check and the
// folder's making agree, also for names that are cut to fit a folder.
#include "app/data/storage/file_system_error.h"
#include "app/data/storage/path_guard.h"
#include "tests/support/test_environment.h"

#include <QTest>

using namespace quorvel::app;

class TestPathGuard : public QObject {
    Q_OBJECT
private slots:
    void usableComponent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("usable");
        QTest::newRow("a plain name") << "Acme" << true;
        QTest::newRow("blanks only") << "   " << false;
        QTest::newRow("dots only") << ".." << false;
        QTest::newRow("a device name") << "nul" << false;
        QTest::newRow("too long, cut to fit") << QString(300, QLatin1Char('x')) << true;
        QTest::newRow("combining marks only, cut to nothing") << QString(200, QChar(0x0301)) << false;
        QTest::newRow("two combining marks: an invisible name") << QString(2, QChar(0x0301)) << false;
        QTest::newRow("marks, dots and blanks") << QStringLiteral("\u0301. \u20DD") << false;
        QTest::newRow("a letter with its mark") << QStringLiteral("e\u0301") << true;
        QTest::newRow("an override and a name") << QStringLiteral("\u202Egpj.exe") << true;
    }
    void usableComponent()
    {
        QFETCH(QString, name);
        QFETCH(bool, usable);
        QCOMPARE(PathGuard::isUsableComponent(name), usable);
        bool made = true;
        try {
            PathGuard::component(name, QStringLiteral("the client"));
        } catch (const FileSystemError &) {
            made = false;
        }
        QCOMPARE(made, usable);
    }
};

QUORVEL_TEST_MAIN(TestPathGuard)
#include "tst_path_guard.moc"
