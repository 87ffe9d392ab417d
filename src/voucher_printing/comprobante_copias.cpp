// The second half of a voucher print: the formulas and destination handed
// to the engine, the printer, the route (nothing, the kitchen printer, the
// engine), the copies with their labels and forms, the closing call.
#include "comprobante_trabajo.h"
#include "impresora_comprobante.h"

#include "data_access/settings_record.h"
#include "data_access/settings_store.h"
#include "data_access/sql_literals.h"
#include "platform/quortex2/quortex2.h"
#include "platform/report/report_engine.h"
#include "platform/runtime/operator.h"
#include "platform/runtime/vb.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <optional>

using runtime::Trim;

namespace {

// The suite's deferred-printing program, the only one that prints vouchers
// routed to a fiscal printer. No program built here has this name.
const QString kProgramaImpresionDiferida = QStringLiteral("ImpresionDiferidaFiscal");

bool Igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

const QStringList kConSubreportes = {QStringLiteral("RMC"), QStringLiteral("OC"), QStringLiteral("FCC"),
                                     QStringLiteral("NCCP"), QStringLiteral("NCC"), QStringLiteral("LNCC"),
                                     QStringLiteral("NDC"), QStringLiteral("LNDC"), QStringLiteral("FPC")};
// The single-file print's list: NCCP is not in it.
const QStringList kConSubreportesUnico = {QStringLiteral("RMC"), QStringLiteral("OC"), QStringLiteral("FCC"),
                                          QStringLiteral("NCC"), QStringLiteral("LNCC"), QStringLiteral("LNDC"),
                                          QStringLiteral("NDC"), QStringLiteral("FPC")};

using Formula = std::optional<QString>;
const Formula kSin = std::nullopt;

QString LeyendaDeCopia(int copia) {
    if (copia == 1) return QStringLiteral("ORIGINAL");
    if (copia == 2) return QStringLiteral("DUPLICADO");
    return QStringLiteral("TRIPLICADO");
}

class Impresiones {
public:
    explicit Impresiones(TrabajoComprobante& t) : t_(t) {}

    void Imprime(const QString& archivo, const Formula& f1 = kSin, const Formula& f2 = kSin,
                 const Formula& f3 = kSin, const Formula& f4 = kSin, const Formula& f5 = kSin,
                 const QString& s1 = {}, const QString& s2 = {}, const QString& s3 = {}) {
        t_.pasos([&] {
            t_.motor.Imprimir(archivo, t_.CamposOrden, t_.Seleccion, CadenaODBC, f1, f2, f3, f4, f5, s1, s2, s3);
        });
    }

    // T3 and LQ: the company's name and address in the five places.
    void ConEmpresa(const QString& archivo) {
        QString empresa;
        t_.pasos([&] { empresa = QStringLiteral("Empresa=") + LiteralDeCfg(QStringLiteral("Nombre")); });
        Imprime(archivo, empresa, t_.FormulaDireccion, t_.FormulaLocalidad, t_.FormulaCodigoPostal,
                t_.FormulaTelefono);
    }

    // Copy loop.
    void Copias() {
        const int copias = t_.CantCopias;
        QString ultimo;
        for (int copia = 1; copia <= copias && !t_.pasos.left(); ++copia) {
            if (t_.motor.DestinoReporte() == t_.motor.ConstanteImpresora())
                t_.pasos([&] { FijaImpresora(t_.motor, t_.Impresora); });
            t_.IndiceReporte = std::min(t_.IndiceReporte + 1, 4);
            const QString archivo = t_.RutasReporte.value(t_.IndiceReporte - 1);
            Copia(copia, archivo, ultimo);
            ultimo = archivo;
        }
    }

