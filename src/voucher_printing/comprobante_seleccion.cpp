// The report form, sort field and selection of a voucher, by its type: one
// table row per group of types, the first row that fits wins.
#include "comprobante_trabajo.h"

#include "data_access/settings_record.h"
#include "data_access/sql_literals.h"
#include "platform/quortex2/quortex2.h"
#include "platform/report/report_engine.h"
#include "platform/runtime/error.h"
#include "platform/runtime/vb.h"
#include "program/nombre_reporte.h"

#include <QRegularExpression>
#include <array>
#include <functional>

using data_access::LiteralTexto;
using runtime::Trim;

namespace {

// How a row treats the caller's selection.
enum class Modo {
    Agrega,        // adds its conditions
    Reemplaza,     // its one condition takes the selection's place
    VaciaYAgrega,  // empties the selection, then adds
};

// What a row does with CamposOrden(0).
enum class Orden { SinCambio, Vacio, Insumos, AuxId, SoloUnaVacia };

// The report key a row looks up.
enum class Clave {
    TcLetra,            // TC + "-" + letter
    TcLetraConNumero,   // the same, with the voucher number ("OT2": the "2.rpt" forms)
    Fija,               // the row's own key
    DelLlamador,        // the caller's key
    Ninguna,            // no look-up: the report stays the caller's key
};

// A condition; "unless SoloFiltroTC" ones only when the number counts.
// Markers: %TC4 the padded type, %PE %OT %IR padded fixed types, %ID the
// trimmed number, %COMP the complement, %PUESTO the session's workstation,
// %CLAVE the work-table user key. Texts get their quotes and doubled
// apostrophes; the complement must be a whole number.
struct Condicion {
    const char* texto = nullptr;
    bool salvoSoloTC = false;
};

// Which callers' keys a row is for.
enum class ParaReporte { Cualquiera, Retencion, NoRetencion, Stk5Cliente };

struct FilaTipo {
    const char* tipos;  // blank-separated; "*" is every stock voucher
    ParaReporte para;
    Modo modo;
    std::array<Condicion, 3> condiciones;
    Orden orden;
    Clave clave;
    const char* fija = nullptr;
    bool prefijoClavePuesto = false;
    bool impresoraPorDefecto = false;  // PEC: "Impresora" sends it to the printer
    bool todasLasCopias = false;       // AutOt: every copy prints the form found
};

constexpr bool S = true;  // "unless SoloFiltroTC"

const FilaTipo kFilas[] = {
    {"*", ParaReporte::Cualquiera, Modo::Agrega,
     {{{" {V_MV_STOCK.TC} = %TC4"}, {"{V_MV_STOCK.IDCOMPROBANTE} = %ID ", S}}}, Orden::Vacio, Clave::Fija, "STK5"},
    {"OT PR RM FC FCE NC NCFP ND FP NP GF TK TKFC REC", ParaReporte::Cualquiera, Modo::Agrega,
     {{{" {V_MV_CPTE.TC} = %TC4"},
       {"{V_MV_CPTE.IDCOMPROBANTE} = %ID AND {V_MV_CPTE.IDCOMPLEMENTO} = %COMP AND {Aux_MV_CPte.USUARIO} = %PUESTO",
        S}}},
     Orden::SinCambio, Clave::TcLetraConNumero},
    {"OP", ParaReporte::Cualquiera, Modo::Agrega,
     {{{" {V_MV_CPTE.TC} = %TC4"}, {"{V_MV_CPTE.IDCOMPROBANTE} = %ID ", S}}}, Orden::Insumos, Clave::TcLetra},
    {"PE", ParaReporte::Cualquiera, Modo::Agrega, {}, Orden::Vacio, Clave::Fija, "ParteConsumoPE"},
    {"IR", ParaReporte::Cualquiera, Modo::Agrega,
     {{{" {V_MV_STOCK.TC} = %IR"}, {"{V_MV_STOCK.IDCOMPROBANTE} = %ID ", S}}}, Orden::Vacio, Clave::Fija, "IR-OC"},
    {"PEC", ParaReporte::Cualquiera, Modo::Agrega, {{{"{V_MV_CPTE.IDCOMPROBANTE} = %ID AND {V_MV_CPTE.TC} = %PE"}}},
     Orden::SinCambio, Clave::Fija, "COMANDA", false, true},
    {"PECO", ParaReporte::Cualquiera, Modo::Agrega, {{{"{V_MV_CPTE.IDCOMPROBANTE} = %ID AND {V_MV_CPTE.TC} = %PE"}}},
     Orden::SinCambio, Clave::Fija, "COMANDA_COCINA"},
    {"PEBA", ParaReporte::Cualquiera, Modo::Agrega, {{{"{V_MV_CPTE.IDCOMPROBANTE} = %ID AND {V_MV_CPTE.TC} = %PE"}}},
     Orden::SinCambio, Clave::Fija, "COMANDA_BAR"},
    {"PEBR", ParaReporte::Cualquiera, Modo::Agrega, {{{"{V_MV_CPTE.IDCOMPROBANTE} = %ID AND {V_MV_CPTE.TC} = %PE"}}},
     Orden::SinCambio, Clave::Fija, "COMANDA_BAR2"},
    {"T3", ParaReporte::Cualquiera, Modo::Reemplaza,
     {{{"({v_mv_cpte.tc} = %OT) and ({V_MV_CPTE.IDCOMPROBANTE} = %ID )", S}}}, Orden::SinCambio, Clave::Fija,
     "RP_MV_3ros", true},
    {"LQ", ParaReporte::Cualquiera, Modo::Reemplaza, {{{"{V_MV_CPTE.IDCOMPROBANTE} = %ID AND {V_MV_CPTE.TC} = %OT"}}},
     Orden::SinCambio, Clave::Fija, "RP_Liq_Com", true},
    {"STK5 STK7", ParaReporte::Stk5Cliente, Modo::Agrega, {}, Orden::SinCambio, Clave::Ninguna},
    {"STK5 STK7", ParaReporte::Cualquiera, Modo::Agrega, {}, Orden::SinCambio, Clave::TcLetra},
    {"OPG", ParaReporte::Retencion, Modo::VaciaYAgrega,
     {{{"{V_MV_CPTE.TC} = %TC4"}, {" {V_MV_CPTE.IDCOMPROBANTE} = %ID", S}}}, Orden::SinCambio, Clave::Ninguna},
    {"OPG", ParaReporte::NoRetencion, Modo::VaciaYAgrega,
     {{{"{V_MV_CPTE.TC} = %TC4"}, {" {V_MV_CPTE.IDCOMPROBANTE} = %ID and {AUX_MV_CPTE.USUARIO} = %CLAVE", S}}},
     Orden::SinCambio, Clave::TcLetra},
    {"PG PGFP", ParaReporte::Retencion, Modo::VaciaYAgrega,
     {{{"{V_MV_CPTE.TC} = %TC4"}, {" {V_MV_CPTE.IDCOMPROBANTE} = %ID", S}}}, Orden::SinCambio, Clave::DelLlamador},
    {"PG PGFP", ParaReporte::NoRetencion, Modo::VaciaYAgrega,
     {{{"{AUX_MV_CPTE.TC} = %TC4"},
       {"{AUX_MV_CPTE.USUARIO} = %CLAVE"},
       {" {AUX_MV_CPTE.IDCOMPROBANTE} = %ID AND {AUX_MV_CPTE.IDCOMPLEMENTO} = %COMP", S}}},
     Orden::SinCambio, Clave::Fija, "LiqOPG"},
    {"CB CBCT CBFP", ParaReporte::Cualquiera, Modo::Agrega,
     {{{" {AUX_MV_CPTE.TC} = %TC4"},
       {" {AUX_MV_CPTE.IDCOMPROBANTE} = %ID AND {AUX_MV_CPTE.IDCOMPLEMENTO} = %COMP"},
       {" {AUX_MV_CPTE.USUARIO} = %CLAVE"}}},
     Orden::SoloUnaVacia, Clave::TcLetra},
    {"AutOt", ParaReporte::Cualquiera, Modo::Agrega,
     {{{" {V_MV_CPTE.TC} = %OT"},
       {"{V_MV_CPTE.IDCOMPROBANTE} = %ID AND {V_MV_CPTE.IDCOMPLEMENTO} = %COMP AND {Aux_MV_CPte.USUARIO} = %PUESTO",
        S}}},
     Orden::AuxId, Clave::Fija, "AutOT", false, false, true},
    {"RMC OC FCC NCC LNCC NCCP NDC LNDC FPC LQCO", ParaReporte::Cualquiera, Modo::Agrega,
     {{{"{C_MV_CPTE.IDCOMPROBANTE} = %ID AND {C_MV_CPTE.TC} = %TC4"}}}, Orden::SinCambio, Clave::TcLetra},
};

const QStringList kRetenciones = {QStringLiteral("RETIGAN"), QStringLiteral("RETIBR"), QStringLiteral("RETIVA"),
                                  QStringLiteral("RETSUSS")};

bool ParaEsteReporte(ParaReporte para, const QString& reporte) {
    switch (para) {
    case ParaReporte::Cualquiera: return true;
    case ParaReporte::Retencion: return quortex2::InList(reporte, kRetenciones);
    case ParaReporte::NoRetencion: return !quortex2::InList(reporte, kRetenciones);
    case ParaReporte::Stk5Cliente: return reporte.compare(QLatin1String("STK5CLIENTE"), Qt::CaseInsensitive) == 0;
    }
    return false;
}

const FilaTipo* FilaDe(const TrabajoComprobante& t) {
    const QString tipo = Trim(t.TC);
    const QString reporte = Trim(t.Reporte);
    for (const FilaTipo& fila : kFilas) {
        const QStringList tipos = QString::fromLatin1(fila.tipos).split(u' ');
        const bool es = tipos == QStringList{QStringLiteral("*")} ? t.EsStock
                                                                 : !t.EsStock && quortex2::InList(tipo, tipos);
        if (es && ParaEsteReporte(fila.para, reporte)) return &fila;
    }
    return nullptr;
}

// The complement goes into the formula without quotes: a whole number only.
QString Complemento(const QString& texto) {
    static const QRegularExpression entero(QStringLiteral("^-?[0-9]+$"));
    const QString valor = Trim(texto);
    if (!entero.match(valor).hasMatch())
        throw runtime::Error(runtime::err::TypeMismatch,
                             QStringLiteral("El complemento del comprobante \"%1\" no es un número entero.").arg(texto),
                             QStringLiteral("ImprimirComprobante"));
    return valor;
}

// One pass over the template: each marker found is replaced by its value,
// and a value once put in is never read again for markers (a number
// holding "%CLAVE" stays as typed).
QString Expande(const TrabajoComprobante& t, const char* plantilla) {
    struct Marca {
        QLatin1String nombre;
        std::function<QString()> valor;
    };
    // Longer markers first: %PUESTO before %PE.
    const Marca marcas[] = {
        {QLatin1String("%TC4"), [&] { return LiteralTexto(t.TC4()); }},
        {QLatin1String("%PUESTO"),
         [] { return LiteralTexto(quortex2::WorkstationName() + u'|' + quortex2::SecondIdentity()); }},
        {QLatin1String("%PE"), [] { return LiteralTexto(quortex2::PadCode(QStringLiteral("PE"), 4)); }},
        {QLatin1String("%OT"), [] { return LiteralTexto(quortex2::PadCode(QStringLiteral("OT"), 4)); }},
        {QLatin1String("%IR"), [] { return LiteralTexto(quortex2::PadCode(QStringLiteral("IR"), 4)); }},
        {QLatin1String("%ID"), [&] { return LiteralTexto(Trim(t.IdComprobante)); }},
        {QLatin1String("%COMP"), [&] { return Complemento(t.IdComplemento); }},
        {QLatin1String("%CLAVE"), [] { return LiteralTexto(ClavePuesto); }},
    };
    const QString texto = QString::fromUtf8(plantilla);
    QString salida;
    for (qsizetype i = 0; i < texto.size();) {
        const Marca* marca = nullptr;
        if (texto.at(i) == u'%')
            for (const Marca& m : marcas)
                if (QStringView(texto).mid(i).startsWith(m.nombre)) {
                    marca = &m;
                    break;
                }
        if (marca) {
            salida += marca->valor();
            i += marca->nombre.size();
        } else {
            salida += texto.at(i++);
        }
    }
    return salida;
}

// A form file "A.rpt" becomes "A2.rpt"; an entry too short to hold an
// extension stays empty.
QString Formulario2(const QString& archivo) {
    return archivo.size() < 4 ? QString() : archivo.left(archivo.size() - 4) + QStringLiteral("2.rpt");
}

}  // namespace

