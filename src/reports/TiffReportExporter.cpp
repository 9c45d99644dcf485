#include "TiffReportExporter.h"

#include "ReportDocument.h"
#include "ReportExportError.h"
#include "ReportPagePainter.h"
#include "ReportWorker.h"

#include <tiffio.h>

#include <memory>

namespace {

// Fax resolution: the text stays sharp in black and white.
constexpr int DotsPerInch = 200;
constexpr int Threshold = 160;

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

// The page in black and white, one bit a pixel, 1 for black: a page of text in CCITT group 4
// takes a few tens of kilobytes where the same page in colour took hundreds.
QByteArray blackAndWhite(const QImage& gray, int y) {
    const int width = gray.width();
    QByteArray bits((width + 7) / 8, '\0');
    const uchar* line = gray.constScanLine(y);
    for (int x = 0; x < width; ++x) {
        if (line[x] < Threshold)
            bits[x / 8] = static_cast<char>(bits[x / 8] | (0x80 >> (x % 8)));
    }
    return bits;
}

void writePage(TIFF* tiff, const QImage& page, int number, int count) {
    const QImage gray = page.convertToFormat(QImage::Format_Grayscale8);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(gray.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(gray.height()));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(tiff, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(gray.height()));
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(DotsPerInch));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(DotsPerInch));
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(tiff, TIFFTAG_PAGENUMBER, static_cast<uint16_t>(number),
                 static_cast<uint16_t>(count));
    TIFFSetField(tiff, TIFFTAG_SOFTWARE, "Velmora");
    for (int y = 0; y < gray.height(); ++y) {
        QByteArray line = blackAndWhite(gray, y);
        if (TIFFWriteScanline(tiff, line.data(), static_cast<uint32_t>(y), 0) < 0)
            throw ReportExportError("The TIFF file could not be written.");
    }
    if (!TIFFWriteDirectory(tiff))
        throw ReportExportError("The TIFF file could not be written.");
}

} // namespace

void TiffReportExporter::write(const ReportDocument& document, const QString& path) const {
    std::unique_ptr<TIFF, TiffCloser> tiff(TIFFOpen(path.toLocal8Bit().constData(), "w"));
    if (!tiff)
        throw ReportExportError("The TIFF file could not be created.");
    const int count = static_cast<int>(document.pages.size());
    for (int i = 0; i < count; ++i) {
        ReportWorker::checkpoint();
        writePage(tiff.get(), ReportPagePainter::render(document, i, DotsPerInch), i, count);
    }
    if (!TIFFFlush(tiff.get()))
        throw ReportExportError("The TIFF file could not be written.");
}
