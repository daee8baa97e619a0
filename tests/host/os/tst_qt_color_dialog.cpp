#include "host/os/qt_color_dialog.h"
#include "tests/support/await.h"
#include "tests/support/test_environment.h"

#include <QApplication>
#include <QColorDialog>
#include <QTimer>

#include <functional>

using namespace quorvel::host;
using quorvel::tests::await;

namespace {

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

} // namespace

// The toolkit's colour dialog answers when it closes, without a nested event loop.
class TestQtColorDialog : public QObject {
    Q_OBJECT

private slots:
    // The dialog opens modal to its owner at white, also after another colour was chosen, and keeps the custom
    // colours of earlier calls; it answers the colour chosen, or nothing when cancelled.
    void pickColor()
    {
        QWidget owner;
        owner.show();
        QtColorDialog dialogs;
        const QColor custom(0x12, 0x34, 0x56);
        QList<QColor> openedAt;
        QList<QColor> customOffered;
        const auto choose = [&](std::optional<QColor> choice) {
            onDialogOpen([&, choice](QColorDialog *dialog) {
                QCOMPARE(dialog->parentWidget(), &owner);
                QCOMPARE(dialog->windowModality(), Qt::WindowModal);
                openedAt.append(dialog->currentColor());
                customOffered.append(QColorDialog::customColor(0));
                QColorDialog::setCustomColor(0, custom);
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
        QCOMPARE(customOffered.mid(1), QList<QColor>(2, custom));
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

QUORVEL_TEST_MAIN(TestQtColorDialog)
#include "tst_qt_color_dialog.moc"
