// The paper devices of the engine: the printer every paper job is laid out
// for, and the print preview whose print button the engine takes over.
#pragma once

#include "prepared_report.h"

#include <functional>
#include <memory>

class QPrintPreviewDialog;
class QPrinter;

namespace report {

// Readies a printer for a report: the whole page is the plan's, the
// resolution the PDF's (kDeviceDpi), so a job breaks its pages as its PDF.
// Done again before each paint: a print dialog may have changed it.
void PreparaImpresora(QPrinter& printer, const QString& title);

// The print preview of a report, not yet shown: laid out now for its
// printer (a report that cannot fit fails here, and no window is left), its
// pages painted from `report` as it is now. The print button runs
// `imprimir` with the dialog. Throws runtime::Error.
QPrintPreviewDialog* CreaVistaPrevia(std::shared_ptr<const PreparedReport> report,
                                     std::function<void(QPrintPreviewDialog&)> imprimir);

// Runs `print` when the preview's print button is pressed, in place of
// Qt's own step. What it throws is reported as an event's error. Throws
// runtime::Error 20514 when the button is not there to take over: the
// preview would otherwise print by Qt's own step.
void TomaBotonImprimir(QPrintPreviewDialog* dialog, std::function<void()> print);

}  // namespace report
