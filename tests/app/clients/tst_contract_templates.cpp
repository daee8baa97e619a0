#include "app/clients/contract_templates.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <stdexcept>

#include <unistd.h>

using namespace quorvel::app;

namespace {
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray assetOf(const QString &kind)
{
    return contentOf(QStringLiteral(":/") + ContractTemplates::assetFor(kind));
}
} // namespace

class TestContractTemplates : public QObject {
    Q_OBJECT
private slots:
    void assets_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::newRow("work") << ContractTemplates::kWork << "umowa_o_dzielo.docx";
        QTest::newRow("cooperation") << ContractTemplates::kCooperation << "umowa_o_stalej_wspolpracy.docx";
        QTest::newRow("any other kind") << "other"
                                        << "umowa_o_stalej_wspolpracy.docx";
    }
    void assets()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QCOMPARE(ContractTemplates::assetFor(kind), QStringLiteral("assets/contracts/") + file);
        // A .docx is a zip archive.
        QVERIFY(assetOf(kind).startsWith("PK\x03\x04"));
    }

    // The first opening writes the copy; later ones open the same copy unchanged, edits included.
    void copy_isMadeOnceInTheGivenFolder()
    {
        QTemporaryDir base;
        const QString folder = base.filePath(QStringLiteral("private/nested"));
        const QString copy = ContractTemplates::preparedCopy(ContractTemplates::kWork, folder);
        QCOMPARE(copy, folder + QStringLiteral("/umowa_o_dzielo.docx"));
        QCOMPARE(contentOf(copy), assetOf(ContractTemplates::kWork));
        QFile edited(copy);
        QVERIFY(edited.open(QIODevice::WriteOnly));
        edited.write("edited by the user");
        edited.close();
        QCOMPARE(ContractTemplates::preparedCopy(ContractTemplates::kWork, folder), copy);
        QCOMPARE(contentOf(copy), QByteArray("edited by the user"));
    }

    // Something planted at the copy's name is never opened nor written through: a fresh file takes its place.
    void copy_replacesWhatWasPlantedWithoutFollowingIt_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to the user's file") << "symlink";
        QTest::newRow("second name of the user's file") << "hardlink";
        QTest::newRow("another user's file") << "foreign";
    }

    void copy_replacesWhatWasPlantedWithoutFollowingIt()
    {
        QFETCH(QString, kind);
        QTemporaryDir base;
        const QString outside = base.filePath(QStringLiteral("outside.txt"));
        QFile target(outside);
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.write("keep me");
        target.close();
        const QString folder = base.filePath(QStringLiteral("private"));
        QVERIFY(QDir().mkpath(folder));
        const QString planted = folder + QStringLiteral("/umowa_o_stalej_wspolpracy.docx");
        if (kind == QLatin1String("symlink")) {
            QVERIFY(QFile::link(outside, planted));
        } else if (kind == QLatin1String("hardlink")) {
            QCOMPARE(link(QFile::encodeName(outside).constData(), QFile::encodeName(planted).constData()), 0);
        } else {
            if (geteuid() != 0)
                QSKIP("only root can give a file to another user");
            QVERIFY(QFile::copy(outside, planted));
            QCOMPARE(chown(QFile::encodeName(planted).constData(), 65534, 65534), 0);
        }

        const QString copy = ContractTemplates::preparedCopy(ContractTemplates::kCooperation, folder);
        QCOMPARE(copy, planted);
        QVERIFY(!QFileInfo(copy).isSymLink());
        QCOMPARE(QFileInfo(copy).ownerId(), geteuid());
        QCOMPARE(contentOf(copy), assetOf(ContractTemplates::kCooperation));
        QCOMPARE(contentOf(outside), QByteArray("keep me"));
    }

    void copy_withoutAFolderFails()
    {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ContractTemplates::preparedCopy(ContractTemplates::kWork, {}));
    }
};

QUORVEL_TEST_MAIN(TestContractTemplates)
#include "tst_contract_templates.moc"
