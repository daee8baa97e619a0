#pragma once

#include <QHash>
#include <QString>

#include <functional>

namespace quorvel::app {

// The fixed texts of one language of the orders statement: the document's labels, the file name's prefix, the save
// dialog's title, the errors it raises and the notices it shows. The statement's language is the one the user chose
// (selected_language), not the interface's, so these texts are held here and do not come from the catalogs; only the
// Polish set takes four of its notices from the catalogs, in the interface's current language.
struct StatementTexts {
    QString languageCode; // "pl", "en", "de", "es" or "fr"

    QHash<QString, QString> headerLabels; // by column key (statement_columns); "\n" breaks a label's line
    QString titlePrefix;
    QString generatedLabel;
    QString noneText;
    QString totalLabel;
    QString currencySuffix;
    QString fileNamePrefix;
    QString saveDialogTitle;

    QString generationFailure;
    QString logoFailurePrefix;

    QString noOrdersText;
    QString noOrdersTitle;
    std::function<QString(const QString &error)> exportErrorText;
    QString exportErrorTitle;
    QString savedPrefix;
    QString savedTitle;
    QString saveErrorPrefix;
    QString noClientFolderText;
    QString noAccessText;
    QString saveErrorTitle; // also the title of the no-client-folder and no-access notices
    QString cancelledText;
    QString cancelledTitle;

    QString savedText(const QString &path) const { return savedPrefix + path; }
    QString saveErrorText(const QString &error) const { return saveErrorPrefix + error; }

    // The set of a language code: "en", "es", "de" or "fr"; Polish for any other code.
    static StatementTexts forLanguage(const QString &code);

    static StatementTexts polish();
    static StatementTexts english();
    static StatementTexts german();
    static StatementTexts spanish();
    static StatementTexts french();
};

} // namespace quorvel::app
