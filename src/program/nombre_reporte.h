// The report file of a report key: its row of TA_REPORTES (the
// workstation's own row first), the delivery-note and electronic-voucher
// forms, and the default forms of the program folder. Files are found
// without regard to case; paths read from the database may use "\".
#pragma once

#include <QString>
#include <QStringList>

// The path of a report file the engine can open, also written into Archivo:
//   ""                 -> <program folder>/<Nombre>.rpt when it exists, else
//                         the voucher-type form (FC-A -> FC.RPT, FCC-A -> FCC.RPT,
//                         FACT-A -> FACT.RPT) when it exists, else
//                         CpteCompras.RPT when the key's (or its type's)
//                         SISTEMA in V_TA_CPTE is "Compras";
//   not ending in .rpt -> <program folder>/<Archivo>.rpt;
//   anything else      -> as it stands.
// A file that does not exist is warned about ("Aviso al Operador", critical)
// and <program folder>/<Nombre>.rpt returned in its place, unchecked. A
// failing step is passed over without a word. Without AvisaFaltante a
// file whose replacement is missing too is not warned about here: the
// caller checks the file it gets and tells it once.
QString VerificaArchivoReporte(QString& Archivo, const QString& Nombre, bool AvisaFaltante = true);

// The report file of the key Nombre, each file through VerificaArchivoReporte
// (with AvisaFaltante; each distinct file once).
// With a blank Puesto the workstation's row "<workstation>|<identity>|<key>"
// is looked up first and Nombre comes back as that text; otherwise only the
// key's row. "LiqOpg" without a row of its own takes the "OPG-X"/"PG-X" row.
// Archivos, when given, receives the files of copies 1 to 4 in its entries
// 0 to 3 (it is made four entries long). IdComprobante (point of sale,
// number, letter) brings the delivery-note form "RM-R.rpt" of the business
// unit or of the setting RUTA_FORMULARIOS_EFACTURA for "RM-..." keys of ids
// ending in "R", and the electronic form e<key>.RPT (e<key>_SINQR.RPT for
// vouchers dated before the setting FechaInicioeFacQR, 01/03/2021 when blank).
// Failures go to ReportaError ("NombreReporte$"): Retry repeats the step,
// Ignore goes on, anything else returns what was found so far.
QString NombreReporte(QString& Nombre, const QString& Puesto = {}, QStringList* Archivos = nullptr,
                      const QString& IdComprobante = {}, bool AvisaFaltante = true);
