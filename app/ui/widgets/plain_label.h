#pragma once

#include <QLabel>

namespace quorvel::app {

// The label of the screens: it shows its text exactly as given, never read as markup, so a name typed as
// "logo <b>v2</b>" shows its brackets instead of bold type. A label whose markup the program writes itself sets
// Qt::RichText and escapes every user text it puts in (QString::toHtmlEscaped).
class PlainLabel : public QLabel {
    Q_OBJECT
public:
    explicit PlainLabel(QWidget *parent = nullptr);
    explicit PlainLabel(const QString &text, QWidget *parent = nullptr);
};

} // namespace quorvel::app
