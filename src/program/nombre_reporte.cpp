#include "nombre_reporte.h"

#include "buscar_archivo.h"
#include "data_access/db_dll.h"
#include "data_access/lookups.h"
#include "data_access/reporta_error.h"
#include "data_access/settings_store.h"
#include "platform/ado/error_map.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/error.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/operator.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/steps.h"
#include "platform/runtime/text_files.h"
#include "platform/runtime/vb.h"

#include <QFileInfo>
#include <QHash>
#include <memory>
#include <optional>

using runtime::Trim;

namespace {

QString CarpetaPrograma() { return quortex2::AddBackslash(runtime::ProgramFolder()); }

bool Igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// SISTEMA of the voucher type, "" when there is none.
QString SistemaDelTipo(const QString& codigo) {
    return DatosTabla(DBPrincipal(), QStringLiteral("V_TA_CPTE"), codigo, QStringLiteral("SISTEMA"),
                      QStringLiteral("Codigo"), 8, QString(), true, false)
        .toString();
}

// The voucher-type form of a key "XX-?", "XXX-?" or "XXXX-?" ("" when that
// form does not exist); nullopt when the key has none of those shapes.
std::optional<QString> FormaDelTipo(const QString& nombre) {
    for (int largo : {4, 5, 6}) {
        if (nombre.size() == largo && nombre.at(largo - 2) == QLatin1Char('-')) {
            return shortage_report::BuscaArchivo(CarpetaPrograma() + nombre.left(largo - 2) +
                                                 QStringLiteral(".RPT"));
        }
    }
    return std::nullopt;
}

// The four copies the same file.
void Copias(QStringList* Archivos, const QString& archivo) {
    if (Archivos)
        for (int k = 0; k < 4; ++k) (*Archivos)[k] = archivo;
}

// The first row of the query, the named fields as text; nullopt when there
// is no row. An open that failed (already told by AbrirRecordset) throws
// the closed-recordset error, so that the caller's step fails and is
// reported too, and Retry opens again.
std::optional<QStringList> PrimeraFila(DB_Dll& db, QString sql, const QStringList& campos) {
    auto rs = std::make_shared<ado::Recordset>();
    if (!db.AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdUnspecified, true))
        throw ado::ObjectClosedError(QString::fromLatin1(ado::kSourceRecordset));
    std::optional<QStringList> fila;
    if (!rs->Eof()) {
        fila.emplace();
        for (const QString& campo : campos) fila->append(quortex2::FieldText(*rs, campo));
    }
    runtime::Steps{runtime::OnError::SkipSilently}([&] { db.CierraRecordset(rs); });
    return fila;
}

// The voucher type of a key ("FC-A" -> "  FC"), "" when the key has no "-".
QString TipoDeClave(const QString& clave) {
    const qsizetype guion = clave.indexOf(QLatin1Char('-'));
    return guion < 0 ? QString() : quortex2::PadCode(Trim(clave.left(guion)), 4);
}

// The date of the voucher when it is electronic (its row of
// V_MV_CPTE_ELECTRONICOS, the date as text); nullopt when it is not.
std::optional<QString> FechaElectronico(DB_Dll& db, runtime::Steps& steps, const QString& tc,
                                        const QString& IdComprobante) {
    std::optional<QString> fecha;
    steps([&] {
        const auto fila = PrimeraFila(db,
                                      QStringLiteral("select * from V_MV_CPTE_ELECTRONICOS WHERE TC=") +
                                          db.LiteralTexto(tc) + QStringLiteral(" AND IDCOMPROBANTE=") +
                                          db.LiteralTexto(Trim(IdComprobante)),
                                      {QStringLiteral("fecha_CPTE")});
        if (fila) fecha = fila->first();
    });
    return fecha;
}

