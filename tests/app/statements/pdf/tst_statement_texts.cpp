#include "app/l10n/s.h"
#include "app/statements/pdf/statement_columns.h"
#include "app/statements/pdf/statement_texts.h"
#include "tests/support/test_environment.h"

#include <QTest>

using namespace quorvel::app;

// The statement's texts follow the language chosen for statements; only four Polish notices follow the interface.
class TestStatementTexts : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { S::load(QStringLiteral("en")); }

    void textsByLanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("fileNamePrefix");
        QTest::addColumn<QString>("titlePrefix");
        QTest::addColumn<QString>("totalLabel");
        QTest::addColumn<QString>("currencySuffix");
        QTest::addColumn<QString>("revisionCountLabel");
        QTest::addColumn<QString>("savedPrefix");
        QTest::addColumn<QString>("exportError");
        QTest::addColumn<QString>("noOrdersTitle");

        QTest::newRow("English") << "en"
                                 << "en"
                                 << "Orders_"
                                 << "Order Summary: "
                                 << "Total cost: "
                                 << ""
                                 << "Number of\nrevisions"
                                 << "PDF file saved to: "
                                 << "Error generating PDF: x"
                                 << "Info";
        QTest::newRow("German, a prefix without umlaut") << "de"
                                                         << "de"
                                                         << "Auftraege_"
                                                         << "Auftragsübersicht: "
                                                         << "Gesamtkosten: "
                                                         << ""
                                                         << "Anzahl der\nÄnderungen"
                                                         << "PDF-Datei gespeichert unter: "
                                                         << "Fehler beim Erstellen des PDFs: x"
                                                         << "Info";
        QTest::newRow("Spanish") << "es"
                                 << "es"
                                 << "Pedidos_"
                                 << "Resumen de Pedidos: "
                                 << "Costo total: "
                                 << ""
                                 << "Número de\ncambios"
                                 << "Archivo PDF guardado en: "
                                 << "Error generando PDF: x"
                                 << "Información";
        QTest::newRow("French, spaces before colons") << "fr"
                                                      << "fr"
                                                      << "Commandes_"
                                                      << "Résumé des commandes : "
                                                      << "Coût total : "
                                                      << ""
                                                      << "Nombre de\nmodifications"
                                                      << "Fichier PDF enregistré dans : "
                                                      << "Erreur lors de la génération du PDF : x"
                                                      << "Information";
        QTest::newRow("Polish") << "pl"
                                << "pl"
                                << "Zlecenia_"
                                << "Zestawienie Zleceń: "
                                << "Suma kosztów: "
                                << " zł"
                                << "Ilość sesji\npoprawkowych"
                                << "Plik PDF zapisany w: "
                                << "Error generating PDF: x"
                                << "Info";
        QTest::newRow("an unknown code is Polish") << "it"
                                                   << "pl"
                                                   << "Zlecenia_"
                                                   << "Zestawienie Zleceń: "
                                                   << "Suma kosztów: "
                                                   << " zł"
                                                   << "Ilość sesji\npoprawkowych"
                                                   << "Plik PDF zapisany w: "
                                                   << "Error generating PDF: x"
                                                   << "Info";
        QTest::newRow("no code is Polish") << ""
                                           << "pl"
                                           << "Zlecenia_"
                                           << "Zestawienie Zleceń: "
                                           << "Suma kosztów: "
                                           << " zł"
                                           << "Ilość sesji\npoprawkowych"
                                           << "Plik PDF zapisany w: "
                                           << "Error generating PDF: x"
                                           << "Info";
        QTest::newRow("a code in capitals is not recognised") << "EN"
                                                              << "pl"
                                                              << "Zlecenia_"
                                                              << "Zestawienie Zleceń: "
                                                              << "Suma kosztów: "
                                                              << " zł"
                                                              << "Ilość sesji\npoprawkowych"
                                                              << "Plik PDF zapisany w: "
                                                              << "Error generating PDF: x"
                                                              << "Info";
    }
    void textsByLanguage()
    {
        QFETCH(QString, code);
        QFETCH(QString, language);
        const StatementTexts texts = StatementTexts::forLanguage(code);
        QCOMPARE(texts.languageCode, language);
        QTEST(texts.fileNamePrefix, "fileNamePrefix");
        QTEST(texts.titlePrefix, "titlePrefix");
        QTEST(texts.totalLabel, "totalLabel");
        QTEST(texts.currencySuffix, "currencySuffix");
        QTEST(texts.headerLabels.value(statement_columns::kRevisionCount), "revisionCountLabel");
        QTEST(texts.savedText(QString()), "savedPrefix");
        QTEST(texts.exportErrorText(QStringLiteral("x")), "exportError");
        QTEST(texts.noOrdersTitle, "noOrdersTitle");
        // Every column has its label, and a set never borrows another's.
        QCOMPARE(texts.headerLabels.size(), statement_columns::keys().size());
        for (const QString &key : statement_columns::keys())
            QVERIFY2(!texts.headerLabels.value(key).isEmpty(), qPrintable(key));
    }

    // The texts that every language has, spelled out for one, with their spaces.
    void germanSetInFull()
    {
        const StatementTexts t = StatementTexts::german();
        QCOMPARE(t.headerLabels.value(statement_columns::kRevisionDescription),
                 QStringLiteral("Beschreibung\nder Änderungen"));
        QCOMPARE(t.headerLabels.value(statement_columns::kPreview), QStringLiteral("Vorschau"));
        QCOMPARE(t.generatedLabel, QStringLiteral("Generiert am"));
        QCOMPARE(t.noneText, QStringLiteral("Keine"));
        QCOMPARE(t.saveDialogTitle, QStringLiteral("Speicherort für die Datei auswählen"));
        QCOMPARE(t.generationFailure, QStringLiteral("Fehler beim Erstellen des PDFs"));
        QCOMPARE(t.logoFailurePrefix, QStringLiteral("Fehler beim Laden des Logos: "));
        QCOMPARE(t.noOrdersText, QStringLiteral("Keine Aufträge zum Exportieren"));
        QCOMPARE(t.exportErrorTitle, QStringLiteral("Fehler"));
        QCOMPARE(t.savedTitle, QStringLiteral("Erfolg"));
        QCOMPARE(t.saveErrorText(QStringLiteral("voll")), QStringLiteral("Fehler beim Speichern: voll"));
        QCOMPARE(t.noClientFolderText, QStringLiteral("Das Kundenverzeichnis konnte nicht ermittelt werden."));
        QCOMPARE(t.noAccessText, QStringLiteral("Kein Zugriff auf den _Docs-Ordner des Kunden."));
        QCOMPARE(t.saveErrorTitle, QStringLiteral("Fehler"));
        QCOMPARE(t.cancelledText, QStringLiteral("Speichern der PDF-Datei wurde abgebrochen."));
        QCOMPARE(t.cancelledTitle, QStringLiteral("Info"));
    }

    // The Polish set's no-orders and export-error notices speak the interface's language; its other texts stay
    // Polish whatever the interface shows.
    void polishNoticesFollowTheInterface_data()
    {
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("noOrders");
        QTest::addColumn<QString>("noOrdersTitle");
        QTest::addColumn<QString>("exportError");
        QTest::addColumn<QString>("exportErrorTitle");
        QTest::newRow("English interface") << "en"
                                           << "No orders to export"
                                           << "Info"
                                           << "Error generating PDF: dysk"
                                           << "Error";
        QTest::newRow("Polish interface") << "pl"
                                          << "Brak zleceń do eksportu"
                                          << "Info"
                                          << "Błąd podczas generowania PDF: dysk"
                                          << "Błąd";
    }
    void polishNoticesFollowTheInterface()
    {
        QFETCH(QString, interface);
        S::load(interface);
        const StatementTexts t = StatementTexts::forLanguage(QStringLiteral("pl"));
        QTEST(t.noOrdersText, "noOrders");
        QTEST(t.noOrdersTitle, "noOrdersTitle");
        QTEST(t.exportErrorText(QStringLiteral("dysk")), "exportError");
        QTEST(t.exportErrorTitle, "exportErrorTitle");
        QCOMPARE(t.cancelledText, QStringLiteral("Zapis pliku PDF został anulowany."));
        QCOMPARE(t.saveErrorTitle, QStringLiteral("Błąd"));
        QCOMPARE(t.noAccessText, QStringLiteral("Brak dostępu do katalogu klienta _Docs."));

        // A statement chosen in French keeps its own notices whatever the interface shows.
        const StatementTexts french = StatementTexts::forLanguage(QStringLiteral("fr"));
        QCOMPARE(french.noOrdersText, QStringLiteral("Aucune commande à exporter"));
        QCOMPARE(french.exportErrorTitle, QStringLiteral("Erreur"));
    }
};

QUORVEL_TEST_MAIN(TestStatementTexts)
#include "tst_statement_texts.moc"