void SeleccionPorTipo(TrabajoComprobante& t) {
    const FilaTipo* fila = FilaDe(t);
    if (!fila) return;  // an unknown type keeps the caller's selection, sort and report

    t.pasos([&] {
        if (fila->modo == Modo::VaciaYAgrega) t.Seleccion.clear();
        for (const Condicion& c : fila->condiciones) {
            if (!c.texto || (c.salvoSoloTC && t.SoloFiltroTC)) continue;
            if (fila->modo == Modo::Reemplaza)
                t.Seleccion = Expande(t, c.texto);
            else
                t.AgregaCondicion(Expande(t, c.texto));
        }
    });
    if (t.pasos.left()) return;

    switch (fila->orden) {
    case Orden::SinCambio: break;
    case Orden::Vacio:
    case Orden::Insumos:
    case Orden::AuxId: {
        const QString valor = fila->orden == Orden::Vacio     ? QString()
                              : fila->orden == Orden::Insumos ? QStringLiteral("+{V_Mv_CpteInsumos.Id}")
                                                              : QStringLiteral("+{Aux_Mv_Cpte.ID}");
        if (t.CamposOrden.isEmpty())
            t.CamposOrden << valor;
        else
            t.CamposOrden[0] = valor;
        break;
    }
    case Orden::SoloUnaVacia: t.CamposOrden = QStringList{QString()}; break;
    }

    if (fila->impresoraPorDefecto &&
        t.DestinoDefault.compare(QLatin1String("Impresora"), Qt::CaseInsensitive) == 0 &&
        t.Destino != t.motor.ConstanteArchivo() && t.Destino != t.motor.ConstanteMail())
        t.Destino = t.motor.ConstanteImpresora();

    // The report form.
    QString clave;
    QString numero;
    switch (fila->clave) {
    case Clave::Ninguna: t.ReporteResuelto = t.Reporte; return;
    case Clave::Fija: clave = QString::fromLatin1(fila->fija); break;
    case Clave::DelLlamador: clave = t.Reporte; break;
    case Clave::TcLetraConNumero: numero = Trim(t.IdComprobante); [[fallthrough]];
    case Clave::TcLetra: clave = t.TC + u'-' + t.Letra; break;
    }
    // A form missing with its replacement is told once by the copy that
    // needs it, not by the look-up as well.
    t.pasos([&] {
        QString copia = clave;
        t.ReporteResuelto = NombreReporte(copia, fila->prefijoClavePuesto ? ClavePuesto : QString(), &t.RutasReporte,
                                          numero,
                                          false);
    });
    while (t.RutasReporte.size() < 4) t.RutasReporte << QString();
    if (fila->clave == Clave::TcLetraConNumero && Trim(t.Reporte).compare(QLatin1String("OT2"), Qt::CaseInsensitive) == 0) {
        t.ReporteResuelto = Formulario2(t.ReporteResuelto);
        for (QString& ruta : t.RutasReporte) ruta = Formulario2(ruta);
    }
    if (fila->todasLasCopias)
        for (QString& ruta : t.RutasReporte) ruta = t.ReporteResuelto;
}