// The files of a row of TA_REPORTES, each through VerificaArchivoReporte:
// the first column is the result, the four columns the copies. With
// `repiteVacia` an empty column repeats the copy before it; otherwise it
// takes the key's default form. Without a row, every file is the default.
QString ArchivosDeFila(const QStringList& columnas, bool repiteVacia, const QString& dado, QStringList* Archivos,
                       bool avisa) {
    // Each distinct file is looked up once: one missing form is one notice,
    // not one per copy.
    QHash<QString, QString> vistos;
    const auto verifica = [&](const QString& archivo) {
        if (const auto v = vistos.constFind(archivo); v != vistos.cend()) return *v;
        QString a = archivo;
        return *vistos.insert(archivo, VerificaArchivoReporte(a, dado, avisa));
    };
    QStringList rutas;
    for (int k = 0; k < 4; ++k) rutas << runtime::LocalPath(columnas.value(k));
    const QString resultado = verifica(rutas[0]);
    if (Archivos)
        for (int k = 0; k < 4; ++k)
            (*Archivos)[k] = repiteVacia && k > 0 && rutas[k].isEmpty() ? (*Archivos)[k - 1] : verifica(rutas[k]);
    return resultado;
}

// The files of the first row of TA_REPORTES the query finds (see
// ArchivosDeFila); nullopt when it finds none.
std::optional<QString> FormaDeFila(DB_Dll& db, runtime::Steps& steps, const QString& sql, bool repiteVacia,
                                   const QString& dado, QStringList* Archivos, bool avisa) {
    static const QStringList kColumnas = {QStringLiteral("Archivo"), QStringLiteral("Archivo2"),
                                          QStringLiteral("Archivo3"), QStringLiteral("Archivo4")};
    std::optional<QString> resultado;
    steps([&] {
        if (const auto columnas = PrimeraFila(db, sql, kColumnas))
            resultado = ArchivosDeFila(*columnas, repiteVacia, dado, Archivos, avisa);
    });
    return resultado;
}

// The form of TA_REPORTES: the row of `clave` (the workstation's or the
// given key), else the key's own row, else for "LiqOpg" the payment-order
// row, else the key's default form.
QString FormaDeTabla(DB_Dll& db, runtime::Steps& steps, const QString& clave, const QString& dado,
                     QStringList* Archivos, bool avisa) {
    const QString porNombre = QStringLiteral("SELECT * FROM TA_REPORTES  with(nolock)  WHERE NOMBRE = ");
    if (auto r = FormaDeFila(db, steps, porNombre + db.LiteralTexto(Trim(clave)), false, dado, Archivos, avisa))
        return *r;
    if (auto r = FormaDeFila(db, steps, porNombre + db.LiteralTexto(Trim(dado)), true, dado, Archivos, avisa))
        return *r;
    // Payment-order settlements share the payment-order form.
    if (Igual(dado, QStringLiteral("LiqOpg"))) {
        const QString pagos =
            QStringLiteral("SELECT * FROM TA_REPORTES  with(nolock)  WHERE NOMBRE = 'OPG-X' OR NOMBRE = 'PG-X' ");
        if (auto r = FormaDeFila(db, steps, pagos, false, dado, Archivos, avisa)) return *r;
    }
    QString resultado;
    steps([&] { resultado = ArchivosDeFila({}, false, dado, Archivos, avisa); });
    return resultado;
}