    // One report file for the whole print.
    void Unico() {
        const QString& archivo = t_.Formulario;
        if (!ExisteFormulario(archivo)) return;
        if (t_.TCEs({QStringLiteral("T3"), QStringLiteral("LQ")}))
            ConEmpresa(archivo);
        else if (t_.TCEs(kConSubreportesUnico))
            Imprime(archivo, kSin, kSin, kSin, kSin, kSin, QStringLiteral("RP_CPTESER"), QString(),
                    QStringLiteral("RP_CpteObs"));
        else if (quortex2::InList(t_.ReporteResuelto, {QStringLiteral("RETIGAN"), QStringLiteral("RETIBR"),
                                                        QStringLiteral("RETIVA"), QStringLiteral("STK5CLIENTE")}))
            Imprime(t_.ReporteResuelto);
        else
            Imprime(archivo);
    }

private:
    static QString LiteralDeCfg(const QString& clave) { return Literal(Cfg(clave)); }

    // A missing form skips its print and leaves the print incomplete; the
    // operator reads it once per print, however many copies use it, with
    // the voucher type and the form (or, when the type has none, the report
    // key) that was looked for.
    bool ExisteFormulario(const QString& archivo) {
        if (!archivo.isEmpty() && QFileInfo::exists(archivo)) return true;
        t_.Incompleto = true;
        if (avisados_.contains(archivo)) return false;
        avisados_ << archivo;
        const QString clave = Trim(t_.ReporteResuelto).isEmpty() ? Trim(t_.Reporte) : Trim(t_.ReporteResuelto);
        const QString tipo = Trim(t_.TC);
        runtime::MsgBox(QStringLiteral("No se encuentra el Formulario ") +
                            (!archivo.isEmpty() ? archivo + QStringLiteral(" (comprobante ") + tipo + u')'
                             : !clave.isEmpty() ? QStringLiteral("del reporte ") + clave +
                                                      QStringLiteral(" (comprobante ") + tipo + u')'
                                                : QStringLiteral("del comprobante ") + tipo),
                        runtime::vbInformation, QStringLiteral("Atención"));
        return false;
    }

    void Copia(int copia, const QString& archivo, const QString& ultimo) {
        if (t_.TCEs({QStringLiteral("T3"), QStringLiteral("LQ")})) {
            if (ExisteFormulario(archivo)) ConEmpresa(archivo);
            return;
        }
        if (!ExisteFormulario(archivo)) return;
        // The screen shows each distinct form once.
        if (t_.motor.DestinoReporte() == t_.motor.ConstantePantalla() && !ultimo.isEmpty() &&
            archivo.compare(ultimo, Qt::CaseInsensitive) == 0)
            return;
        const QString tipo = Trim(t_.TC);
        if (t_.TCEs(kConSubreportes)) {
            Imprime(archivo, kSin, kSin, kSin, kSin, kSin, QStringLiteral("RP_CPTESER"), QString(),
                    QStringLiteral("RP_CpteObs"));
        } else if (quortex2::InList(Trim(t_.Reporte), {QStringLiteral("RETIGAN"), QStringLiteral("RETIBR"),
                                                        QStringLiteral("RETIVA"), QStringLiteral("RETSUSS"),
                                                        QStringLiteral("STK5CLIENTE")})) {
            Imprime(t_.ReporteResuelto);
        } else if (quortex2::InList(tipo, {QStringLiteral("OPG"), QStringLiteral("PG")})) {
            bool conSubreporte = false;
            t_.pasos([&] { conSubreporte = Igual(Cfg(QStringLiteral("ImpresionPagosConSubReporte")), "SI"); });
            Imprime(archivo, kSin, kSin, kSin, kSin, kSin, conSubreporte ? QStringLiteral("OPGSR") : QString());
        } else if (t_.TCEs({QStringLiteral("OP")})) {
            Imprime(archivo, kSin, kSin, kSin, kSin, kSin, QStringLiteral("opSub"));
        } else {
            t_.LeyendaCopia = LeyendaDeCopia(copia);
            if (t_.CopiasElectronicas) {
                QStringList f;
                t_.pasos([&] { f = FormulasElectronicas(); });
                Imprime(archivo, f.value(0), f.value(1), f.value(2), f.value(3), f.value(4));
            } else {
                Imprime(archivo, kSin, kSin, kSin, QStringLiteral("Encabezado = ") + Literal(t_.LeyendaCopia));
                if (t_.TCEs({QStringLiteral("NP")})) ImprimirPorRubro(t_);
            }
        }
    }

