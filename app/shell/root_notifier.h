#pragma once

#include <QObject>
#include <QString>

namespace quorvel::app {

// What a screen asks of the application's root: another interface language, or a fresh main screen (every page
// and sheet closed, the dashboards loaded anew). The root answers after the screen's own handler has returned, so a
// screen may ask from a handler of its own widgets.
class RootNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The interface in the language of the code ("de"); the page that is open stays open, its texts in the language.
    void requestLocale(const QString &language) { emit localeRequested(language); }
    void requestFreshHome() { emit freshHomeRequested(); }

signals:
    void localeRequested(const QString &language);
    void freshHomeRequested();
};

} // namespace quorvel::app
