#include "app/statements/pdf/preview_path.h"
#include "tests/support/test_environment.h"

#include <QTest>

using namespace quorvel::app;

// Where an order's preview picture is: "prev.png" in its work folder, a home on a mounted volume read from "/Users/".
class TestPreviewPath : public QObject {
    Q_OBJECT

private slots:
    void previewPath_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path"); // "": none
        QTest::newRow("a home on a mounted volume") << "/Volumes/Disk/Users/user/Orders/x"
                                                    << "/Users/user/Orders/x/prev.png";
        QTest::newRow("a volume without a home") << "/Volumes/Disk/Orders/x"
                                                 << "/Volumes/Disk/Orders/x/prev.png";
        QTest::newRow("a Windows path") << "C:\\Orders\\x"
                                        << "C:\\Orders\\x/prev.png";
        QTest::newRow("a home elsewhere") << "/home/ewa/Users/Orders/x"
                                          << "/home/ewa/Users/Orders/x/prev.png";
        QTest::newRow("no folder") << ""
                                   << "";
    }
    void previewPath()
    {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        QCOMPARE(quorvel::app::previewPath(folder).value_or(QString()), path);
    }
};

QUORVEL_TEST_MAIN(TestPreviewPath)
#include "tst_preview_path.moc"
