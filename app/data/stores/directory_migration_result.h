#pragma once

namespace quorvel::app {

// What moving the orders catalog changed in the database: how many order rows and how many client rows had their
// stored folder path rewritten.
struct DirectoryMigrationResult {
    int orders = 0;
    int clients = 0;

    friend bool operator==(const DirectoryMigrationResult &, const DirectoryMigrationResult &) = default;
};

} // namespace quorvel::app
