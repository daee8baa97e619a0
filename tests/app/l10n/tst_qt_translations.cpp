#include "app/l10n/catalog_registry.h"
#include "app/ui/dialog/directory_dialog.h"
#include "tests/support/test_environment.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>

using namespace quorvel::app;

namespace {

// The folder picker the program shows, opened and read: its accept button's text, without the mnemonic.
QString folderPickerAcceptText()
{
    QFuture<std::optional<QString>> answer = askForDirectory(nullptr, QStringLiteral("Folder"));
    QFileDialog *dialog = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<QFileDialog *>(widget); found && found->isVisible())
            dialog = found;
    }
    if (!dialog)
        return QStringLiteral("<no picker>");
    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    QString text = buttons && buttons->button(QDialogButtonBox::Open)
                       ? buttons->button(QDialogButtonBox::Open)->text()
                       : QStringLiteral("<no button>");
    dialog->reject();
    return text.remove(u'&');
}

} // namespace

class TestQtTranslations : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { CatalogRegistry::loadLocale(QStringLiteral("en")); }

    void folderPicker_speaksTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("accept");
        QTest::newRow("Polish") << QStringLiteral("pl") << QStringLiteral("Wybierz");
        QTest::newRow("German") << QStringLiteral("de") << QStringLiteral("Auswählen");
        QTest::newRow("back to English") << QStringLiteral("en") << QStringLiteral("Choose");
    }

    void folderPicker_speaksTheInterfaceLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, accept);
        // From another language first: the switch replaces Qt's texts, not only fills them in.
        CatalogRegistry::loadLocale(QStringLiteral("pl"));
        CatalogRegistry::loadLocale(language);
        QCOMPARE(folderPickerAcceptText(), accept);
    }
};

QUORVEL_TEST_MAIN(TestQtTranslations)
#include "tst_qt_translations.moc"
