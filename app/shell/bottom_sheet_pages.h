#pragma once

class QWidget;

namespace quorvel::app {

// The page table: the page of each bottom-sheet index, built anew for every opening.
class BottomSheetPages {
public:
    static QWidget *create(int index);
};

} // namespace quorvel::app
