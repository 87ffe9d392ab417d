// The report engine object: one per process (Engine()), behind an interface
// so that tests can put their own in its place (SetEngine()).
//
// One print job: FijarFormulas, SetDestinoReporte, the printer names when it
// goes to a printer, Opcion "PrintFileName" and "PrintFileType" when it goes
// to a file or mail, Imprimir (once per copy or report), Finalizar. Every
// setting stays until it is changed; Finalizar resets nothing.
//
// Imprimir loads the report definition, runs its query through the query
// runner, keeps the rows that pass the selection formula, sorts them and
// sends the pages to the destination. Every failure raises runtime::Error
// (source "Motor de reportes", numbers in report_error.h) before anything is
// printed or written; the engine shows no box.
#pragma once

#include "report_error.h"

#include "platform/ado/recordset.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace report {

// Runs a query in the SQL Server dialect and returns it open (start-up puts
// the main DB_Dll::AbrirRecordset behind it). It throws runtime::Error on
// failure.
using QueryRunner = std::function<std::shared_ptr<ado::Recordset>(const QString& sql)>;

// File types of "PrintFileType" and of ExportSavedReport.
constexpr int kTipoReporteGuardado = 7;
constexpr int kTipoRtf = 15;
constexpr int kTipoHtml = 22;
constexpr int kTipoHojaDeCalculo = 25;
constexpr int kTipoPdf = 31;

class ReportEngine {
public:
    virtual ~ReportEngine() = default;

    // Destinations.
    int ConstantePantalla() const { return 0; }
    int ConstanteImpresora() const { return 1; }
    int ConstanteArchivo() const { return 2; }
    int ConstanteMail() const { return 3; }
    virtual int DestinoReporte() const = 0;
    virtual void SetDestinoReporte(int destino) = 0;

    // The printer: the name (device is the same name) and the extra value,
    // which is kept only.
    virtual QString ImpresoraNombre() const = 0;
    virtual void SetImpresoraNombre(const QString& v) = 0;
    virtual QString ImpresoraDispositivo() const = 0;
    virtual void SetImpresoraDispositivo(const QString& v) = 0;
    virtual QString ImpresoraExtra() const = 0;
    virtual void SetImpresoraExtra(const QString& v) = 0;

    // The report formulas "name = 'value'" of the next jobs (empty entries
    // skipped); the flag is kept only.
    virtual void FijarFormulas(const QStringList& formulas, int flag = 0) = 0;
    // "PrintFileName" (path) and "PrintFileType" (7 saved report, 15 RTF,
    // 22 HTML, 25 spreadsheet (.xlsx), 31 PDF; a number or its text). Other
    // names are kept only.
    virtual void Opcion(const QString& name, const QVariant& value) = 0;
    virtual QVariant Opcion(const QString& name) const = 0;
    virtual bool OpcionAsientos() const = 0;
    virtual void SetOpcionAsientos(bool v) = 0;
    // The main form's two switches and its numeric setting (kept only).
    virtual bool Interruptor1() const = 0;
    virtual void SetInterruptor1(bool v) = 0;
    virtual bool Interruptor2() const = 0;
    virtual void SetInterruptor2(bool v) = 0;
    virtual int ValorNumerico() const = 0;
    virtual void SetValorNumerico(int v) = 0;
    // The program folder: a bare report name ("Asientos") is this folder's
    // "Asientos.rpt", found without regard to case.
    virtual QString CarpetaAplicacion() const = 0;
    virtual void SetCarpetaAplicacion(const QString& folder) = 0;

    // Prints a report to DestinoReporte. sortFields "+{T.f}" / "-{T.f}"
    // replace the definition's sort when given; the ODBC string is recorded
    // only (the query runner reaches the database). A formula place left out
    // (nullopt) differs from an empty one; a formula given here beats one of
    // FijarFormulas with the same name. The sub-report names switch on
    // the definition's sub-reports of those names; a name it lacks is refused.
    virtual void Imprimir(const QString& archivo, const QStringList& sortFields, const QString& seleccion,
                          const QString& odbc, const std::optional<QString>& formula1 = std::nullopt,
                          const std::optional<QString>& formula2 = std::nullopt,
                          const std::optional<QString>& formula3 = std::nullopt,
                          const std::optional<QString>& formula4 = std::nullopt,
                          const std::optional<QString>& formula5 = std::nullopt,
                          const QString& subreporte1 = {}, const QString& subreporte2 = {},
                          const QString& subreporte3 = {}) = 0;
    // Ends a print job (codes 10 and 30 are the callers'); resets nothing.
    virtual void Finalizar(int code) = 0;

    virtual void SetQueryRunner(QueryRunner runner) = 0;
    // Sends printer output to this PDF file instead (tests, machines without
    // a printer); empty turns it off. TRESQUEL_PRINTER_PDF does the same.
    // Every job is kept: "x.pdf", then "x-2.pdf", "x-3.pdf" ... in the order
    // of the Imprimir calls, and "x.txt" lists each file with the printer it
    // was for (printer_target.h).
    virtual void RedirectPrinterToPdf(const QString& path) = 0;
    // The PDF the last Imprimir to the printer wrote under the redirect;
    // empty after any other job.
    virtual QString UltimoPdfImpresora() const { return {}; }
    // Called with each PDF a print under the redirect writes, also later,
    // from the preview's print button; empty turns it off.
    virtual void AlImprimirEnPdf(std::function<void(const QString&)>) {}
};

// The process's engine (the Qt engine, made on first use).
ReportEngine& Engine();
// Puts another engine in its place (not owned); nullptr brings the Qt one back.
void SetEngine(ReportEngine* engine);

// The report runtime: exports a saved report (type 7) to `target` in
// `format` (31 = PDF) with no database. Throws runtime::Error.
void ExportSavedReport(const QString& source, const QString& target, int format);

}  // namespace report
