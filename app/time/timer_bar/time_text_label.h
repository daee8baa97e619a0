#pragma once

#include "app/ui/widgets/plain_label.h"

#include <QHash>
#include <QStaticText>

namespace quorvel::app {

// The running time of the timer bar. It changes every second while the panel is shown, so it is drawn character by
// character from laid-out characters kept for the label's font: a tick then costs no text layout, only the
// characters' glyphs. The text is one line of plain characters, aligned as the label says.
class TimeTextLabel : public PlainLabel {
    Q_OBJECT
public:
    using PlainLabel::PlainLabel;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    const QStaticText &character(QChar c);

    QHash<QChar, QStaticText> m_characters;
};

} // namespace quorvel::app
