// The printing set-up of a voucher type and letter (TA_CONFIG_IMP_CPTE):
// printer, copies, lines and default destination, the workstation's own row
// before the general one; and the two readings of those values that the
// voucher print applies: the printer split into name and second value, and
// the default-destination word turned into a destination of the engine.
#pragma once

#include <QString>

namespace report {
class ReportEngine;
}

// Reads the set-up of TC and Letra. A blank Usuario becomes the session's
// workstation key (WorkstationName + "|" + SecondIdentity, as they come) and
// the caller sees it. The row of Usuario wins; else the general row (USUARIO
// NULL). Impresora and DestinoDefault come trimmed; the counts are the
// rounded leading number of their text (halves to even; beyond the 16-bit
// range an overflow). No row: Impresora "", CantCopias 0, CantLineas and
// DestinoDefault as they were. TC "PEC" reads the set-up of "PE". Errors are
// reported under "ObtieneImpresoraComprobante" (Retry, Ignore or leave).
// False when the operator left it on an error: the set-up was not read.
bool ObtieneImpresoraComprobante(const QString& TC, const QString& Letra, QString& Impresora,
                                 int& CantCopias, int& CantLineas, QString& DestinoDefault,
                                 QString& Usuario);

// The printer set-up "name|second value" split at its first "|", each part
// trimmed ("a|b|c" gives "a" and "b|c"). Without "|" the whole value is the
// name; a blank value gives two empty parts.
struct ImpresoraCpte {
    QString nombre;
    QString segundo;
};
ImpresoraCpte DivideImpresora(const QString& Impresora);

// The destination that the default-destination word selects on the engine
// (without regard to case): "Pantalla" and "Ninguno" the screen, "Impresora"
// the printer, "E-M@ail" mail; any other word, or none, 0.
int DestinoPorDefecto(const QString& DestinoDefault, const report::ReportEngine& motor);
