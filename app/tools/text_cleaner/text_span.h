#pragma once

#include <QString>
#include <QStringView>

namespace quorvel::app::typography_rules {

// A stretch of a text: from `start` up to, not including, `end`.
struct TextSpan {
    qsizetype start = 0;
    qsizetype end = 0;

    QStringView in(const QString &text) const { return QStringView(text).sliced(start, end - start); }
};

} // namespace quorvel::app::typography_rules
