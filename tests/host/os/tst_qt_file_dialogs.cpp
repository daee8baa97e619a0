#include "host/os/qt_file_dialogs.h"
#include "tests/support/await.h"
#include "tests/support/test_environment.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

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
