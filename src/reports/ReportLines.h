#pragma once

#include "ReportBand.h"

#include <vector>

// The lines of text a section prints, for the exports that write rows rather than pages: its
// fields grouped by their top, top to bottom, each line left to right. Lines whose fields are
// all empty are left out.
using ReportLine = std::vector<const ReportField*>;
std::vector<ReportLine> ReportLines(const ReportBand& band);
