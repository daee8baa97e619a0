// A name the screens accept as a new folder name is one that the folder work then takes, also for names that are
// cut to fit a folder; a name already in the register that the screens would now refuse (it shows nothing) keeps its
// folder, unless it makes no folder name at all.
#include "app/data/storage/folder_name_error.h"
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
        QTest::addColumn<bool>("usable");     // taken as a new name
        QTest::addColumn<bool>("makesFolder"); // a folder made for a name in the register
        QTest::newRow("a plain name") << "Acme" << true << true;
        QTest::newRow("blanks only") << "   " << false << false;
        QTest::newRow("dots only") << ".." << false << false;
        QTest::newRow("a device name") << "nul" << false << false;
        QTest::newRow("too long, cut to fit") << QString(300, QLatin1Char('x')) << true << true;
        QTest::newRow("combining marks only, cut to nothing") << QString(200, QChar(0x0301)) << false << false;
        QTest::newRow("two combining marks: an invisible name") << QString(2, QChar(0x0301)) << false << true;
        QTest::newRow("marks, dots and blanks") << QStringLiteral("\u0301. \u20DD") << false << true;
        QTest::newRow("two Hangul fillers") << QStringLiteral("\u3164\u3164") << false << true;
        QTest::newRow("two Braille blanks") << QStringLiteral("\u2800\u2800") << false << true;
        QTest::newRow("halfwidth Hangul filler and a blank") << QStringLiteral("\uFFA0 ") << false << true;
        QTest::newRow("Hangul choseong and jungseong fillers") << QStringLiteral("\u115F\u1160") << false << true;
        QTest::newRow("variation selectors and a grapheme joiner")
            << QStringLiteral("\uFE0F\u034F\U000E0100") << false << true;
        QTest::newRow("a soft hyphen and a zero-width space, cleaned to nothing")
            << QStringLiteral("\u00AD\u200B") << false << false;
        QTest::newRow("a filler beside a letter") << QStringLiteral("\u3164A") << true << true;
        QTest::newRow("a letter with its mark") << QStringLiteral("e\u0301") << true << true;
        QTest::newRow("an override and a name") << QStringLiteral("\u202Egpj.exe") << true << true;
    }
    void usableComponent()
    {
        QFETCH(QString, name);
        QFETCH(bool, usable);
        QFETCH(bool, makesFolder);
        QCOMPARE(PathGuard::isUsableComponent(name), usable);
        QCOMPARE(PathGuard::makesFolderName(name), makesFolder);
        bool made = true;
        try {
            PathGuard::component(name, QStringLiteral("the client"));
        } catch (const FolderNameError &error) {
            QCOMPARE(error.name(), name);
            made = false;
        }
        QCOMPARE(made, makesFolder);
    }
};

QUORVEL_TEST_MAIN(TestPathGuard)
#include "tst_path_guard.moc"
