#include "app/configurator/configurator_texts.h"

#include <array>

namespace quorvel::app {

namespace {

// One key with its text in every language. The rows are in the order of the maps; every row has all five texts,
// so the five maps always hold the same keys.
struct Row {
    const char16_t *key;
    const char16_t *en;
    const char16_t *pl;
    const char16_t *es;
    const char16_t *de;
    const char16_t *fr;
};

constexpr std::array kRows{
    Row{.key = u"subtitle",
        .en = u"Your workflow on autopilot",
        .pl = u"Twój workflow na autopilocie",
        .es = u"Tu flujo de trabajo en piloto automático",
        .de = u"Dein Workflow auf Autopilot",
        .fr = u"Ton workflow en pilote automatique"},
    Row{.key = u"continue",
        .en = u"Continue",
        .pl = u"Kontynuuj",
        .es = u"Continuar",
        .de = u"Weiter",
        .fr = u"Continuer"},
    Row{.key = u"skip", .en = u"Skip", .pl = u"Pomiń", .es = u"Omitir", .de = u"Überspringen", .fr = u"Passer"},
    Row{.key = u"stepLanguage", .en = u"Language", .pl = u"Język", .es = u"Idioma", .de = u"Sprache", .fr = u"Langue"},
    Row{.key = u"stepDirectory",
        .en = u"Directory",
        .pl = u"Katalog",
        .es = u"Directorio",
        .de = u"Verzeichnis",
        .fr = u"Répertoire"},
    Row{.key = u"stepCatalog",
        .en = u"Catalog Name",
        .pl = u"Nazwa katalogu",
        .es = u"Nombre de catálogo",
        .de = u"Katalogname",
        .fr = u"Nom du catalogue"},
    Row{.key = u"stepOrderFormat",
        .en = u"Order folder format",
        .pl = u"Format nazw folderów",
        .es = u"Formato de carpetas",
        .de = u"Ordnerformat",
        .fr = u"Format des dossiers"},
    Row{.key = u"stepHourly",
        .en = u"Hourly Rate",
        .pl = u"Stawka godzinowa",
        .es = u"Tarifa por hora",
        .de = u"Stundensatz",
        .fr = u"Taux horaire"},
    Row{.key = u"stepMonthly",
        .en = u"Monthly Goal",
        .pl = u"Cel miesięczny",
        .es = u"Meta mensual",
        .de = u"Monatsziel",
        .fr = u"Objectif mensuel"},
    Row{.key = u"stepClient",
        .en = u"First Client",
        .pl = u"Pierwszy klient",
        .es = u"Primer cliente",
        .de = u"Erster Kunde",
        .fr = u"Premier client"},
    Row{.key = u"stepLogo", .en = u"Logo", .pl = u"Logo", .es = u"Logo", .de = u"Logo", .fr = u"Logo"},
    Row{.key = u"stepFinish", .en = u"Ready", .pl = u"Gotowe", .es = u"Listo", .de = u"Fertig", .fr = u"Prêt"},
    Row{.key = u"languageTitle",
        .en = u"Choose your language",
        .pl = u"Wybierz język",
        .es = u"Elige tu idioma",
        .de = u"Wähle deine Sprache",
        .fr = u"Choisis ta langue"},
    Row{.key = u"languageSubtitle",
        .en = u"Select the language for your application",
        .pl = u"Wybierz język aplikacji",
        .es = u"Selecciona el idioma de tu aplicación",
        .de = u"Wähle die Sprache deiner Anwendung",
        .fr = u"Sélectionne la langue de ton application"},
    Row{.key = u"dateFormatTitle",
        .en = u"Date format",
        .pl = u"Format daty",
        .es = u"Formato de fecha",
        .de = u"Datumsformat",
        .fr = u"Format de date"},
    Row{.key = u"dateFormatSubtitle",
        .en = u"Choose how dates are displayed in the app.",
        .pl = u"Wybierz, jak daty mają być wyświetlane w aplikacji.",
        .es = u"Elige cómo se muestran las fechas en la aplicación.",
        .de = u"Wähle, wie Datumsangaben in der App angezeigt werden.",
        .fr = u"Choisis comment les dates sont affichées dans l'application."},
    Row{.key = u"dateFormatExample",
        .en = u"Example: {example}",
        .pl = u"Przykład: {example}",
        .es = u"Ejemplo: {example}",
        .de = u"Beispiel: {example}",
        .fr = u"Exemple : {example}"},
    Row{.key = u"directoryTitle",
        .en = u"Pick a directory",
        .pl = u"Wybierz katalog",
        .es = u"Elige un directorio",
        .de = u"Wähle ein Verzeichnis",
        .fr = u"Choisis un répertoire"},
    Row{.key = u"directorySubtitle",
        .en = u"Choose where you will keep your orders – we recommend using a dedicated, fast SSD drive.",
        .pl = u"Wybierz, gdzie będziesz przechowywać zlecenia – zalecamy osobny, szybki dysk SSD.",
        .es = u"Elige dónde guardarás tus pedidos – te recomendamos una unidad SSD rápida y dedicada.",
        .de = u"Wähle, wo du deine Aufträge aufbewahren wirst – wir empfehlen ein eigenes, schnelles SSD-Laufwerk.",
        .fr = u"Choisis où tu conserveras tes commandes – nous te recommandons un disque SSD rapide et dédié."},
    Row{.key = u"directoryTargetLabel",
        .en = u"Final path",
        .pl = u"Ścieżka docelowa",
        .es = u"Ruta final",
        .de = u"Zielpfad",
        .fr = u"Chemin final"},
    Row{.key = u"directoryTargetHint",
        .en = u"Pick a location and enter a name",
        .pl = u"Wybierz lokalizację i wpisz nazwę",
        .es = u"Elige una ubicación e introduce un nombre",
        .de = u"Wähle einen Speicherort und gib einen Namen ein",
        .fr = u"Choisis un emplacement et saisis un nom"},
    Row{.key = u"directoryError",
        .en = u"Please pick a location.",
        .pl = u"Wybierz lokalizację.",
        .es = u"Elige una ubicación.",
        .de = u"Bitte wähle einen Speicherort.",
        .fr = u"Choisis un emplacement."},
    Row{.key = u"directoryCreateError",
        .en = u"Unable to create the folder.",
        .pl = u"Nie udało się utworzyć folderu.",
        .es = u"No se pudo crear la carpeta.",
        .de = u"Der Ordner konnte nicht erstellt werden.",
        .fr = u"Impossible de créer le dossier."},
    Row{.key = u"pickDirectory",
        .en = u"Pick drive",
        .pl = u"Wybierz dysk",
        .es = u"Elegir unidad",
        .de = u"Laufwerk wählen",
        .fr = u"Choisir le disque"},
    Row{.key = u"catalogHint",
        .en = u"e.g., Orders",
        .pl = u"np. Zlecenia",
        .es = u"p. ej., Pedidos",
        .de = u"z. B. Aufträge",
        .fr = u"ex. : Commandes"},
    Row{.key = u"catalogError",
        .en = u"Please enter a catalog name.",
        .pl = u"Wpisz nazwę katalogu.",
        .es = u"Introduce un nombre de catálogo.",
        .de = u"Bitte gib einen Katalognamen ein.",
        .fr = u"Saisis un nom de catalogue."},
    Row{.key = u"orderFormatTitle",
        .en = u"Order folder name format",
        .pl = u"Format nazwy folderu zlecenia",
        .es = u"Formato del nombre de las carpetas de pedidos",
        .de = u"Format der Auftragsordnernamen",
        .fr = u"Format du nom des dossiers de commande"},
    Row{.key = u"orderFormatSubtitle",
        .en = u"Choose a preset for how order folders should be named.",
        .pl = u"Wybierz szablon nazewnictwa folderów zleceń.",
        .es = u"Elige una plantilla para nombrar las carpetas de pedidos.",
        .de = u"Wähle eine Vorlage für die Benennung der Auftragsordner.",
        .fr = u"Choisis un modèle pour nommer les dossiers de commande."},
    Row{.key = u"orderFormatPreset1Title",
        .en = u"Client name + Order number",
        .pl = u"Nazwa klienta + Numer zlecenia",
        .es = u"Nombre del cliente + Número de pedido",
        .de = u"Kundenname + Auftragsnummer",
        .fr = u"Nom du client + Numéro de commande"},
    Row{.key = u"orderFormatPreset2Title",
        .en = u"Client name + Order number + Date",
        .pl = u"Nazwa klienta + Numer zlecenia + Data",
        .es = u"Nombre del cliente + Número de pedido + Fecha",
        .de = u"Kundenname + Auftragsnummer + Datum",
        .fr = u"Nom du client + Numéro de commande + Date"},
    Row{.key = u"orderFormatPreset3Title",
        .en = u"Order number only",
        .pl = u"Tylko numer zlecenia",
        .es = u"Solo el número de pedido",
        .de = u"Nur Auftragsnummer",
        .fr = u"Numéro de commande uniquement"},
    Row{.key = u"orderFormatDiskPlaceholder",
        .en = u"[Selected disk]",
        .pl = u"[Wybrany dysk]",
        .es = u"[Unidad seleccionada]",
        .de = u"[Ausgewähltes Laufwerk]",
        .fr = u"[Disque sélectionné]"},
    Row{.key = u"orderFormatMoreOptions",
        .en = u"More options available in Settings.",
        .pl = u"Więcej opcji znajdziesz w Ustawieniach.",
        .es = u"Más opciones disponibles en Ajustes.",
        .de = u"Weitere Optionen findest du in den Einstellungen.",
        .fr = u"Plus d'options dans les Paramètres."},
    Row{.key = u"hourlyTitle",
        .en = u"Hourly rate",
        .pl = u"Stawka godzinowa",
        .es = u"Tarifa por hora",
        .de = u"Stundensatz",
        .fr = u"Taux horaire"},
    Row{.key = u"hourlySubtitle",
        .en = u"Hourly rate",
        .pl = u"Stawka godzinowa",
        .es = u"Tarifa por hora",
        .de = u"Stundensatz",
        .fr = u"Taux horaire"},
    Row{.key = u"hourlyInfoTitle",
        .en = u"Why do we ask?",
        .pl = u"Dlaczego o to pytamy?",
        .es = u"¿Por qué lo preguntamos?",
        .de = u"Warum fragen wir?",
        .fr = u"Pourquoi cette question ?"},
    Row{.key = u"hourlyInfoBody",
        .en = u"Only you can see this information.\nQuorvel lets you estimate orders using your hourly rate. Based on "
              u"the rate, the app can calculate the order value (if you plan to bill this way). You can change it "
              u"anytime in settings or set it individually per order or revision.",
        .pl = u"Tylko ty widzisz tę informację.\nQuorvel pozwala wyceniać zlecenia na podstawie Twojej stawki "
              u"godzinowej. Na jej podstawie aplikacja może obliczyć wartość zlecenia (jeśli planujesz rozliczać się "
              u"w ten sposób). Możesz ją zmienić w każdej chwili w ustawieniach lub ustawić osobno dla każdego "
              u"zlecenia lub poprawki.",
        .es = u"Solo tú puedes ver esta información.\nQuorvel te permite presupuestar pedidos con tu tarifa por hora. "
              u"A partir de la tarifa, la aplicación puede calcular el valor del pedido (si piensas facturar así). "
              u"Puedes cambiarla en cualquier momento en los ajustes o fijarla por separado para cada pedido o "
              u"revisión.",
        .de = u"Nur du kannst diese Information sehen.\nMit Quorvel kannst du Aufträge anhand deines Stundensatzes "
              u"kalkulieren. Auf Basis des Satzes kann die App den Auftragswert berechnen (falls du so abrechnen "
              u"möchtest). Du kannst ihn jederzeit in den Einstellungen ändern oder für jeden Auftrag und jede "
              u"Revision einzeln festlegen.",
        .fr = u"Cette information n'est visible que par toi.\nQuorvel te permet d'estimer tes commandes à partir de "
              u"ton taux horaire. À partir de ce taux, l'application peut calculer la valeur de la commande (si tu "
              u"comptes facturer ainsi). Tu peux le modifier à tout moment dans les paramètres ou le définir "
              u"séparément pour chaque commande ou révision."},
    Row{.key = u"hourlyHint",
        .en = u"Choose wise :)",
        .pl = u"Wybierz mądrze :)",
        .es = u"Elige con cabeza :)",
        .de = u"Wähle weise :)",
        .fr = u"Choisis bien :)"},
    Row{.key = u"hourlyError",
        .en = u"Please enter your hourly rate.",
        .pl = u"Wpisz swoją stawkę godzinową.",
        .es = u"Introduce tu tarifa por hora.",
        .de = u"Bitte gib deinen Stundensatz ein.",
        .fr = u"Saisis ton taux horaire."},
    Row{.key = u"monthlyTitle",
        .en = u"Monthly goal",
        .pl = u"Cel miesięczny",
        .es = u"Meta mensual",
        .de = u"Monatsziel",
        .fr = u"Objectif mensuel"},
    Row{.key = u"monthlySubtitle",
        .en = u"Target monthly revenue",
        .pl = u"Docelowy miesięczny przychód",
        .es = u"Ingresos mensuales objetivo",
        .de = u"Angestrebter Monatsumsatz",
        .fr = u"Chiffre d'affaires mensuel visé"},
    Row{.key = u"monthlyInfoTitle",
        .en = u"Why do we ask?",
        .pl = u"Dlaczego o to pytamy?",
        .es = u"¿Por qué lo preguntamos?",
        .de = u"Warum fragen wir?",
        .fr = u"Pourquoi cette question ?"},
    Row{.key = u"monthlyInfoBody",
        .en = u"Only you can see this.\nQuorvel uses it to build the statistics shown on the app home screen.",
        .pl = u"Tylko ty to widzisz.\nQuorvel wykorzystuje tę wartość do statystyk na ekranie głównym aplikacji.",
        .es = u"Solo tú puedes verlo.\nQuorvel lo usa para elaborar las estadísticas de la pantalla de inicio de "
              u"la aplicación.",
        .de = u"Nur du kannst das sehen.\nQuorvel nutzt es für die Statistiken auf dem Startbildschirm der App.",
        .fr = u"Cette valeur n'est visible que par toi.\nQuorvel s'en sert pour établir les statistiques de "
              u"l'écran d'accueil de l'application."},
    Row{.key = u"monthlyHint",
        .en = u"Sky is the limit!",
        .pl = u"Granicą jest tylko niebo!",
        .es = u"¡El cielo es el límite!",
        .de = u"Nach oben ist alles offen!",
        .fr = u"Vise les étoiles !"},
    Row{.key = u"monthlyError",
        .en = u"Please enter your monthly goal.",
        .pl = u"Wpisz swój cel miesięczny.",
        .es = u"Introduce tu meta mensual.",
        .de = u"Bitte gib dein Monatsziel ein.",
        .fr = u"Saisis ton objectif mensuel."},
    Row{.key = u"clientTitle",
        .en = u"First client",
        .pl = u"Pierwszy klient",
        .es = u"Primer cliente",
        .de = u"Erster Kunde",
        .fr = u"Premier client"},
    Row{.key = u"clientSubtitle",
        .en = u"Add your first client to get started",
        .pl = u"Dodaj pierwszego klienta, aby zacząć",
        .es = u"Añade tu primer cliente para empezar",
        .de = u"Füge deinen ersten Kunden hinzu, um loszulegen",
        .fr = u"Ajoute ton premier client pour commencer"},
    Row{.key = u"clientHint",
        .en = u"Client name",
        .pl = u"Nazwa klienta",
        .es = u"Nombre del cliente",
        .de = u"Kundenname",
        .fr = u"Nom du client"},
    Row{.key = u"clientError",
        .en = u"Please enter a client name.",
        .pl = u"Wpisz nazwę klienta.",
        .es = u"Introduce el nombre del cliente.",
        .de = u"Bitte gib einen Kundennamen ein.",
        .fr = u"Saisis le nom du client."},
    Row{.key = u"clientInvalid",
        .en = u"This cannot be a client name: the client's folder needs a name that is not only dots, blanks or "
              u"accents, nor a device name such as CON, NUL or COM1.",
        .pl = u"To nie może być nazwa klienta: folder klienta potrzebuje nazwy, która nie składa się z samych kropek, "
              u"spacji lub znaków diakrytycznych i nie jest nazwą urządzenia, taką jak CON, NUL czy COM1.",
        .es = u"Esto no puede ser el nombre de un cliente: la carpeta del cliente necesita un nombre que no conste "
              u"solo de puntos, espacios o acentos ni sea un nombre de dispositivo como CON, NUL o COM1.",
        .de = u"Das kann kein Kundenname sein: Der Ordner des Kunden braucht einen Namen, der nicht nur aus Punkten, "
              u"Leerzeichen oder Akzenten besteht und kein Gerätename wie CON, NUL oder COM1 ist.",
        .fr = u"Ce ne peut pas être un nom de client : le dossier du client doit porter un nom qui ne soit pas fait "
              u"uniquement de points, d'espaces ou d'accents, ni un nom de périphérique comme CON, NUL ou COM1."},
    Row{.key = u"logoTitle",
        .en = u"Logo (optional)",
        .pl = u"Logo (opcjonalnie)",
        .es = u"Logo (opcional)",
        .de = u"Logo (optional)",
        .fr = u"Logo (facultatif)"},
    Row{.key = u"logoSubtitle",
        .en = u"Add a logo - it will be visible in the report you can generate for your clients.",
        .pl = u"Dodaj logo – będzie widoczne w raporcie, który możesz wygenerować dla swoich klientów.",
        .es = u"Añade un logo – aparecerá en el informe que puedes generar para tus clientes.",
        .de = u"Füge ein Logo hinzu – es erscheint im Bericht, den du für deine Kunden erstellen kannst.",
        .fr = u"Ajoute un logo – il apparaîtra dans le rapport que tu peux générer pour tes clients."},
    Row{.key = u"logoNone",
        .en = u"No file selected",
        .pl = u"Nie wybrano pliku",
        .es = u"Ningún archivo seleccionado",
        .de = u"Keine Datei ausgewählt",
        .fr = u"Aucun fichier sélectionné"},
    Row{.key = u"logoChoose",
        .en = u"Choose Logo",
        .pl = u"Wybierz logo",
        .es = u"Elegir logo",
        .de = u"Logo auswählen",
        .fr = u"Choisir un logo"},
    Row{.key = u"finishTitle",
        .en = u"All set!",
        .pl = u"Wszystko gotowe!",
        .es = u"¡Todo listo!",
        .de = u"Alles bereit!",
        .fr = u"Tout est prêt !"},
    Row{.key = u"finishSubtitle",
        .en = u"Click below to launch Quorvel",
        .pl = u"Kliknij, aby uruchomić Quorvel",
        .es = u"Haz clic para iniciar Quorvel",
        .de = u"Klicke unten, um Quorvel zu starten",
        .fr = u"Clique ci-dessous pour lancer Quorvel"},
    Row{.key = u"finishButton",
        .en = u"Launch Quorvel",
        .pl = u"Uruchom Quorvel",
        .es = u"Iniciar Quorvel",
        .de = u"Quorvel starten",
        .fr = u"Lancer Quorvel"},
    Row{.key = u"contactSupportTooltip",
        .en = u"Contact Quorvel support",
        .pl = u"Skontaktuj się z działem wsparcia Quorvel",
        .es = u"Contacta con el soporte de Quorvel",
        .de = u"Kontaktieren Sie den Quorvel-Support",
        .fr = u"Contacter le support Quorvel"},
};

using Column = const char16_t *Row::*;

QHash<QString, QString> mapOf(Column column)
{
    QHash<QString, QString> map;
    map.reserve(int(kRows.size()));
    for (const Row &row : kRows)
        map.insert(QString::fromUtf16(row.key), QString::fromUtf16(row.*column));
    return map;
}

const QHash<QString, QString> &english()
{
    static const QHash<QString, QString> map = mapOf(&Row::en);
    return map;
}

} // namespace

const QStringList &ConfiguratorTexts::keys()
{
    static const QStringList keys = [] {
        QStringList list;
        list.reserve(int(kRows.size()));
        for (const Row &row : kRows)
            list.append(QString::fromUtf16(row.key));
        return list;
    }();
    return keys;
}

const QHash<QString, QString> &ConfiguratorTexts::forLanguage(const QString &code)
{
    static const QHash<QString, QString> polish = mapOf(&Row::pl);
    static const QHash<QString, QString> spanish = mapOf(&Row::es);
    static const QHash<QString, QString> german = mapOf(&Row::de);
    static const QHash<QString, QString> french = mapOf(&Row::fr);
    if (code == u"pl")
        return polish;
    if (code == u"es")
        return spanish;
    if (code == u"de")
        return german;
    if (code == u"fr")
        return french;
    return english();
}

QString ConfiguratorTexts::text(const QString &code, const QString &key)
{
    const QHash<QString, QString> &map = forLanguage(code);
    const auto found = map.constFind(key);
    if (found != map.constEnd() && !found->isEmpty())
        return *found;
    return english().value(key);
}

} // namespace quorvel::app
