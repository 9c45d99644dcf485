#include "ReportFileExport.h"

#include "HtmlReportExporter.h"
#include "PdfReportExporter.h"
#include "ReportExportError.h"
#include "ReportWorker.h"
#include "RtfReportExporter.h"
#include "TextReportExporter.h"
#include "TiffReportExporter.h"
#include "XlsReportExporter.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace ReportFileExport {

const char* const Filter = "Adobe Acrobat Format (*.pdf);;Rich Text Format (*.rtf);;"
                           "Text Format (*.txt);;Excel Format (*.xls);;HTML Format (*.htm);;"
                           "TIFF Format (*.tif)";

std::unique_ptr<ReportExporter> exporterFor(const QString& fileName) {
    const QString name = fileName.trimmed();
    if (name.count('.') > 1)
        return nullptr;
    const QString ending = name.right(4).toUpper();
    if (ending == ".PDF")
        return std::make_unique<PdfReportExporter>();
    if (ending == ".RTF")
        return std::make_unique<RtfReportExporter>();
    if (ending == ".TXT")
        return std::make_unique<TextReportExporter>();
    if (ending == ".XLS")
        return std::make_unique<XlsReportExporter>();
    if (ending == ".HTM")
        return std::make_unique<HtmlReportExporter>();
    if (ending == ".TIF")
        return std::make_unique<TiffReportExporter>();
    return nullptr;
}

namespace {

// The file an export is written to before it takes its name: created with the user's ordinary
// permissions (the umask decides, as for any file the user saves), removed unless kept.
class PartialFile {
public:
    explicit PartialFile(const QDir& folder)
        : m_path(folder.filePath(".velmora-export-" +
                                 QUuid::createUuid().toString(QUuid::WithoutBraces))) {
        const int fd = ::open(QFile::encodeName(m_path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
            throw ReportExportError("The file could not be written in " + folder.absolutePath() +
                                    ": " + QString::fromLocal8Bit(std::strerror(errno)));
        ::close(fd);
    }
    ~PartialFile() {
        if (!m_kept)
            QFile::remove(m_path);
    }
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    const QString& path() const { return m_path; }
    void keep() { m_kept = true; }

    // Puts what the exporter wrote on the disk, so a power cut after the rename cannot leave
    // the name on an empty file.
    void flushToDisk() const {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
        const bool synced = fd >= 0 && ::fsync(fd) == 0;
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        if (!synced)
            throw ReportExportError("The report could not be written to the disk: " +
                                    QString::fromLocal8Bit(std::strerror(error)));
    }

private:
    QString m_path;
    bool m_kept = false;
};

} // namespace

void write(const ReportExporter& exporter, const ReportDocument& document,
           const QString& fileName) {
    const QFileInfo target(fileName.trimmed());
    if (!target.absoluteDir().exists())
        throw ReportExportError("The folder " + target.absolutePath() + " does not exist.");
    PartialFile partial(target.absoluteDir());
    exporter.write(document, partial.path());
    partial.flushToDisk();
    // A cancelled export never replaces the earlier file.
    ReportWorker::checkpoint();
    // rename() replaces an existing file in one step, so the name never holds half a report.
    if (std::rename(QFile::encodeName(partial.path()).constData(),
                    QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        throw ReportExportError("The report could not be saved as " + target.absoluteFilePath() +
                                ".");
    partial.keep();
}

} // namespace ReportFileExport
