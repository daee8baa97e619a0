#pragma once

class QThreadPool;

namespace quorvel::engine {

// Long work of the program (cleaning a long text, checking, encrypting and copying the database and its backups,
// loading the bundled faces, decoding the splash's logo, encoding a screenshot) runs on threads of its own, never on
// Qt's global pool (work on a drive that may hang goes to diskWorkPool() instead): Qt's raster painting hands its
// parallel fills to that pool and waits for them, so work that holds every thread of it stops the window from painting.
// The application waits for the work under way when it goes, as it does for Qt's pool.
QThreadPool *longWorkPool();

} // namespace quorvel::engine
