#include "host/os/x11_desktop_apps.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel::host;

namespace {

bool write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Names and icons of programs from their desktop entries; windows need an X server (see tests/host/x11/).
class TestX11DesktopApps : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_program;
    QString m_other;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_program = m_dir.filePath(QStringLiteral("bin/studio"));
        m_other = m_dir.filePath(QStringLiteral("bin/other"));
        QVERIFY(write(m_program, "#!/bin/sh\n"));
        QVERIFY(write(m_other, "#!/bin/sh\n"));
        QImage picture(64, 64, QImage::Format_ARGB32);
        picture.fill(QColor(200, 30, 40));
        QVERIFY(picture.save(m_dir.filePath(QStringLiteral("studio.png"))));
        QVERIFY(write(m_dir.filePath(QStringLiteral("applications/studio.desktop")),
                      "[Desktop Entry]\nType=Application\nName=Studio Board\nExec=" + m_program.toUtf8() +
                          " %F\nIcon=" + m_dir.filePath(QStringLiteral("studio.png")).toUtf8() + "\n"));
    }

    void entryNameAndIcon()
    {
        X11DesktopApps apps({m_dir.filePath(QStringLiteral("applications"))});
        QCOMPARE(apps.displayName(m_program), QStringLiteral("Studio Board"));
        QCOMPARE(apps.displayName(m_other), QString());
        QCOMPARE(apps.displayName(QString()), QString());

        QImage icon;
        QVERIFY(icon.loadFromData(apps.iconPng(m_program, 0), "PNG"));
        QCOMPARE(icon.size(), QSize(DesktopApps::kIconSize, DesktopApps::kIconSize));
        QCOMPARE(icon.pixelColor(16, 16), QColor(200, 30, 40));
    }

    void iconOfNothing_isEmpty_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty") << QString();
        QTest::newRow("nothing there") << QStringLiteral("/nowhere/at/all/studio");
        QTest::newRow("not a full path") << QStringLiteral("bin/studio");
    }

    void iconOfNothing_isEmpty()
    {
        QFETCH(QString, path);
        X11DesktopApps apps({m_dir.filePath(QStringLiteral("applications"))});
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QCOMPARE(apps.iconPng(path, 0), QByteArray());
    }

    void withoutAnXServer_noWindows()
    {
        X11DesktopApps apps({m_dir.filePath(QStringLiteral("applications"))});
        QCOMPARE(apps.activeWindow(), std::nullopt);
        QVERIFY(apps.programWindows().isEmpty());
    }
};

QUORVEL_TEST_MAIN(TestX11DesktopApps)
#include "tst_x11_desktop_apps.moc"
