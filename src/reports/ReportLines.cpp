#include "ReportLines.h"

#include <algorithm>
#include <map>

std::vector<ReportLine> ReportLines(const ReportBand& band) {
    std::map<double, ReportLine> byTop;
    for (const ReportField& field : band.fields)
        byTop[field.y].push_back(&field);
    std::vector<ReportLine> lines;
    for (auto& [top, line] : byTop) {
        const bool blank = std::all_of(line.begin(), line.end(),
                                       [](const ReportField* f) { return f->text.isEmpty(); });
        if (blank)
            continue;
        std::sort(line.begin(), line.end(),
                  [](const ReportField* a, const ReportField* b) { return a->x < b->x; });
        lines.push_back(std::move(line));
    }
    return lines;
}
