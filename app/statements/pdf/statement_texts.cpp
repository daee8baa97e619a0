#include "app/statements/pdf/statement_texts.h"

#include "app/l10n/s.h"
#include "app/statements/pdf/statement_columns.h"

namespace quorvel::app {

namespace c = statement_columns;

namespace {

QHash<QString, QString> labels(const QString &number, const QString &date, const QString &description,
                               const QString &orderer, const QString &revisionCount, const QString &revisionDescription,
                               const QString &price, const QString &preview)
{
    return {{c::kNumber, number},
            {c::kDate, date},
            {c::kDescription, description},
            {c::kOrderer, orderer},
            {c::kRevisionCount, revisionCount},
            {c::kRevisionDescription, revisionDescription},
            {c::kPrice, price},
            {c::kPreview, preview}};
}

std::function<QString(const QString &)> prefixed(const QString &prefix)
{
    return [prefix](const QString &error) { return prefix + error; };
}

} // namespace

StatementTexts StatementTexts::forLanguage(const QString &code)
{
    if (code == QLatin1String("en"))
        return english();
    if (code == QLatin1String("es"))
        return spanish();
    if (code == QLatin1String("de"))
        return german();
    if (code == QLatin1String("fr"))
        return french();
    return polish();
}

StatementTexts StatementTexts::polish()
{
    const S s = S::current();
    StatementTexts t;
    t.languageCode = QStringLiteral("pl");
    t.headerLabels = labels(QStringLiteral("Numer"), QStringLiteral("Data"), QStringLiteral("Opis"),
                            QStringLiteral("Zamawiający"), QStringLiteral("Ilość sesji\npoprawkowych"),
                            QStringLiteral("Opis\npoprawek"), QStringLiteral("Cena"), QStringLiteral("Podgląd"));
    t.titlePrefix = QStringLiteral("Zestawienie Zleceń: ");
    t.generatedLabel = QStringLiteral("Wygenerowano");
    t.noneText = QStringLiteral("Brak");
    t.totalLabel = QStringLiteral("Suma kosztów: ");
    t.currencySuffix = QStringLiteral(" zł");
    t.fileNamePrefix = QStringLiteral("Zlecenia_");
    t.saveDialogTitle = QStringLiteral("Wybierz lokalizację do zapisu pliku");
    t.generationFailure = QStringLiteral("Nie udało się wygenerować PDF.");
    t.logoFailurePrefix = QStringLiteral("Błąd podczas ładowania logo: ");
    // These four follow the interface's language.
    t.noOrdersText = s.pdf_exportno_orders();
    t.noOrdersTitle = s.pdf_exportsnackbarinfotitle();
    t.exportErrorText = [](const QString &error) { return S::current().pdf_exporterror(error); };
    t.exportErrorTitle = s.pdf_exportsnackbarerrortitle();
    t.savedPrefix = QStringLiteral("Plik PDF zapisany w: ");
    t.savedTitle = QStringLiteral("Sukces");
    t.saveErrorPrefix = QStringLiteral("Błąd podczas zapisu: ");
    t.noClientFolderText = QStringLiteral("Nie udało się ustalić katalogu klienta.");
    t.noAccessText = QStringLiteral("Brak dostępu do katalogu klienta _Docs.");
    t.saveErrorTitle = QStringLiteral("Błąd");
    t.cancelledText = QStringLiteral("Zapis pliku PDF został anulowany.");
    t.cancelledTitle = QStringLiteral("Info");
    return t;
}

StatementTexts StatementTexts::english()
{
    StatementTexts t;
    t.languageCode = QStringLiteral("en");
    t.headerLabels =
        labels(QStringLiteral("Number"), QStringLiteral("Date"), QStringLiteral("Description"),
               QStringLiteral("Ordered by"), QStringLiteral("Number of\nrevisions"),
               QStringLiteral("Revision\ndescription"), QStringLiteral("Price"), QStringLiteral("Preview"));
    t.titlePrefix = QStringLiteral("Order Summary: ");
    t.generatedLabel = QStringLiteral("Generated");
    t.noneText = QStringLiteral("None");
    t.totalLabel = QStringLiteral("Total cost: ");
    t.fileNamePrefix = QStringLiteral("Orders_");
    t.saveDialogTitle = QStringLiteral("Choose location to save file");
    t.generationFailure = QStringLiteral("Failed to generate PDF");
    t.logoFailurePrefix = QStringLiteral("Error loading logo: ");
    t.noOrdersText = QStringLiteral("No orders to export");
    t.noOrdersTitle = QStringLiteral("Info");
    t.exportErrorText = prefixed(QStringLiteral("Error generating PDF: "));
    t.exportErrorTitle = QStringLiteral("Error");
    t.savedPrefix = QStringLiteral("PDF file saved to: ");
    t.savedTitle = QStringLiteral("Success");
    t.saveErrorPrefix = QStringLiteral("Error while saving: ");
    t.noClientFolderText = QStringLiteral("Could not determine the client directory.");
    t.noAccessText = QStringLiteral("Cannot access the client _Docs folder.");
    t.saveErrorTitle = QStringLiteral("Error");
    t.cancelledText = QStringLiteral("PDF file saving was canceled.");
    t.cancelledTitle = QStringLiteral("Info");
    return t;
}

StatementTexts StatementTexts::german()
{
    StatementTexts t;
    t.languageCode = QStringLiteral("de");
    t.headerLabels =
        labels(QStringLiteral("Nummer"), QStringLiteral("Datum"), QStringLiteral("Beschreibung"),
               QStringLiteral("Auftraggeber"), QStringLiteral("Anzahl der\nÄnderungen"),
               QStringLiteral("Beschreibung\nder Änderungen"), QStringLiteral("Preis"), QStringLiteral("Vorschau"));
    t.titlePrefix = QStringLiteral("Auftragsübersicht: ");
    t.generatedLabel = QStringLiteral("Generiert am");
    t.noneText = QStringLiteral("Keine");
    t.totalLabel = QStringLiteral("Gesamtkosten: ");
    t.fileNamePrefix = QStringLiteral("Auftraege_");
    t.saveDialogTitle = QStringLiteral("Speicherort für die Datei auswählen");
    t.generationFailure = QStringLiteral("Fehler beim Erstellen des PDFs");
    t.logoFailurePrefix = QStringLiteral("Fehler beim Laden des Logos: ");
    t.noOrdersText = QStringLiteral("Keine Aufträge zum Exportieren");
    t.noOrdersTitle = QStringLiteral("Info");
    t.exportErrorText = prefixed(QStringLiteral("Fehler beim Erstellen des PDFs: "));
    t.exportErrorTitle = QStringLiteral("Fehler");
    t.savedPrefix = QStringLiteral("PDF-Datei gespeichert unter: ");
    t.savedTitle = QStringLiteral("Erfolg");
    t.saveErrorPrefix = QStringLiteral("Fehler beim Speichern: ");
    t.noClientFolderText = QStringLiteral("Das Kundenverzeichnis konnte nicht ermittelt werden.");
    t.noAccessText = QStringLiteral("Kein Zugriff auf den _Docs-Ordner des Kunden.");
    t.saveErrorTitle = QStringLiteral("Fehler");
    t.cancelledText = QStringLiteral("Speichern der PDF-Datei wurde abgebrochen.");
    t.cancelledTitle = QStringLiteral("Info");
    return t;
}

StatementTexts StatementTexts::spanish()
{
    StatementTexts t;
    t.languageCode = QStringLiteral("es");
    t.headerLabels =
        labels(QStringLiteral("Número"), QStringLiteral("Fecha"), QStringLiteral("Descripción"),
               QStringLiteral("Solicitado por"), QStringLiteral("Número de\ncambios"),
               QStringLiteral("Descripción de\ncambios"), QStringLiteral("Precio"), QStringLiteral("Vista previa"));
    t.titlePrefix = QStringLiteral("Resumen de Pedidos: ");
    t.generatedLabel = QStringLiteral("Generado");
    t.noneText = QStringLiteral("Sin datos");
    t.totalLabel = QStringLiteral("Costo total: ");
    t.fileNamePrefix = QStringLiteral("Pedidos_");
    t.saveDialogTitle = QStringLiteral("Elige ubicación para guardar archivo");
    t.generationFailure = QStringLiteral("No se pudo generar el PDF");
    t.logoFailurePrefix = QStringLiteral("Error cargando logo: ");
    t.noOrdersText = QStringLiteral("No hay pedidos para exportar");
    t.noOrdersTitle = QStringLiteral("Información");
    t.exportErrorText = prefixed(QStringLiteral("Error generando PDF: "));
    t.exportErrorTitle = QStringLiteral("Error");
    t.savedPrefix = QStringLiteral("Archivo PDF guardado en: ");
    t.savedTitle = QStringLiteral("Éxito");
    t.saveErrorPrefix = QStringLiteral("Error al guardar: ");
    t.noClientFolderText = QStringLiteral("No se pudo determinar el directorio del cliente.");
    t.noAccessText = QStringLiteral("No se puede acceder a la carpeta _Docs del cliente.");
    t.saveErrorTitle = QStringLiteral("Error");
    t.cancelledText = QStringLiteral("Se canceló el guardado del archivo PDF.");
    t.cancelledTitle = QStringLiteral("Info");
    return t;
}

StatementTexts StatementTexts::french()
{
    StatementTexts t;
    t.languageCode = QStringLiteral("fr");
    t.headerLabels =
        labels(QStringLiteral("Numéro"), QStringLiteral("Date"), QStringLiteral("Description"),
               QStringLiteral("Client"), QStringLiteral("Nombre de\nmodifications"),
               QStringLiteral("Description\ndes modifications"), QStringLiteral("Prix"), QStringLiteral("Aperçu"));
    t.titlePrefix = QStringLiteral("Résumé des commandes : ");
    t.generatedLabel = QStringLiteral("Généré le");
    t.noneText = QStringLiteral("Aucune");
    t.totalLabel = QStringLiteral("Coût total : ");
    t.fileNamePrefix = QStringLiteral("Commandes_");
    t.saveDialogTitle = QStringLiteral("Choisir l'emplacement d'enregistrement");
    t.generationFailure = QStringLiteral("Échec de la génération du PDF");
    t.logoFailurePrefix = QStringLiteral("Erreur lors du chargement du logo : ");
    t.noOrdersText = QStringLiteral("Aucune commande à exporter");
    t.noOrdersTitle = QStringLiteral("Information");
    t.exportErrorText = prefixed(QStringLiteral("Erreur lors de la génération du PDF : "));
    t.exportErrorTitle = QStringLiteral("Erreur");
    t.savedPrefix = QStringLiteral("Fichier PDF enregistré dans : ");
    t.savedTitle = QStringLiteral("Succès");
    t.saveErrorPrefix = QStringLiteral("Erreur lors de l'enregistrement : ");
    t.noClientFolderText = QStringLiteral("Impossible de déterminer le dossier du client.");
    t.noAccessText = QStringLiteral("Impossible d'accéder au dossier _Docs du client.");
    t.saveErrorTitle = QStringLiteral("Erreur");
    t.cancelledText = QStringLiteral("L'enregistrement du PDF a été annulé.");
    t.cancelledTitle = QStringLiteral("Info");
    return t;
}

} // namespace quorvel::app
