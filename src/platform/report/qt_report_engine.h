// The report engine on Qt: report definitions, selection formulas, and the
// page painter on a print preview, a QPrinter or a PDF file.
#pragma once

#include "prepared_report.h"
#include "printer_target.h"
#include "report_engine.h"

#include <QHash>
#include <QPointer>

#include <QWidget>

class QPrintPreviewDialog;

namespace report {

class QtReportEngine : public ReportEngine {
public:
    int DestinoReporte() const override { return destino_; }
    void SetDestinoReporte(int d) override { destino_ = d; }
    QString ImpresoraNombre() const override { return impresoraNombre_; }
    void SetImpresoraNombre(const QString& v) override { impresoraNombre_ = v; }
    QString ImpresoraDispositivo() const override { return impresoraDispositivo_; }
    void SetImpresoraDispositivo(const QString& v) override { impresoraDispositivo_ = v; }
    QString ImpresoraExtra() const override { return impresoraExtra_; }
    void SetImpresoraExtra(const QString& v) override { impresoraExtra_ = v; }
    void FijarFormulas(const QStringList& formulas, int flag = 0) override;
    void Opcion(const QString& name, const QVariant& value) override;
    QVariant Opcion(const QString& name) const override;
    bool OpcionAsientos() const override { return opcionAsientos_; }
    void SetOpcionAsientos(bool v) override { opcionAsientos_ = v; }
    bool Interruptor1() const override { return interruptor1_; }
    void SetInterruptor1(bool v) override { interruptor1_ = v; }
    bool Interruptor2() const override { return interruptor2_; }
    void SetInterruptor2(bool v) override { interruptor2_ = v; }
    int ValorNumerico() const override { return valorNumerico_; }
    void SetValorNumerico(int v) override { valorNumerico_ = v; }
    QString CarpetaAplicacion() const override { return carpeta_; }
    void SetCarpetaAplicacion(const QString& folder) override { carpeta_ = folder; }
    void Imprimir(const QString& archivo, const QStringList& sortFields, const QString& seleccion,
                  const QString& odbc, const std::optional<QString>& formula1 = std::nullopt,
                  const std::optional<QString>& formula2 = std::nullopt,
                  const std::optional<QString>& formula3 = std::nullopt,
                  const std::optional<QString>& formula4 = std::nullopt,
                  const std::optional<QString>& formula5 = std::nullopt, const QString& subreporte1 = {},
                  const QString& subreporte2 = {}, const QString& subreporte3 = {}) override;
    void Finalizar(int code) override { ultimoFinalizar_ = code; }
    void SetQueryRunner(QueryRunner runner) override { runner_ = std::move(runner); }
    // Every job under the redirect is kept (see PdfRedirect); setting it
    // starts the numbering again.
    void RedirectPrinterToPdf(const QString& path) override {
        printerPdf_ = path;
        redirect_.Restart();
    }

    // What the last job recorded (tests, diagnostics).
    QString UltimaCadenaODBC() const { return odbc_; }
    int UltimoFinalizar() const { return ultimoFinalizar_; }
    // Whether the selection's plain comparisons go into the query's WHERE
    // (on; off, every row of the query is fetched and tested here).
    void SetSelectionInSql(bool on) { selectionInSql_ = on; }
    // The SQL the last print ran.
    QString UltimaConsulta() const { return lastQuery_; }
    QString UltimoPdfImpresora() const override { return ultimoPdfImpresora_; }
    void AlImprimirEnPdf(std::function<void(const QString&)> aviso) override { avisoPdf_ = std::move(aviso); }
    // The preview window of the last screen job, while it is open.
    QWidget* UltimaVistaPrevia() const { return preview_; }

    // The report file a name stands for: a bare name is CarpetaAplicacion's
    // "<name>.rpt"; the file is found without regard to case.
    QString RutaReporte(const QString& archivo) const;
    // Loads, queries, selects and sorts: the report ready to paint.
    PreparedReport Prepare(const QString& path, const QStringList& sortFields, const QString& seleccion,
                           const QList<std::optional<QString>>& formulas,
                           const QStringList& subreports = {}) const;

private:
    // The sub-report's rows that the main rows can reach (all of them when
    // its link cannot be looked up in SQL).
    PreparedSubreport PrepareSubreport(const SubreportDef& def, const PreparedReport& main) const;
    QString printerPdfPath() const;
    // ImpresoraNombre, else ImpresoraDispositivo, trimmed.
    QString PrinterName() const;
    int fileType() const;
    // The preview's print button: the pages the preview shows, printed;
    // `aviso` is AlImprimirEnPdf's as the preview opened.
    void ImprimeVistaPrevia(QPrintPreviewDialog& dialog, const PreparedReport& report,
                            const std::function<void(const QString&)>& aviso);
    // Notes the PDF a print under the redirect wrote, and tells AlImprimirEnPdf's caller.
    void ImpresoEnPdf(const QString& file);

    int destino_ = 0;
    QString impresoraNombre_, impresoraDispositivo_, impresoraExtra_;
    QStringList formulas_;
    QHash<QString, QVariant> opciones_;  // case-folded name -> value
    bool opcionAsientos_ = false, interruptor1_ = false, interruptor2_ = false;
    int valorNumerico_ = 0;
    QString carpeta_;
    QueryRunner runner_;
    QString printerPdf_;
    PdfRedirect redirect_;
    QString odbc_;
    int ultimoFinalizar_ = 0;
    bool selectionInSql_ = true;
    mutable QString lastQuery_;
    QPointer<QWidget> preview_;
    QString ultimoPdfImpresora_;
    std::function<void(const QString&)> avisoPdf_;
};

}  // namespace report
