#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

namespace quorvel::tests {

// A save dialog as a test answers it: what it was asked, and the path it gives (none: cancelled).
struct SaveAnswer {
    int asked = 0;
    QString title;
    QString suggestedName;
    std::optional<QString> path;
};

inline QCoro::Task<std::optional<QString>> answerSave(SaveAnswer *answer, QString title, QString suggestedName)
{
    ++answer->asked;
    answer->title = title;
    answer->suggestedName = suggestedName;
    co_return std::as_const(answer->path); // QCoro moves from a non-const lvalue given to co_return
}

} // namespace quorvel::tests
