#pragma once

#include <QFuture>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace quorvel::app {

class QuorvelDialog;

// The body of the missing-folder dialog: the message, then, while the search of the orders catalog runs, a small
// turning ring beside "Looking for the order folder…", and once it ends the folder it found (as text the user can
// select and copy) or the text that none was found. It only informs; it changes nothing.
class MissingDirectoryDialogContent : public QWidget {
    Q_OBJECT
public:
    using Search = QFuture<std::optional<QString>>;

    // A search that has already ended is shown at once, without the searching line.
    MissingDirectoryDialogContent(const QString &message, Search search, QWidget *parent = nullptr);

    // The dialog over `context` with this content and one filled "OK" button; a click beside it closes it too. It
    // deletes itself when closed, and a search that ends after that is dropped.
    static QuorvelDialog *open(QWidget *context, const QString &title, const QString &message, Search search);

    // What it shows, for tests.
    QString message() const;
    bool isSearching() const;
    // The found folder's text or the not-found text; empty while searching.
    QString resultText() const;
    bool isResultSelectable() const;

    // No search result is shown from now on.
    void stopListening();

private:
    void showResult(const std::optional<QString> &found);

    QLabel *m_message;
    QWidget *m_searching;
    QLabel *m_result;
    QPointer<QObject> m_watcher;
};

} // namespace quorvel::app