    QStringList FormulasElectronicas() {
        const auto c = [](const char* clave) { return Trim(Cfg(QString::fromLatin1(clave))); };
        const QString domicilio = c("CALLE") + u' ' + c("NUMERO") + QStringLiteral(" (") + c("CPOSTAL") +
                                  QStringLiteral(") ") + c("Localidad") + QStringLiteral(" - ") + c("PROVINCIA") +
                                  QStringLiteral(" Tel:") + c("TELEFONO");
        return {QStringLiteral("NombreEmpresa=") + Literal(t_.RazonSocial),
                QStringLiteral("Localidad=") + Literal(QStringLiteral("Ingresos Brutos: ") + c("NROINGRESOSBRUTOS")),
                QStringLiteral("Direccion=") + Literal(QStringLiteral("Inicio de Actividades: ") +
                                                       c("INICIOACTIVIDADES")),
                QStringLiteral("Encabezado=") + Literal(domicilio),
                QStringLiteral("CodigoPostal=") + Literal(t_.LeyendaCopia)};
    }

    static QString Literal(const QString& valor) { return data_access::LiteralTexto(valor); }

    TrabajoComprobante& t_;
    QStringList avisados_;
};

}  // namespace

void FijaImpresora(report::ReportEngine& motor, const QString& impresora) {
    const ImpresoraCpte partes = DivideImpresora(impresora);
    motor.SetImpresoraNombre(partes.nombre);
    motor.SetImpresoraDispositivo(partes.nombre);
    motor.SetImpresoraExtra(partes.segundo);
}

void DestinoCopiasYRuta(TrabajoComprobante& t) {
    report::ReportEngine& motor = t.motor;
    runtime::Steps& pasos = t.pasos;

    QStringList formulas = t.Formulas;
    formulas << QString();
    pasos([&] { motor.FijarFormulas(formulas, 0); });

    if (t.Destino == -1) t.Destino = DestinoPorDefecto(t.DestinoDefault, motor);
    pasos([&] { motor.SetDestinoReporte(t.Destino); });
    if (pasos.left()) return;
    if (motor.DestinoReporte() == motor.ConstanteImpresora()) pasos([&] { FijaImpresora(motor, t.Impresora); });

    // No copies, or a negative count typed in the set-up, prints one.
    if (t.CantCopias < 1) t.CantCopias = 1;

    // A file or a mail keeps its destination: the routes that would print
    // nothing there, or print elsewhere, are passed over.
    const bool aArchivo = t.Destino == motor.ConstanteArchivo() || t.Destino == motor.ConstanteMail();
    const QString& ruta = t.DestinoDefault;
    // "Controlador Fiscal:" is the start of the route: the set-up writes the
    // fiscal printer after the colon ("Controlador Fiscal: EPSON"). Matched
    // as a prefix, a voucher routed to a fiscal printer never prints here as
    // a plain copy, which an exact match would do for every named printer.
    if (!aArchivo && Igual(ruta, "Selectivo")) {
    } else if (!aArchivo && ruta.startsWith(QLatin1String("Controlador Fiscal:"), Qt::CaseInsensitive) &&
               QFileInfo(QCoreApplication::applicationFilePath())
                       .baseName()
                       .compare(kProgramaImpresionDiferida, Qt::CaseInsensitive) != 0) {
    } else if (!aArchivo && ruta.contains(QLatin1String("Comandera"), Qt::CaseInsensitive)) {
        RutaComandera(t);
    } else {
        Impresiones impresiones(t);
        const QString formulario = Trim(t.Formulario);
        if (formulario.isEmpty() || Igual(formulario, "Todos"))
            impresiones.Copias();
        else
            impresiones.Unico();
    }
    if (pasos.left()) return;
    pasos([&] { motor.Finalizar(30); });
}