// The delivery-note form "RM-R.rpt" of an "RM" voucher whose id ends in
// "R": the business unit's folder when the unit names one (the copies take
// it, the result stays; "" comes back), else the company's forms folder of
// RUTA_FORMULARIOS_EFACTURA (result and copies). "" when the voucher has no
// unit or the form is not there.
QString FormaDeRemito(DB_Dll& db, runtime::Steps& steps, const QString& tc, const QString& IdComprobante,
                      QStringList* Archivos) {
    if (!Igual(Trim(tc), QStringLiteral("RM")) || !IdComprobante.endsWith(QLatin1Char('R'), Qt::CaseInsensitive))
        return {};
    QString unidad, resultado;
    steps([&] {
        unidad = DatosTabla(db, QStringLiteral("V_MV_CPTE"), IdComprobante, QStringLiteral("UNEGOCIO"),
                            QStringLiteral("IDCOMPROBANTE"), 8,
                            QStringLiteral(" TC='RM' AND IDCOMPROBANTE=") + db.LiteralTexto(IdComprobante), true,
                            false)
                     .toString();
    });
    if (Trim(unidad).isEmpty()) return {};
    steps([&] {
        const auto fila = PrimeraFila(db,
                                      QStringLiteral("SELECT * FROM V_TA_UNIDADNEGOCIO WHERE CODIGO=") +
                                          db.LiteralTexto(quortex2::PadCode(unidad, 4)),
                                      {QStringLiteral("ruta_reporte")});
        const QString ruta = fila ? runtime::LocalPath(fila->first()) : QString();
        if (!Trim(ruta).isEmpty()) {
            if (!shortage_report::BuscaArchivo(quortex2::AddBackslash(Trim(ruta)) + QStringLiteral("RM-R.rpt")).isEmpty())
                Copias(Archivos, quortex2::AddBackslash(ruta) + QStringLiteral("RM-R.rpt"));
            return;
        }
        const QString carpeta = runtime::LocalPath(Cfg(QStringLiteral("RUTA_FORMULARIOS_EFACTURA")));
        const QString forma = quortex2::AddBackslash(carpeta) + QStringLiteral("RM-R.rpt");
        if (!Trim(carpeta).isEmpty() && !shortage_report::BuscaArchivo(forma).isEmpty()) {
            resultado = forma;
            Copias(Archivos, forma);
        }
    });
    return resultado;
}

// The folder of the electronic forms: the point of sale's (its business unit
// issues them and names a folder), else the company's RUTA_FORMULARIOS_EFACTURA.
QString CarpetaElectronica(DB_Dll& db, runtime::Steps& steps, const QString& IdComprobante) {
    QString carpeta;
    steps([&] {
        if (!Trim(IdComprobante).isEmpty()) {
            const auto fila = PrimeraFila(db,
                                          QStringLiteral("SELECT * FROM V_TA_UNIDADNEGOCIO WHERE LTRIM(PDV)=") +
                                              db.LiteralTexto(Trim(runtime::Left(IdComprobante, 4))),
                                          {QStringLiteral("usaefc"), QStringLiteral("ruta_reporte")});
            if (fila) {
                const QString usa = Trim(fila->at(0));
                const bool usaEfc =
                    usa == QLatin1String("1") || usa == QLatin1String("-1") || Igual(usa, QStringLiteral("True"));
                const QString ruta = Trim(runtime::LocalPath(fila->at(1)));
                if (usaEfc && !ruta.isEmpty()) {
                    carpeta = ruta;
                    return;
                }
            }
        }
        carpeta = Trim(runtime::LocalPath(Cfg(QStringLiteral("RUTA_FORMULARIOS_EFACTURA"))));
    });
    return carpeta;
}

// The electronic form e<key>.RPT of the electronic forms' folder, through
// VerificaArchivoReporte; e<key>_SINQR.RPT for vouchers dated before
// FechaInicioeFacQR (01/03/2021 when blank). "" when there is no folder.
QString FormaElectronica(DB_Dll& db, runtime::Steps& steps, const QString& dado, const QString& IdComprobante,
                         const QString& fechaCpte, bool avisa) {
    QString inicio, resultado;
    steps([&] {
        inicio = Trim(Cfg(QStringLiteral("FechaInicioeFacQR")));
        if (inicio.isEmpty()) inicio = QStringLiteral("01/03/2021");
    });
    const QString carpeta = CarpetaElectronica(db, steps, IdComprobante);
    if (carpeta.isEmpty()) return {};
    steps([&] {
        QString forma = quortex2::AddBackslash(carpeta) + u'e' + dado + QStringLiteral(".RPT");
        const QDate desde = runtime::ParseDate(inicio), fecha = runtime::ParseDate(Trim(fechaCpte));
        if (!desde.isValid() || !fecha.isValid())
            throw runtime::Error(runtime::err::TypeMismatch, QStringLiteral("No coinciden los tipos"));
        if (desde > fecha) forma = runtime::Replace(forma, QStringLiteral(".RPT"), QStringLiteral("_SINQR.RPT"), true);
        resultado = VerificaArchivoReporte(forma, dado, avisa);
    });
    return resultado;
}

}  // namespace

