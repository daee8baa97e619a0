#include "host/os/qt_color_dialog.h"
#include "tests/support/await.h"
#include "tests/support/test_environment.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTimer>

#include <cstdio>
#include <functional>

using namespace quorvel::host;
using quorvel::tests::await;

namespace {

const char *const kOneRunArgument = "--one-run";

// Hands the colour dialog to `act` once it is open.
void onDialogOpen(std::function<void(QColorDialog *)> act)
{
    QTimer::singleShot(0, [act] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QColorDialog *>(widget); dialog && dialog->isVisible()) {
                act(dialog);
                return;
            }
        }
        onDialogOpen(act);
    });
}

// The custom colours the dialog offers.
QList<QColor> offeredCustomColors()
{
    QList<QColor> colors;
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        colors.append(QColorDialog::customColor(i));
    return colors;
}

// The file in which Qt keeps what its dialogs remember, shared by every Qt program of the user.
QString sharedQtSettingsFile()
{
    return QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
}

// One run of the program: opens the dialog once, prints the custom colours it offers, defines one and confirms.
int runOnce(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget owner;
    owner.show();
    QtColorDialog dialogs;
    onDialogOpen([](QColorDialog *dialog) {
        QStringList names;
        for (const QColor &color : offeredCustomColors())
            names << color.name();
        std::printf("%s\n", qPrintable(names.join(QLatin1Char(' '))));
        std::fflush(stdout);
        QColorDialog::setCustomColor(3, QColor(0x12, 0x34, 0x56));
        dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
        dialog->accept();
    });
    return await(dialogs.pickColor(&owner)) == QColor(0x12, 0x34, 0x56) ? 0 : 1;
}

} // namespace

// The toolkit's colour dialog answers when it closes, without a nested event loop.
class TestQtColorDialog : public QObject {
    Q_OBJECT

private slots:
    // The dialog opens modal to its owner at white, also after another colour was chosen; it answers the colour
    // chosen, or nothing when cancelled.
    void pickColor()
    {
        QWidget owner;
        owner.show();
        QtColorDialog dialogs;
        QList<QColor> openedAt;
        const auto choose = [&](std::optional<QColor> choice) {
            onDialogOpen([&, choice](QColorDialog *dialog) {
                QCOMPARE(dialog->parentWidget(), &owner);
                QCOMPARE(dialog->windowModality(), Qt::WindowModal);
                openedAt.append(dialog->currentColor());
                if (!choice) {
                    dialog->reject();
                    return;
                }
                dialog->setCurrentColor(*choice);
                dialog->accept();
            });
        };

        choose(QColor(255, 0, 0));
        QCOMPARE(await(dialogs.pickColor(&owner)), std::optional<QColor>(QColor(255, 0, 0)));
        choose(std::nullopt);
        QCOMPARE(await(dialogs.pickColor(&owner)), std::optional<QColor>());
        choose(QColor(0, 128, 64));
        QCOMPARE(await(dialogs.pickColor(&owner)), std::optional<QColor>(QColor(0, 128, 64)));

        QCOMPARE(openedAt, QList<QColor>(3, QColor(Qt::white)));
    }

    // The custom colours start black; what the user defines in one opening is offered in the next, whether that one
    // was confirmed or cancelled, and in none of another dialog of the host. Nothing is written for a later run,
    // also not when the dialog goes with its owner.
    void customColors_keptForTheProcessOnly()
    {
        QFile::remove(sharedQtSettingsFile());
        const QColor first(0x12, 0x34, 0x56);
        const QColor second(0xab, 0xcd, 0xef);
        QList<QList<QColor>> offered;
        const auto open = [&](QtColorDialog &dialogs, QWidget *owner, std::function<void(QColorDialog *)> then) {
            onDialogOpen([&offered, then](QColorDialog *dialog) {
                offered.append(offeredCustomColors());
                then(dialog);
            });
            return await(dialogs.pickColor(owner));
        };

        QWidget owner;
        owner.show();
        QtColorDialog dialogs;
        open(dialogs, &owner, [&](QColorDialog *dialog) {
            QColorDialog::setCustomColor(0, first);
            dialog->reject();
        });
        open(dialogs, &owner, [&](QColorDialog *dialog) {
            QColorDialog::setCustomColor(15, second);
            dialog->accept();
        });
        open(dialogs, &owner, [](QColorDialog *dialog) { dialog->reject(); });
        // Another host in the same process starts from black again.
        QtColorDialog another;
        open(another, &owner, [](QColorDialog *dialog) { dialog->reject(); });
        {
            auto gone = std::make_unique<QWidget>();
            gone->show();
            open(another, gone.get(), [&](QColorDialog *) {
                QColorDialog::setCustomColor(7, second);
                gone.reset();
            });
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QList<QColor> black(16, QColor(Qt::black));
        QCOMPARE(offered.value(0), black);
        black[0] = first;
        QCOMPARE(offered.value(1), black);
        black[15] = second;
        QCOMPARE(offered.value(2), black);
        QCOMPARE(offered.value(3), QList<QColor>(16, QColor(Qt::black)));
        QVERIFY2(!QFileInfo::exists(sharedQtSettingsFile()), qPrintable(sharedQtSettingsFile()));
    }

    // A colour defined in one run is gone in the next: two runs of a program over the same user's folders both
    // start from black, and leave the file Qt programs share as it was, missing or written by another program.
    void customColors_goneAfterARestart_data()
    {
        QTest::addColumn<QByteArray>("sharedFile");
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("another program's colours") << QByteArray("[Qt]\ncustomColors\\0=4278255360\n");
    }
    void customColors_goneAfterARestart()
    {
        QFETCH(QByteArray, sharedFile);
        const QString path = sharedQtSettingsFile();
        QFile::remove(path);
        if (!sharedFile.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(sharedFile);
        }
        const QString black = QStringList(16, QStringLiteral("#000000")).join(QLatin1Char(' '));
        for (int run = 0; run < 2; ++run) {
            QProcess program;
            program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            program.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kOneRunArgument)});
            QVERIFY(program.waitForFinished(30000));
            QCOMPARE(program.exitCode(), 0);
            QCOMPARE(QString::fromLocal8Bit(program.readAllStandardOutput()).trimmed(), black);
        }
        QFile after(path);
        if (sharedFile.isEmpty()) {
            QVERIFY2(!after.exists(), qPrintable(path));
        } else {
            QVERIFY(after.open(QIODevice::ReadOnly));
            QCOMPARE(after.readAll(), sharedFile);
        }
    }

    // A dialog that goes away with its owner before it closes answers nothing.
    void ownerGone_answersNothing()
    {
        auto owner = std::make_unique<QWidget>();
        owner->show();
        QtColorDialog dialogs;
        onDialogOpen([&owner](QColorDialog *) { owner.reset(); });
        QCOMPARE(await(dialogs.pickColor(owner.get())), std::optional<QColor>());
    }
};

// The program runs as the test, and as the runs of a program the test starts one after the other.
QUORVEL_TEST_MAIN_WITH_CHILD(TestQtColorDialog, argc >= 2 && qstrcmp(argv[1], kOneRunArgument) == 0, runOnce)

#include "tst_qt_color_dialog.moc"
