#pragma once

#include <QString>

#include <exception>

// Why an import of a backup failed, in the interface's language: the importer's errors are told by their kind (and
// the system's error number of a copy), not in the words the importer wrote them in.
namespace quorvel::app::import_failure_text {

QString of(const std::exception &error);

} // namespace quorvel::app::import_failure_text
