// A report engine that prints nothing: it keeps its settings and writes each
// call, in order, to `llamadas` ("SetDestinoReporte(1)", "Imprimir(Asientos)",
// "Finalizar(10)"), with the arguments of every Imprimir in `impresiones`.
// As the real engine, it reads option names without regard to case and
// blanks around them, and a print to the file or mail destination leaves a
// file at "PrintFileName" (a marker naming the report), or raises 20509
// when it cannot. Put it in place with report::SetEngine(&engine); the
// test's destructor puts the process's engine back.
#pragma once

#include "platform/report/report_engine.h"

#include <QHash>
#include <QSaveFile>
#include <QStringList>
#include <optional>

namespace testing_support {

// Stands in for the report engine while the object lives, storing what the program sets and
// logging what it calls. Most setters keep their value for the matching getter and add a line to
// llamadas. Imprimir records its arguments first, then uses the stored destination and the
// PrintFileName option to decide whether and where to write the marker, so both must be set before
// it is called. The object registers its own address, so it has to stay in place while the program
// prints.
class RecordingReportEngine : public report::ReportEngine {
public:
    // The arguments of one Imprimir call. The formulas stay optional, so that a test can tell one
    // that was not given from an empty string.
    struct Impresion {
        QString archivo;
        QStringList orden;
        QString seleccion;
        QString odbc;
        std::optional<QString> formulas[5];
        QString subreportes[3];
    };

    RecordingReportEngine() { report::SetEngine(this); }
    // Passes null before the members go, so that no pointer to a dead object stays registered. An
    // engine that a test had set earlier is not remembered here.
    ~RecordingReportEngine() override { report::SetEngine(nullptr); }

    QStringList llamadas;
    QList<Impresion> impresiones;

    int DestinoReporte() const override { return destino_; }
    void SetDestinoReporte(int destino) override {
        destino_ = destino;
        llamadas << QStringLiteral("SetDestinoReporte(%1)").arg(destino);
    }
    QString ImpresoraNombre() const override { return nombre_; }
    void SetImpresoraNombre(const QString& v) override {
        nombre_ = v;
        llamadas << QStringLiteral("SetImpresoraNombre(%1)").arg(v);
    }
    QString ImpresoraDispositivo() const override { return dispositivo_; }
    void SetImpresoraDispositivo(const QString& v) override {
        dispositivo_ = v;
        llamadas << QStringLiteral("SetImpresoraDispositivo(%1)").arg(v);
    }
    QString ImpresoraExtra() const override { return extra_; }
    void SetImpresoraExtra(const QString& v) override {
        extra_ = v;
        llamadas << QStringLiteral("SetImpresoraExtra(%1)").arg(v);
    }
    // Replaces the whole list, also with an empty one. The flag goes to the log alone: formulas
    // "a" and "b" with flag 1 give "FijarFormulas(a | b; 1)".
    void FijarFormulas(const QStringList& formulas, int flag) override {
        formulas_ = formulas;
        llamadas << QStringLiteral("FijarFormulas(%1; %2)").arg(formulas.join(QStringLiteral(" | "))).arg(flag);
    }
    QStringList Formulas() const { return formulas_; }
    void Opcion(const QString& name, const QVariant& value) override {
        // " PrintFileName " and "printfilename" become the same key, and the later value replaces
        // the earlier one. The log below keeps the name as it was passed.
        opciones_.insert(name.trimmed().toCaseFolded(), value);
        // The two-string form of arg fills both places in one pass, so a "%2" inside the name is
        // not taken for a place to fill.
        llamadas << QStringLiteral("Opcion(%1, %2)").arg(name, value.toString());
    }
    // An option never set gives an invalid QVariant, which Imprimir reads as an empty path.
    QVariant Opcion(const QString& name) const override { return opciones_.value(name.trimmed().toCaseFolded()); }
    bool OpcionAsientos() const override { return asientos_; }
    void SetOpcionAsientos(bool v) override {
        asientos_ = v;
        llamadas << QStringLiteral("SetOpcionAsientos(%1)").arg(v ? QStringLiteral("true") : QStringLiteral("false"));
    }
    // The two switches, the number and the folder are kept without a line in llamadas, so a test
    // checks them through their getters.
    bool Interruptor1() const override { return i1_; }
    void SetInterruptor1(bool v) override { i1_ = v; }
    bool Interruptor2() const override { return i2_; }
    void SetInterruptor2(bool v) override { i2_ = v; }
    int ValorNumerico() const override { return valor_; }
    void SetValorNumerico(int v) override { valor_ = v; }
    QString CarpetaAplicacion() const override { return carpeta_; }
    void SetCarpetaAplicacion(const QString& folder) override { carpeta_ = folder; }

    void Imprimir(const QString& archivo, const QStringList& sortFields, const QString& seleccion,
                  const QString& odbc, const std::optional<QString>& formula1,
                  const std::optional<QString>& formula2, const std::optional<QString>& formula3,
                  const std::optional<QString>& formula4, const std::optional<QString>& formula5,
                  const QString& subreporte1, const QString& subreporte2, const QString& subreporte3) override {
        // Recorded before the file is tried, so a print that then throws still shows in
        // impresiones and llamadas.
        impresiones << Impresion{archivo,     sortFields,  seleccion,  odbc,
                                 {formula1, formula2, formula3, formula4, formula5},
                                 {subreporte1, subreporte2, subreporte3}};
        llamadas << QStringLiteral("Imprimir(%1)").arg(archivo);
        if (destino_ == ConstanteArchivo() || destino_ == ConstanteMail()) {
            const QString path = Opcion(QStringLiteral("PrintFileName")).toString().trimmed();
            // QSaveFile puts the file at its path only in commit(), so a failed write leaves no
            // half-written marker behind.
            QSaveFile marker(path);
            // The conditions run in order and stop at the first failure: an empty path throws
            // before open is tried, and commit() is reached only after a good write.
            if (path.isEmpty() || !marker.open(QIODevice::WriteOnly) ||
                marker.write(QStringLiteral("Reporte de prueba: %1\n").arg(archivo).toUtf8()) < 0 || !marker.commit())
                throw runtime::Error(report::err::ArchivoNoEscrito,
                                     QStringLiteral("No se pudo escribir el archivo %1").arg(path),
                                     report::ErrorSource());
        }
    }
    void Finalizar(int code) override { llamadas << QStringLiteral("Finalizar(%1)").arg(code); }

    // Both calls are accepted and dropped, without a log line: nothing here runs a query or drives
    // a printer.
    void SetQueryRunner(report::QueryRunner) override {}
    void RedirectPrinterToPdf(const QString&) override {}

private:
    int destino_ = 0;
    QString nombre_, dispositivo_, extra_, carpeta_;
    QStringList formulas_;
    QHash<QString, QVariant> opciones_;
    bool asientos_ = false, i1_ = false, i2_ = false;
    int valor_ = 0;
};

}  // namespace testing_support
