#pragma once

#include <QColor>
#include <QPainterPath>

namespace quorvel::app {

// The three kinds of top notice.
enum class SnackBarType { info, success, error };

// The accent colour of a kind: blue for info, the primary colour (read now) for success, red for error.
QColor snackBarAccent(SnackBarType kind);

// The icon of a kind on a 24 × 24 grid, a filled circle with the sign cut out: information (an "i"), success (a
// check mark), error (an exclamation mark).
QPainterPath snackBarIcon(SnackBarType kind);

} // namespace quorvel::app