QString VerificaArchivoReporte(QString& Archivo, const QString& Nombre, bool AvisaFaltante) {
    const QString carpeta = CarpetaPrograma();
    const QString propio = carpeta + Nombre + QStringLiteral(".rpt");
    runtime::Steps steps(runtime::OnError::SkipSilently);
    Archivo = runtime::LocalPath(Archivo);
    if (Archivo.isEmpty()) {
        steps([&] { Archivo = propio; });
        steps([&] {
            const QString hallado = shortage_report::BuscaArchivo(Archivo);
            if (!hallado.isEmpty()) {
                Archivo = hallado;
                return;
            }
            if (const auto forma = FormaDelTipo(Nombre)) {
                Archivo = *forma;
            } else {
                Archivo.clear();
                if (Igual(SistemaDelTipo(Nombre), QStringLiteral("Compras")))
                    Archivo = carpeta + QStringLiteral("CpteCompras.RPT");
            }
        });
        steps([&] {
            if (!Archivo.isEmpty()) return;
            const qsizetype guion = Nombre.indexOf(QLatin1Char('-'));
            const QString tipo = guion < 0 ? Nombre : Nombre.left(guion);
            if (Igual(SistemaDelTipo(tipo), QStringLiteral("Compras")))
                Archivo = carpeta + QStringLiteral("CpteCompras.RPT");
        });
    }
    steps([&] {
        if (!Igual(runtime::Right(Trim(Archivo), 4), QStringLiteral(".RPT")))
            Archivo = carpeta + Archivo + QStringLiteral(".rpt");
    });
    steps([&] {
        const QString hallado = shortage_report::BuscaArchivo(Archivo);
        if (!hallado.isEmpty()) {
            Archivo = hallado;
            return;
        }
        const QString reemplazo = runtime::ResolveNoCase(QString(), propio);
        if (AvisaFaltante || QFileInfo::exists(reemplazo))
            runtime::MsgBox(QStringLiteral("No se encuentra el Archivo ") + Archivo + QStringLiteral(" (") + Nombre +
                                QStringLiteral(")") +
                                QStringLiteral(" por favor verifique la configuración de Reportes") +
                                QStringLiteral("\r\n") + QStringLiteral(" Se tomara en su lugar el formulario ") +
                                propio,
                            runtime::vbCritical + runtime::vbOKOnly, QStringLiteral("Aviso al Operador"));
        // The key's own form, found without regard to case but not checked again.
        Archivo = reemplazo;
    });
    return Archivo;
}

QString NombreReporte(QString& Nombre, const QString& Puesto, QStringList* Archivos,
                      const QString& IdComprobante, bool AvisaFaltante) {
    DB_Dll& db = DBPrincipal();
    const QString dado = Nombre;
    const QString tc = TipoDeClave(dado);
    if (Archivos)
        while (Archivos->size() < 4) Archivos->append(QString());
    runtime::Steps steps([](const runtime::Error& e) { return ReportaError(e, QStringLiteral("NombreReporte$")); });

    const std::optional<QString> fechaElectronico = FechaElectronico(db, steps, tc, IdComprobante);
    steps([&] {
        if (Trim(Puesto).isEmpty())
            Nombre = quortex2::WorkstationName() + u'|' + quortex2::SecondIdentity() + u'|' + dado;
    });
    QString resultado = FormaDeTabla(db, steps, Nombre, dado, Archivos, AvisaFaltante);
    if (const QString remito = FormaDeRemito(db, steps, tc, IdComprobante, Archivos); !remito.isEmpty())
        resultado = remito;
    if (fechaElectronico) {
        const QString electronica = FormaElectronica(db, steps, dado, IdComprobante, *fechaElectronico, AvisaFaltante);
        if (!electronica.isEmpty()) {
            resultado = electronica;
            Copias(Archivos, electronica);
        }
    }
    return resultado;
}
