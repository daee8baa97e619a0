#include "app/clients/contract_templates.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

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

    // A link at the copy's name is never written through: a fresh file takes its place.
    void copy_replacesALinkWithoutFollowingIt()
    {
        QTemporaryDir base;
        const QString outside = base.filePath(QStringLiteral("outside.txt"));
        QFile target(outside);
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.write("keep me");
        target.close();
        const QString folder = base.filePath(QStringLiteral("private"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::link(outside, folder + QStringLiteral("/umowa_o_stalej_wspolpracy.docx")));

        const QString copy = ContractTemplates::preparedCopy(ContractTemplates::kCooperation, folder);
        QVERIFY(!QFileInfo(copy).isSymLink());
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
