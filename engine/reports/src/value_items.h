// The column-reading items of a report while it prints: preparing them at the start, loading
// their header or footer values from the current row, accumulating the aggregates once per
// detail row, restarting them when their reset code is announced, and evaluating the text every
// item shows when its section is placed.
#pragma once
#include <string>

#include "reports/report.h"

namespace k8::reports {

// Looks up the column of every value item of every section (a section stops at the first
// column not found; that item and the value items after it stay unprepared).
void PrepareValueItems(Report& report);
// Loads the section's value items from the current row (header or footer values); each failure
// is warned and loading goes on.
void LoadValues(Report& report, Section& section, bool header);
// Adds the footer values to the section's aggregates; false (after its warning) when a value is
// not a number.
bool Accumulate(Report& report, Section& section);
// Restarts the aggregates whose reset code is `code`, in every section but the report header.
void AnnounceCode(Report& report, int16_t code);
// The text an item shows when its section is placed now.
std::string EvaluateText(Report& report, const Section& section, const Item& item);
// The text of one column in the current row; false when it cannot be read.
bool ReadColumnText(Report& report, const std::string& column, std::string* text);

}  // namespace k8::reports
