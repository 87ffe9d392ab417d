// The central error report: every routine of the system reports an
// unexpected error here. Shows it to the operator (Abort, Retry, Ignore
// unless other buttons are given), appends a line to KVERR.LOG in the
// temporary folder and returns the answer; 0 for an error numbered 0.
// It never fails towards its caller: an unwritable log loses the line.
#pragma once

#include "data_access/error_log.h"
#include "platform/runtime/error.h"

#include <QString>

int ReportaError(const runtime::Error& error, int buttons = data_access::kEstiloErrorPorDefecto, const QString& routine = {});
int ReportaError(const runtime::Error& error, const QString& routine);

namespace data_access {

// Appends ReportaError's line to the same KVERR.LOG without a box: for a
// failure the routine has shown in words of its own.
void AnotaError(const QString& routine, const QString& message, int answer);

// Makes ReportaError the report of an error that escapes an event handler
// (runtime::Evento), the routine being the handler's name. The handler has
// already been left, so the box has only "Aceptar" (critical icon).
void InstalaReporteDeEventos();

}  // namespace data_access
