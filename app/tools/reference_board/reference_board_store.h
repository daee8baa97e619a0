#pragma once

#include "app/tools/reference_board/reference_image.h"

#include <QList>

namespace quorvel::app {

// The pictures of the reference board, in drawing order (the last on top). They live in memory only, for the whole
// run: the page binds to this list each time it opens, so closing and reopening it shows the same pictures in the same
// places, and a new run starts empty.
class ReferenceBoardStore {
public:
    static constexpr int kImageLimit = 50;

    // The program's board, for the assembly; tests make their own.
    static ReferenceBoardStore &instance();

    QList<ReferenceImagePtr> &images() { return m_images; }
    const QList<ReferenceImagePtr> &images() const { return m_images; }
    quint64 nextId() { return ++m_lastId; }

private:
    QList<ReferenceImagePtr> m_images;
    quint64 m_lastId = 0;
};

} // namespace quorvel::app
