#pragma once

#include <QString>

#include <functional>

class UserPrompt;

// A window's export of its list to a CSV file the administrator chooses.
namespace CsvFileExport {

// The file dialogs' filter for the CSV files the windows export and import.
extern const QString Filter;

// Asks where to save ("Export <what>"), writes the file there with the busy cursor showing and
// tells under the window's title how it went: failedText followed by the CsvFileError's number
// and text, or "Export of <what> complete. Exported to '<path>'". Nothing happens when no file is
// chosen.
void run(UserPrompt& prompt, const QString& windowTitle, const QString& what,
         const QString& failedText, const std::function<void(const QString& path)>& write);

} // namespace CsvFileExport
