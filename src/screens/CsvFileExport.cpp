#include "CsvFileExport.h"

#include "CsvFileError.h"
#include "UserPrompt.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace CsvFileExport {

const QString Filter = QStringLiteral("CSV (*.csv *.CSV)");

void run(UserPrompt& prompt, const QString& windowTitle, const QString& what,
         const QString& failedText, const std::function<void(const QString& path)>& write) {
    const QString path = prompt.saveFileName("Export " + what, QDir::homePath(), Filter);
    if (path.isEmpty())
        return;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        write(path);
        QApplication::restoreOverrideCursor();
    } catch (const CsvFileError& e) {
        QApplication::restoreOverrideCursor();
        prompt.message(windowTitle, failedText + e.numberAndText(), UserPrompt::Icon::Information);
        return;
    }
    prompt.message(windowTitle,
                   "Export of " + what + " complete. Exported to '" +
                       QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) + "'",
                   UserPrompt::Icon::Information);
}

} // namespace CsvFileExport
