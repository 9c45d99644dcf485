#include "TiffReportExporter.h"

#include "ReportDocument.h"
#include "ReportExportError.h"
#include "ReportPagePainter.h"

#include <tiffio.h>

#include <memory>

namespace {

constexpr int DotsPerInch = 150;

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

void writePage(TIFF* tiff, const QImage& page, int number, int count) {
    const QImage rgb = page.convertToFormat(QImage::Format_RGB888);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(rgb.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(rgb.height()));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(DotsPerInch));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(DotsPerInch));
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(tiff, TIFFTAG_PAGENUMBER, static_cast<uint16_t>(number),
                 static_cast<uint16_t>(count));
    TIFFSetField(tiff, TIFFTAG_SOFTWARE, "Velmora");
    for (int y = 0; y < rgb.height(); ++y) {
        // libtiff does not write through the pointer; its signature predates const.
        auto* line = const_cast<uchar*>(rgb.constScanLine(y));
        if (TIFFWriteScanline(tiff, line, static_cast<uint32_t>(y), 0) < 0)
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
    for (int i = 0; i < count; ++i)
        writePage(tiff.get(), ReportPagePainter::render(document, i, DotsPerInch), i, count);
}
