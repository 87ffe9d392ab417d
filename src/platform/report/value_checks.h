// What no output of a report can show, refused before anything is written,
// so that every destination answers the same.
#pragma once

#include "prepared_report.h"

namespace report {

// Throws runtime::Error 20521 for bytes in a cell shown as text (a column
// that is no image, a field named in a band text) and 20523 for an infinite
// number in any cell or a sum that overflows.
void CheckValues(const PreparedReport& r);

}  // namespace report
