// The second pass of the streamed comparison: the report of the runs the scan
// found, with the bytes it kept, and the others read again from the files,
// only as far as the runs reach.
#pragma once

#include "app/compare/diff_report.h"
#include "app/compare/input_file.h"
#include "app/compare/stream_scan.h"

#include <functional>
#include <string_view>

namespace korvane {

// Throws what TReportOutput throws, and EInputError when a file no longer
// holds a byte a run needs. progress(lines) is called now and then.
void WriteStreamedReport(TReportOutput& out, const TScanResult& scan, TInputFile& f1,
                         TInputFile& f2, std::string_view fileName1, std::string_view fileName2,
                         const std::function<void(int64_t)>& progress = {});

} // namespace korvane
