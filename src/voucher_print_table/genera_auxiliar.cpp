// The builder's entry: settings, selection, clearing, the loop over the
// vouchers, the header row and the QR row.
#include "aux_mv_cpte.h"
#include "generador.h"

#include "data_access/error_log.h"
#include "data_access/file_helpers.h"
#include "data_access/lookups.h"
#include "data_access/settings_record.h"
#include "data_access/settings_store.h"
#include "data_access/sql_literals.h"
#include "platform/ado/error_map.h"
#include "platform/runtime/importe_en_letras.h"
#include "platform/runtime/numero_fijo.h"
#include "platform/runtime/clock.h"
#include "platform/quortex2/image_loader.h"
#include "platform/quortex2/quortex2.h"
#include "platform/qr/qr.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/operator.h"
#include "platform/runtime/vb.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <cmath>

namespace voucher_print_table::detail {

namespace {

const QString kRutina = QStringLiteral("GeneraAuxiliarComprobantes");

// Short name for the runtime's trim, so that this file's many calls read as one word.
QString Trim(const QString& s) { return runtime::Trim(s); }

// Strips dashes, blanks and slashes wherever they stand, so "12-345/6 7" becomes "1234567". FilaQr
// uses it on the two tax and document numbers, which go into the QR data without punctuation.
QString SinSeparadores(QString s) {
    s.remove(QLatin1Char('-'));
    s.remove(QLatin1Char(' '));
    s.remove(QLatin1Char('/'));
    return s;
}

}  // namespace

// Only trailing blanks are dropped, so "si  " counts as on while " SI" counts as off. A caller
// that wants leading blanks forgiven as well trims the value first, as the logo settings do. An
// empty value is off.
bool SwitchActivo(const QString& valor) {
    QString v = valor;
    while (!v.isEmpty() && v.back().isSpace()) v.chop(1);
    return v.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

// Trims before comparing, so a padded type such as "  RM" matches "RM"; both the caller's raw type
// and tc_ can be passed.
bool EsTipo(const QString& tc, std::initializer_list<const char*> codigos) {
    const QString t = Trim(tc);
    for (const char* c : codigos)
        if (t.compare(QLatin1String(c), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The step runner hands each error it catches to Falla, which records it and answers how to go on.
// The lambda holds this object's address, so the runner belongs to this very instance and must not
// outlive it.
Generador::Generador(DB_Dll& db, Argumentos args)
    : db_(db), args_(std::move(args)),
      pasos_([this](const runtime::Error& e) { return Falla(e, false); }) {}

// The key that keeps one user's print rows apart from another's: workstation name and second
// identity joined by a bar. Inserts, deletes and WhereFilas must all use this same text, or a
// build would not find its own rows.
QString Generador::Usuario() {
    return quortex2::WorkstationName() + QLatin1Char('|') + quortex2::SecondIdentity();
}

// A blank value becomes 0, so the SQL text always has a number after the comparison or in the
// value list.
QString Generador::Numero(const QString& s) const {
    return data_access::LiteralNumero(Trim(s).isEmpty() ? QStringLiteral("0") : Trim(s),
                                      data_access::LecturaNumero::Val);
}

// Turns a false result into an exception, because the step runner reacts only to those. The first
// error of the connection is passed on with its native number and SQL state; when the connection
// lists none, a plain E_FAIL is thrown, which inside FilaQr ends the whole QR step.
void Generador::Ejecuta(const QString& sql) {
    QString s = sql;
    if (db_.EjecutaConsultaSQL(s)) return;
    const ado::Errors& errs = db_.gCnn->errors();
    if (errs.Count() > 0) {
        const ado::ErrorItem& e = errs.Item(0);
        throw runtime::Error(e.Number, e.Description, e.Source, e.NativeError, e.SQLState);
    }
    throw runtime::Error(runtime::err::E_FAIL, QStringLiteral("No se pudo ejecutar la sentencia"));
}

// Read-only by default; with actualizable it asks for a keyset cursor with optimistic locking,
// which AddNew and Update need. It throws rather than return null, so callers use the result
// unchecked. The error is E_FAIL, hence a failed open also ends the QR step.
std::shared_ptr<ado::Recordset> Generador::Abre(const QString& sql, bool actualizable) {
    QString s = sql;
    std::shared_ptr<ado::Recordset> rs;
    const bool ok = actualizable
                        ? db_.AbrirRecordset(s, rs, nullptr, ado::adOpenKeyset, ado::adLockOptimistic)
                        : db_.AbrirRecordset(s, rs);
    if (!ok || !rs) throw runtime::Error(runtime::err::E_FAIL, QStringLiteral("No se pudo abrir la consulta"));
    return rs;
}

// Starts a new row: drops any pairs left by a row that failed halfway, then sets the columns that
// tie the row to user and voucher. The caller adds its own columns with Par and finishes with
// InsertPares.
void Generador::ParesIdentidad(const QString& tipo) {
    pares_.clear();
    Par(QStringLiteral("Usuario"), Texto(Usuario()));
    Par(QStringLiteral("TC"), Texto(tc_));
    Par(QStringLiteral("IdComprobante"), Texto(idComprobante_));
    Par(QStringLiteral("IdComplemento"), Numero(idComplemento_));
    Par(QStringLiteral("Tipo"), Texto(tipo));
}

// Empties the pair list once the statement is built, so a second call without ParesIdentidad would
// have no columns to insert.
QString Generador::InsertPares() {
    QString sql = QStringLiteral("INSERT INTO AUX_MV_CPTE ");
    ArmaListaValores(sql, pares_, true);
    pares_.clear();
    return sql;
}

// Selects the rows of this user for the current voucher, with the same four values ParesIdentidad
// writes.
QString Generador::WhereFilas() const {
    return QStringLiteral(" WHERE USUARIO = ") + Texto(Trim(Usuario())) + QStringLiteral(" AND TC = ") +
           Texto(quortex2::PadCode(tc_, 4)) + QStringLiteral(" AND IDCOMPROBANTE = ") +
           Texto(idComprobante_) + QStringLiteral(" AND IDCOMPLEMENTO = ") + Numero(idComplemento_);
}

// Counts and logs the failure and keeps the first one for the caller. The answer is abort when the
// operator gave up waiting, or when an E_FAIL comes from the QR step; any other failure is ignored
// and the next step runs. The same answer is written in the log line.
int Generador::Falla(const runtime::Error& e, bool terminaPasoQr) {
    if (fallos_++ == 0) primerFallo_ = e;
    // A database the operator gave up waiting for ends the build: nothing
    // more is tried, and the table is not whole.
    const int respuesta = ado::IsWaitGivenUp(e) || (terminaPasoQr && e.Number == runtime::err::E_FAIL)
                              ? runtime::vbAbort
                              : runtime::vbIgnore;
    data_access::AgregaLineaLog(
        db_.RutaLogErrores(), data_access::LineaLogErrores(runtime::Now(), kRutina, data_access::MensajeError(e),
                                          respuesta));
    return respuesta;
}

// Builds the WHERE clause from the first selection given, in this order: voucher numbers, IDs,
// from-to range. A range compares whole numbers as text, which works because the parts have fixed
// widths: "0001", "00000045" and "A" give "000100000045A".
QString Generador::ArmaSeleccion() {
    const QString desde = Trim(args_.sucursalDesde + args_.numeroDesde + args_.letraDesde);
    const QString hasta = Trim(args_.sucursalHasta + args_.numeroHasta + args_.letraHasta);
    if (!args_.listaComprobantes.isEmpty()) {
        QStringList lista;
        for (QString c : args_.listaComprobantes.split(QLatin1Char(','))) {
            c = Trim(c);
            // Takes off the outer quotes and undoubles the inner ones, since Texto quotes the
            // value again; '000100000045A' with or without quotes gives the same literal. The size
            // test keeps a lone quote from being read as a pair.
            if (c.size() >= 2 && c.startsWith(QLatin1Char('\'')) && c.endsWith(QLatin1Char('\'')))
                c = c.mid(1, c.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
            lista << Texto(c);
        }
        return QStringLiteral(" WHERE TC = ") + Texto(tc_) + QStringLiteral(" AND IdComprobante IN ( ") +
               lista.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    if (!Trim(args_.listaIds).isEmpty()) {
        static const QRegularExpression entero(QStringLiteral("^[0-9]+$"));
        QStringList ids;
        for (const QString& i : args_.listaIds.split(QLatin1Char(','))) {
            const QString t = Trim(i);
            // IDs go into the SQL unquoted, so only digits are accepted. "12, 15" passes, while
            // "12,,15" throws because of its empty part, and then no voucher is selected at all.
            if (!entero.match(t).hasMatch())
                throw runtime::Error(13, QStringLiteral("Lista de comprobantes no válida: ") + args_.listaIds);
            ids << t;
        }
        if (todo_) return QStringLiteral(" WHERE ID IN(") + ids.join(QLatin1Char(',')) + QLatin1Char(')');
        return QStringLiteral(" WHERE TC = ") + Texto(tc_) + QStringLiteral(" AND ID IN(") +
               ids.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    // Without a "to" voucher the upper limit equals the lower one, which selects a single voucher.
    // With both ends blank no upper limit is added.
    QString tope;
    if (!(desde.isEmpty() && hasta.isEmpty())) {
        if (hasta.isEmpty())
            tope = QStringLiteral(" AND IDCOMPROBANTE <= ") + Texto(desde) +
                   QStringLiteral(" AND IDCOMPLEMENTO <= ") + Numero(args_.complementoDesde);
        else
            tope = QStringLiteral(" AND IDCOMPROBANTE <= ") + Texto(hasta) +
                   QStringLiteral(" AND IDCOMPLEMENTO <= ") + Numero(args_.complementoHasta);
    }
    return QStringLiteral(" WHERE TC = ") + Texto(tc_) + QStringLiteral(" AND IDCOMPROBANTE >= ") +
           Texto(desde) + QStringLiteral(" AND IDCOMPLEMENTO >= ") + Numero(args_.complementoDesde) + tope;
}

// Runs the build and returns the failure count. Each setting is read in its own step, so one that
// cannot be read leaves its member at the starting value and the build goes on.
int Generador::Ejecuta() {
    // Settings read once.
    pasos_([&] { noMostrarImportesOT_ = SwitchActivo(Cfg(QStringLiteral("NoMostrarImportesEnOT"))); });
    // The type picks which setting turns the logo on; a second setting places it left ("IZ") or
    // centred ("CE"). When the logo is off, logo_ is not touched.
    pasos_([&] {
        const char* clave = EsTipo(args_.tc, {"FC", "NC", "ND", "FCE"}) ? "PrintLogo_FC_NC_ND"
                            : EsTipo(args_.tc, {"FP", "NCFP"})         ? "PrintLogo_Proforma"
                                                                       : "PrintLogo_Otros";
        if (SwitchActivo(Trim(Cfg(QString::fromLatin1(clave)))))
            logo_ = SwitchActivo(Trim(Cfg(QStringLiteral("FORMULARIOS_LOGO_IZQUIERDA")))) ? QStringLiteral("IZ")
                                                                                          : QStringLiteral("CE");
    });
    todo_ = Trim(args_.tc).compare(QLatin1String("Todo"), Qt::CaseInsensitive) == 0 &&
            args_.listaComprobantes.isEmpty() && !Trim(args_.listaIds).isEmpty();
    tc_ = quortex2::PadCode(args_.tc, 4);

    std::shared_ptr<ado::Recordset> cpte;
    pasos_([&] { cpte = Abre(QStringLiteral("SELECT * FROM V_MV_CPTE ") + ArmaSeleccion() +
                             QStringLiteral(" ORDER BY ID, IDCOMPROBANTE, IDCOMPLEMENTO")); });
    // Runs even when the selection above failed, so that the user's rows from an earlier build do
    // not stay behind and pass for this one. It clears all of the user's rows, whatever the
    // voucher.
    if (!args_.agregar)
        pasos_([&] { Ejecuta(QStringLiteral("DELETE FROM Aux_MV_Cpte WHERE USUARIO = ") + Texto(Trim(Usuario()))); });
    if (!cpte || cpte->State() != ado::adStateOpen) return fallos_;
    while (!cpte->Eof()) {
        Comprobante(*cpte);
        cpte->MoveNext();
    }
    return fallos_;
}

// Loads the voucher's values into members, then calls the row builders, which read them from
// there. Type and number come first because whereCpte_ and the CAE lookup are built from them. The
// reset matters because a failed step leaves its value alone: without it, the previous voucher's
// data would end up in this one's rows.
void Generador::Comprobante(ado::Recordset& cpte) {
    // Values of the voucher, reset for each one.
    idComprobante_ = sucursal_ = numero_ = letra_ = QString();
    idComplemento_ = QStringLiteral("0");
    cae_.clear();
    fce_ = false;
    moneda_ = QStringLiteral("1");
    importeEnLetras_.clear();
    if (todo_) pasos_([&] { tc_ = quortex2::PadCode(quortex2::FieldText(cpte, "TC"), 4); });
    pasos_([&] {
        // Splits by position: "000100000045A" gives "0001", "00000045" and "A". Joining the parts
        // again cuts anything past the 13th character.
        idComprobante_ = Trim(quortex2::FieldText(cpte, "IDCOMPROBANTE"));
        sucursal_ = idComprobante_.mid(0, 4);
        numero_ = idComprobante_.mid(4, 8);
        letra_ = idComprobante_.mid(12, 1);
        idComprobante_ = sucursal_ + numero_ + letra_;
        const QString c = Trim(quortex2::FieldText(cpte, "IDCOMPLEMENTO"));
        idComplemento_ = c.isEmpty() ? QStringLiteral("0") : c;
    });
    whereCpte_ = QStringLiteral(" WHERE TC = ") + Texto(tc_) + QStringLiteral(" AND IDCOMPROBANTE = ") +
                 Texto(idComprobante_) + QStringLiteral(" AND IDCOMPLEMENTO = ") + Numero(idComplemento_);
    pasos_([&] {
        // Looks up the CAE by type and number. FilaQr later puts it in the QR data as the
        // authorization code.
        cae_ = DatosTabla(db_, QStringLiteral("V_MV_CPTE_ELECTRONICOS"), idComprobante_, QStringLiteral("CAE"),
                          QStringLiteral("IDCOMPROBANTE"), 8,
                          QStringLiteral(" TC=") + Texto(tc_) + QStringLiteral(" AND IDCOMPROBANTE=") +
                              Texto(idComprobante_),
                          true, false)
                   .toString();
    });
    // Whether the voucher's AFIP code is in this list; CodigoTipoComprobante takes the flag along
    // with type and letter to choose the code for the QR.
    pasos_([&] {
        static const QList<int> fce = {201, 202, 203, 206, 207, 208, 211, 212, 213};
        fce_ = fce.contains(int(quortex2::TextToNumber(quortex2::FieldText(cpte, "CodCpteAfip"))));
    });
    pasos_([&] {
        const QString m = Trim(quortex2::FieldText(cpte, "Moneda"));
        moneda_ = m.isEmpty() ? QStringLiteral("1") : m;
    });
    pasos_([&] {
        // The words of the amount as printed: rounded to cents.
        const QVariant importe = cpte.Fields(QStringLiteral("Importe")).Value();
        const QString texto =
            importe.isNull() ? QString() : quortex2::NullToText(std::round(importe.toDouble() * 100) / 100);
        const QString m = quortex2::FieldText(cpte, "Moneda");
        // Codes above 1 take the currency's name from ta_monedas, where the key is padded to four
        // characters; 1 or a blank code means pesos.
        if (quortex2::TextToCurrency(m).toDouble() > 1) {
            const QString moneda = DatosTabla(db_, QStringLiteral("ta_monedas"), quortex2::PadCode(m, 4),
                                              QStringLiteral("Descripcion"), QStringLiteral("Codigo"), 8,
                                              QString(), true, false)
                                       .toString();
            importeEnLetras_ = ImporteEnLetras(texto, 0, moneda, QStringLiteral("Centavos"));
        } else {
            importeEnLetras_ = ImporteEnLetras(texto, 0, QStringLiteral("Pesos"), QStringLiteral("Centavos"));
        }
    });
    // Only the header row is held back here for a single task; the calls below are made in either
    // case.
    if (args_.idTarea.isEmpty()) FilaEncabezado();
    FilaQr(cpte);
    Tareas();
    Insumos(cpte);
    // Stays false if the setting cannot be read, which leaves the pending rows out. The setting is
    // read only for an RM voucher.
    bool pendientes = false;
    pasos_([&] { pendientes = EsTipo(tc_, {"RM"}) && SwitchActivo(Cfg(QStringLiteral("RETAIL"))); });
    if (pendientes) Pendientes(cpte);
    OtrosConceptos();
    PieDePagina();
    ImporteEnLetrasFilas();
    EncabezadoFilas();
}

// Writes one row from the first "EN" observation by ID, or "." when the voucher has none, so the
// header row exists either way.
void Generador::FilaEncabezado() {
    pasos_([&] {
        auto rs = Abre(QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + whereCpte_ +
                       QStringLiteral(" AND Tipo_Obs = 'EN' ORDER BY ID"));
        const QString texto = rs->Eof() ? QStringLiteral(".") : quortex2::FieldText(*rs, "Observacion");
        db_.CierraRecordset(rs);
        ParesIdentidad(QString());
        Par(QStringLiteral("Encabezado"), Texto(texto));
        Ejecuta(InsertPares());
    });
}

// Rebuilds the voucher's row in AUX_MV_CPTEQR. The order counts: the image file is created, filled
// from v, loaded into the row and only then deleted. The recordset and the file name live outside
// the steps, so the clean-up at the end runs even when a step aborts the rest.
void Generador::FilaQr(ado::Recordset& cpte) {
    // An unspecified failure ends this step; any other loses its operation.
    runtime::Steps qr([this](const runtime::Error& e) { return Falla(e, true); });
    std::unique_ptr<qr::QrComponent> componente;
    QString archivo, afip, logo;
    qr::ValoresQr v;
    qr([&] {
        componente = qr::CreateQrComponent();
        archivo = componente->crearArchivo();
    });
    qr([&] {
        QString codigo = Trim(moneda_);
        if (codigo.isEmpty() || codigo == QLatin1String("0")) codigo = QStringLiteral("1");
        v.moneda = QStringLiteral("PES");
        v.ctz = 1;
        // For a currency other than 1 the rate is the latest one entered on the voucher's date,
        // from the column named after the code: code "2" reads MONEDA2. The range runs from
        // midnight up to, but not including, the next midnight, so an entry at 23:59 counts. With
        // no valid date, no row or no such column, the rate stays 1.
        if (codigo != QLatin1String("1")) {
            v.moneda = QStringLiteral("DOL");
            static const QRegularExpression nombre(QStringLiteral("^[A-Za-z0-9_]+$"));
            const QDate dia = cpte.Fields(QStringLiteral("Fecha")).Value().toDate();
            if (nombre.match(codigo).hasMatch() && dia.isValid()) {
                auto rs = Abre(QStringLiteral("SELECT TOP 1 * FROM TA_COTIZACION WITH(NOLOCK) WHERE FECHA_HORA >= ") +
                               db_.LiteralFecha(dia.startOfDay()) + QStringLiteral(" AND FECHA_HORA < ") +
                               db_.LiteralFecha(dia.addDays(1).startOfDay()) + QStringLiteral(" ORDER BY ID DESC"));
                const QString columna = QStringLiteral("MONEDA") + codigo;
                if (!rs->Eof() && rs->HasField(columna))
                    v.ctz = FormatoNumeroFijo(quortex2::NullToText(rs->Fields(columna).Value()), 13, 6);
                db_.CierraRecordset(rs);
            }
        }
    });
    qr([&] {
        v.ver = 1;
        v.fecha = cpte.Fields(QStringLiteral("Fecha")).Value().toDate().toString(QStringLiteral("yyyy-MM-dd"));
        v.cuit = SinSeparadores(Cfg(QStringLiteral("CUIT")));
        // The conversion to a whole number drops the leading zeros: "0001" becomes 1, and
        // "00000045" below becomes 45.
        v.ptoVta = sucursal_.toInt();
        v.tipoCmp = CodigoTipoComprobante(tc_, letra_, fce_);
        v.nroCmp = numero_.toInt();
        v.importe = FormatoNumeroFijo(quortex2::FieldText(cpte, "Importe"), 13, 2);
        v.tipoDocRec = CodigoTipoDocumento(quortex2::FieldText(cpte, "documentotipo"));
        v.nroDocRec = SinSeparadores(quortex2::FieldText(cpte, "documentonumero"));
        v.tipoCodAut = QStringLiteral("E");
        v.codAut = cae_;
    });
    qr([&] { componente->GenerarImagen(v); });
    qr([&] {
        afip = quortex2::AddBackslash(runtime::ProgramFolder()) + QStringLiteral("AFIP.PNG");
        QString carpeta = Trim(Cfg(QStringLiteral("RutaImagenes")));
        carpeta.replace(QLatin1Char('\\'), QLatin1Char('/'));
        logo = carpeta.isEmpty() ? QString() : RutaCompleta(quortex2::AddBackslash(carpeta) + QStringLiteral("logo.jpg"));
        // A logo file that cannot be opened is treated as no logo: the row then says "NO" and the
        // picture is not loaded.
        if (!logo.isEmpty() && !PuedeAbrirArchivo(logo)) logo.clear();
    });
    // Removes the earlier QR row of this voucher before the new one is added, so a repeated build
    // does not leave two. The filter is type and number, without the user.
    qr([&] {
        Ejecuta(QStringLiteral("DELETE FROM AUX_MV_CPTEQR WHERE TC = ") + Texto(tc_) +
                QStringLiteral(" AND IDCOMPROBANTE = ") + Texto(idComprobante_));
    });
    std::shared_ptr<ado::Recordset> rs;
    qr([&] {
        // TOP 0 reads no rows; the recordset is opened only to have the table's columns for
        // AddNew.
        rs = Abre(QStringLiteral("SELECT TOP 0 * FROM AUX_MV_CPTEQR"), true);
        rs->AddNew();
        rs->Fields(QStringLiteral("Usuario")).SetValue(ArmaClavePuesto());
        rs->Fields(QStringLiteral("TC")).SetValue(tc_);
        rs->Fields(QStringLiteral("IdComprobante")).SetValue(idComprobante_);
        rs->Fields(QStringLiteral("muestra_logo")).SetValue(logo.isEmpty() ? QStringLiteral("NO") : logo_);
    });
    // Each picture has its own step, so one that fails to load can be left empty while the row is
    // still saved, unless the failure is an E_FAIL.
    qr([&] { quortex2::LoadQrImageIntoField(rs->Fields(QStringLiteral("QR_AFIP")), archivo); });
    qr([&] { quortex2::LoadPictureIntoField(rs->Fields(QStringLiteral("IMG_AFIP")), afip); });
    qr([&] {
        if (!logo.isEmpty() && logo_ != QLatin1String("NO"))
            quortex2::LoadPictureIntoField(rs->Fields(QStringLiteral("LOGO_EMPRESA")), logo);
    });
    qr([&] { rs->Update(); });
    if (rs) {
        // If Update failed or was never reached, the new row is still pending, and ADO does not
        // allow closing a recordset in the middle of an edit.
        if (rs->EditMode() != ado::adEditNone) rs->CancelUpdate();
        db_.CierraRecordset(rs);
    }
    if (!archivo.isEmpty()) QFile::remove(archivo);
}

}  // namespace voucher_print_table::detail

using voucher_print_table::detail::Argumentos;
using voucher_print_table::detail::Generador;

int GeneraAuxiliarComprobantes(QString& TC, const QString& SucursalDesde, const QString& NumeroDesde,
                               const QString& LetraDesde, const QString& ComplementoDesde,
                               int AltoTitulo, const QString& SucursalHasta,
                               const QString& NumeroHasta, const QString& LetraHasta,
                               const QString& ComplementoHasta, const QString& ListaIds,
                               const QString& ListaComprobantes, const QString& IdTarea,
                               bool Agregar, runtime::Error* PrimerFallo) {
    // The values are matched to the fields of Argumentos by position. Most are strings, so two
    // swapped ones would still compile.
    Argumentos a{TC,          SucursalDesde, NumeroDesde, LetraDesde, ComplementoDesde,
                 AltoTitulo,  SucursalHasta, NumeroHasta, LetraHasta, ComplementoHasta,
                 ListaIds,    ListaComprobantes, IdTarea, Agregar};
    // A caller that passes no PrimerFallo has no other way to learn of a refused row, so the
    // builder shows the box itself.
    a.avisaFilaRechazada = PrimerFallo == nullptr;
    Generador g(DBPrincipal(), std::move(a));
    const int fallos = g.Ejecuta();
    TC = g.TC();
    // Written on success too, so an error left in the caller's variable from an earlier build is
    // not taken for a new one.
    if (PrimerFallo) *PrimerFallo = fallos > 0 ? g.PrimerFallo() : runtime::Error();
    return fallos;
}

// Passes everything on unchanged, so TC is written back and failures are counted just as in the
// other function.
int ArmarAuxMvCpte(QString& TC, const QString& SucursalDesde, const QString& NumeroDesde,
                   const QString& LetraDesde, const QString& ComplementoDesde, int AltoTitulo,
                   const QString& SucursalHasta, const QString& NumeroHasta,
                   const QString& LetraHasta, const QString& ComplementoHasta,
                   const QString& ListaIds, const QString& ListaComprobantes,
                   const QString& IdTarea, bool Agregar, runtime::Error* PrimerFallo) {
    return GeneraAuxiliarComprobantes(TC, SucursalDesde, NumeroDesde, LetraDesde, ComplementoDesde,
                                      AltoTitulo, SucursalHasta, NumeroHasta, LetraHasta,
                                      ComplementoHasta, ListaIds, ListaComprobantes, IdTarea, Agregar,
                                      PrimerFallo);
}
