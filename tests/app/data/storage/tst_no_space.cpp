#include "app/data/backup/backup_error.h"
#include "app/data/storage/file_system_error.h"
#include "app/data/storage/no_space.h"
#include "engine/db/database_error.h"
#include "tests/support/test_environment.h"

#include <QTest>

#include <cerrno>
#include <cstring>
#include <memory>

using namespace quorvel;
using namespace quorvel::app;

Q_DECLARE_METATYPE(std::shared_ptr<std::exception>)

class TestNoSpace : public QObject {
    Q_OBJECT

private slots:
    // Each layer says "no space" its own way: the system by its error number, a file device (QFile) in its error
    // text, SQLite as SQLITE_FULL's text. Other failures, a generic input/output error among them, are not it.
    void isCauseOf_data()
    {
        QTest::addColumn<std::shared_ptr<std::exception>>("error");
        QTest::addColumn<bool>("noSpace");
        const auto fs = [](int code, const QString &text) -> std::shared_ptr<std::exception> {
            return std::make_shared<FileSystemError>(QStringLiteral("Cannot copy the file"), QStringLiteral("/b/x"),
                                                     code, text);
        };
        const QString local = QString::fromLocal8Bit(std::strerror(ENOSPC));
        QTest::newRow("ENOSPC") << fs(ENOSPC, local) << true;
        QTest::newRow("EDQUOT, a user's quota") << fs(EDQUOT, QString()) << true;
        QTest::newRow("file device's text") << fs(-1, QStringLiteral("No space left on device")) << true;
        QTest::newRow("C library's text in this language") << fs(-1, local) << true;
        QTest::newRow("EIO") << fs(EIO, QStringLiteral("Input/output error")) << false;
        QTest::newRow("EROFS") << fs(EROFS, QStringLiteral("Read-only file system")) << false;
        QTest::newRow("EACCES") << fs(EACCES, QStringLiteral("Permission denied")) << false;
        QTest::newRow("no system error") << fs(-1, QString()) << false;
        QTest::newRow("SQLITE_FULL") << std::shared_ptr<std::exception>(std::make_shared<engine::DatabaseError>(
                                            QStringLiteral("database or disk is full")))
                                     << true;
        QTest::newRow("SQLITE_IOERR") << std::shared_ptr<std::exception>(
                                             std::make_shared<engine::DatabaseError>(QStringLiteral("disk I/O error")))
                                      << false;
        QTest::newRow("a trigger's own words")
            << std::shared_ptr<std::exception>(std::make_shared<engine::DatabaseError>(QStringLiteral("disk is full")))
            << false;
        QTest::newRow("encryption refused")
            << std::shared_ptr<std::exception>(std::make_shared<BackupError>(
                   BackupError::Kind::State, QStringLiteral("The backup could not be encrypted")))
            << false;
    }

    void isCauseOf()
    {
        QFETCH(std::shared_ptr<std::exception>, error);
        QFETCH(bool, noSpace);
        QCOMPARE(NoSpace::isCauseOf(*error), noSpace);
    }
};

QUORVEL_TEST_MAIN(TestNoSpace)
#include "tst_no_space.moc"
