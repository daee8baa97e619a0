#pragma once

#include "engine/time/one_shot_timer.h"

#include <QString>

#include <functional>

namespace quorvel::engine {
class TimerSource;
} // namespace quorvel::engine

namespace quorvel::app {

// The orders screen's search: the text the search field holds, the query the list was last asked for, and the
// half-second pause after the last change before the search runs.
class OrdersSearch {
public:
    static constexpr int kSearchDebounceMs = 500;

    explicit OrdersSearch(engine::TimerSource &timers);

    const QString &text() const { return m_text; }
    const QString &query() const { return m_query; }

    // The field's new text; false when the field held it already.
    bool takeText(const QString &text);
    // Empties the field's text; false when it was empty.
    bool clearText();
    void setQuery(const QString &query) { m_query = query; }
    void clearQuery() { m_query.clear(); }
    // Calls `search` once the pause has passed; a pause running starts over.
    void startPause(std::function<void()> search);
    // A search still waiting for its pause does not run.
    void stopPause() { m_pause.stop(); }

private:
    QString m_text;
    QString m_query;
    engine::OneShotTimer m_pause;
};

} // namespace quorvel::app
