#include "host/os/qt_file_dialogs.h"
#include "tests/support/await.h"
#include "tests/support/test_environment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using namespace quorvel::host;
using quorvel::tests::await;

namespace {

// Closes the file dialog once it is open: accepted with a file chosen, or cancelled.
void closeDialogSoon(std::optional<QString> choose)
{
    QTimer::singleShot(0, [choose] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *found = qobject_cast<QFileDialog *>(widget); found && found->isVisible())
                    dialog = found;
            }
        }
        if (!dialog) {
            closeDialogSoon(choose);
            return;
        }
        if (!choose) {
            dialog->reject();
            return;
        }
        dialog->selectFile(*choose);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

// Hands the file dialog to `look` once it is open, then cancels it.
void inspectDialogSoon(std::function<void(QFileDialog *)> look)
{
    QTimer::singleShot(0, [look] {
        QFileDialog *dialog = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<QFileDialog *>(widget); found && found->isVisible())
                dialog = found;
        }
        if (!dialog) {
            inspectDialogSoon(look);
            return;
        }
        look(dialog);
        dialog->reject();
    });
}

} // namespace

// The toolkit's dialogs answer when they close, without a nested event loop.
class TestQtFileDialogs : public QObject {
    Q_OBJECT

private slots:
    void pickFile_answersTheChosenFileOrNothing()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("Logo.png"));
        QFile(file).open(QIODevice::WriteOnly);
        QWidget owner;
        owner.show();
        QtFileDialogs dialogs;
        const QStringList filters{QStringLiteral("Image Files (*.png)"), QStringLiteral("All Files (*)")};

        closeDialogSoon(file);
        QCOMPARE(await(dialogs.pickFile(&owner, filters)), std::optional<QString>(file));
        closeDialogSoon(std::nullopt);
        QCOMPARE(await(dialogs.pickFile(&owner, filters)), std::optional<QString>());
    }

    void pickFolder_answersTheChosenFolderOrNothing()
    {
        QTemporaryDir folder;
        QWidget owner;
        owner.show();
        QtFileDialogs dialogs;
        closeDialogSoon(folder.path());
        QCOMPARE(await(dialogs.pickFolder(&owner)), std::optional<QString>(folder.path()));
        closeDialogSoon(std::nullopt);
        QCOMPARE(await(dialogs.pickFolder(&owner)), std::optional<QString>());
    }

    // Both open at the user's home folder, never at the top of the machine or the program's working folder; the
    // file dialog offers the filters given, the first one chosen.
    void dialogs_openAtHome_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("folder") << true;
        QTest::newRow("file") << false;
    }

    void dialogs_openAtHome()
    {
        QFETCH(bool, folder);
        const QString home = quorvel::tests::TestEnvironment::current()->home();
        QCOMPARE(QDir::homePath(), home);
        QVERIFY(QDir::currentPath() != home);
        QWidget owner;
        owner.show();
        QtFileDialogs dialogs;
        const QStringList filters{QStringLiteral("Image Files (*.png *.svg)"), QStringLiteral("All Files (*)")};
        QString openedAt;
        QStringList offered;
        QString chosenFilter;
        inspectDialogSoon([&](QFileDialog *dialog) {
            openedAt = dialog->directory().absolutePath();
            offered = dialog->nameFilters();
            chosenFilter = dialog->selectedNameFilter();
        });
        const std::optional<QString> answer =
            folder ? await(dialogs.pickFolder(&owner)) : await(dialogs.pickFile(&owner, filters));
        QCOMPARE(answer, std::optional<QString>());
        QCOMPARE(openedAt, home);
        if (!folder) {
            QCOMPARE(offered, filters);
            QCOMPARE(chosenFilter, filters.first());
        }
    }

    void ownerGone_answersNothing()
    {
        auto *owner = new QWidget;
        owner->show();
        QtFileDialogs dialogs;
        QTimer::singleShot(0, owner, [owner] { delete owner; });
        QCOMPARE(await(dialogs.pickFolder(owner)), std::optional<QString>());
    }
};

QUORVEL_TEST_MAIN(TestQtFileDialogs)
#include "tst_qt_file_dialogs.moc"
