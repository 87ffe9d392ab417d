#include "nombre_reporte.h"

#include "buscar_archivo.h"
#include "data_access/db_dll.h"
#include "data_access/lookups.h"
#include "data_access/reporta_error.h"
#include "data_access/settings_store.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/error.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/operator.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/steps.h"
#include "platform/runtime/text_files.h"
#include "platform/runtime/vb.h"

#include <array>
#include <memory>
#include <optional>

using runtime::Trim;

namespace {


QString CarpetaPrograma() { return quortex2::AddBackslash(runtime::ProgramFolder()); }

bool Igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A text value as an SQL literal: quoted, apostrophes doubled.
QString Literal(const DB_Dll& db, const QString& valor) {
    return db.LiteralTexto(valor);
}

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

}  // namespace

QString VerificaArchivoReporte(QString& Archivo, const QString& Nombre) {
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
        runtime::MsgBox(QStringLiteral("No se encuentra el Archivo ") + Archivo + QStringLiteral(" (") + Nombre +
                            QStringLiteral(")") +
                            QStringLiteral(" por favor verifique la configuración de Reportes") +
                            QStringLiteral("\r\n") + QStringLiteral(" Se tomara en su lugar el formulario ") +
                            propio,
                        runtime::vbCritical + runtime::vbOKOnly, QStringLiteral("Aviso al Operador"));
        // The key's own form, found without regard to case but not checked again.
        Archivo = runtime::ResolveNoCase(QString(), propio);
    });
    return Archivo;
}

QString NombreReporte(QString& Nombre, const QString& Puesto, QStringList* Archivos,
                      const QString& IdComprobante) {
    DB_Dll& db = DBPrincipal();
    const QString dado = Nombre;
    const auto V = [&dado](const QString& archivo) {
        QString a = archivo;
        return VerificaArchivoReporte(a, dado);
    };
    if (Archivos)
        while (Archivos->size() < 4) Archivos->append(QString());
    const auto copias = [&](const QString& valor) {
        if (Archivos)
            for (int k = 0; k < 4; ++k) (*Archivos)[k] = valor;
    };
    static const std::array<QString, 4> kColumnas = {QStringLiteral("Archivo"), QStringLiteral("Archivo2"),
                                                     QStringLiteral("Archivo3"), QStringLiteral("Archivo4")};

    QString resultado, tc, fechaCpte, sql, unidad;
    bool electronico = false, hallado = false;
    auto rs = std::make_shared<ado::Recordset>();
    const auto abre = [&](const QString& texto) {
        sql = texto;
        (void)db.AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdUnspecified,
                          true);
    };
    const auto columna = [&](int k) { return runtime::LocalPath(quortex2::FieldText(*rs, kColumnas[k])); };
    const QString porNombre = QStringLiteral("SELECT * FROM TA_REPORTES  with(nolock)  WHERE NOMBRE = ");

    runtime::Steps steps([](const runtime::Error& e) { return ReportaError(e, QStringLiteral("NombreReporte$")); });

    // The voucher type, and whether the voucher is electronic (and its date).
    steps([&] {
        const qsizetype guion = dado.indexOf(QLatin1Char('-'));
        tc = guion < 0 ? QString() : quortex2::PadCode(Trim(dado.left(guion)), 4);
    });
    steps([&] {
        abre(QStringLiteral("select * from V_MV_CPTE_ELECTRONICOS WHERE TC=") + Literal(db, tc) +
             QStringLiteral(" AND IDCOMPROBANTE=") + Literal(db, Trim(IdComprobante)));
    });
    steps([&] {
        if (!rs->Eof()) {
            electronico = true;
            fechaCpte = quortex2::FieldText(*rs, QStringLiteral("fecha_CPTE"));
        }
    });
    steps([&] { db.CierraRecordset(rs); });
    steps([&] {
        if (Trim(Puesto).isEmpty())
            Nombre = quortex2::WorkstationName() + u'|' + quortex2::SecondIdentity() + u'|' + dado;
    });

    // The workstation's row (or the key's, when a Puesto was given): every copy its own column.
    steps([&] { abre(porNombre + Literal(db, Trim(Nombre))); });
    steps([&] {
        if (rs->Eof()) return;
        hallado = true;
        resultado = V(columna(0));
        if (Archivos)
            for (int k = 0; k < 4; ++k) (*Archivos)[k] = V(columna(k));
    });
    // The key's row: an empty column repeats the copy before it.
    steps([&] {
        if (!hallado) abre(porNombre + Literal(db, Trim(dado)));
    });
    steps([&] {
        if (hallado || rs->Eof()) return;
        hallado = true;
        resultado = V(columna(0));
        if (!Archivos) return;
        (*Archivos)[0] = V(columna(0));
        for (int k = 1; k < 4; ++k) {
            const QString c = columna(k);
            (*Archivos)[k] = c.isEmpty() ? (*Archivos)[k - 1] : V(c);
        }
    });
    // Payment-order settlements share the payment-order form.
    const bool liqOpg = Igual(dado, QStringLiteral("LiqOpg"));
    steps([&] {
        if (!hallado && liqOpg)
            abre(QStringLiteral("SELECT * FROM TA_REPORTES  with(nolock)  WHERE NOMBRE = 'OPG-X' OR NOMBRE = 'PG-X' "));
    });
    steps([&] {
        if (hallado || !liqOpg || rs->Eof()) return;
        hallado = true;
        resultado = V(columna(0));
        if (Archivos)
            for (int k = 0; k < 4; ++k) (*Archivos)[k] = V(columna(k));
    });
    steps([&] {
        if (hallado) return;
        resultado = V(QString());
        if (Archivos)
            for (int k = 0; k < 4; ++k) (*Archivos)[k] = V(QString());
    });

    // The delivery-note form of the business unit (copies only) or of the
    // company's forms folder (result and copies).
    const bool remito = Igual(Trim(tc), QStringLiteral("RM")) && IdComprobante.endsWith(QLatin1Char('R'), Qt::CaseInsensitive);
    steps([&] {
        if (!remito) return;
        unidad = DatosTabla(db, QStringLiteral("V_MV_CPTE"), IdComprobante, QStringLiteral("UNEGOCIO"),
                            QStringLiteral("IDCOMPROBANTE"), 8,
                            QStringLiteral(" TC='RM' AND IDCOMPROBANTE=") + Literal(db, IdComprobante), true, false)
                     .toString();
    });
    const bool conUnidad = remito && !Trim(unidad).isEmpty();
    steps([&] {
        if (conUnidad)
            abre(QStringLiteral("SELECT * FROM V_TA_UNIDADNEGOCIO WHERE CODIGO=") +
                 Literal(db, quortex2::PadCode(unidad, 4)));
    });
    steps([&] {
        if (!conUnidad) return;
        QString ruta;
        if (!rs->Eof()) ruta = runtime::LocalPath(quortex2::FieldText(*rs, QStringLiteral("ruta_reporte")));
        if (!Trim(ruta).isEmpty()) {
            if (!shortage_report::BuscaArchivo(quortex2::AddBackslash(Trim(ruta)) + QStringLiteral("RM-R.rpt")).isEmpty())
                copias(quortex2::AddBackslash(ruta) + QStringLiteral("RM-R.rpt"));
            return;
        }
        const QString carpeta = runtime::LocalPath(Cfg(QStringLiteral("RUTA_FORMULARIOS_EFACTURA")));
        const QString forma = quortex2::AddBackslash(carpeta) + QStringLiteral("RM-R.rpt");
        if (!Trim(carpeta).isEmpty() && !shortage_report::BuscaArchivo(forma).isEmpty()) {
            resultado = forma;
            copias(forma);
        }
    });

    // The electronic form of the point of sale's folder or the company's.
    QString inicio, carpeta;
    steps([&] {
        if (!electronico) return;
        inicio = Trim(Cfg(QStringLiteral("FechaInicioeFacQR")));
        if (inicio.isEmpty()) inicio = QStringLiteral("01/03/2021");
    });
    steps([&] {
        if (electronico && !Trim(IdComprobante).isEmpty())
            abre(QStringLiteral("SELECT * FROM V_TA_UNIDADNEGOCIO WHERE LTRIM(PDV)=") +
                 Literal(db, Trim(runtime::Left(IdComprobante, 4))));
    });
    steps([&] {
        if (!electronico) return;
        if (!Trim(IdComprobante).isEmpty() && !rs->Eof()) {
            const QString usa = Trim(quortex2::FieldText(*rs, QStringLiteral("usaefc")));
            const bool usaEfc = usa == QLatin1String("1") || usa == QLatin1String("-1") || Igual(usa, QStringLiteral("True"));
            const QString ruta = Trim(runtime::LocalPath(quortex2::FieldText(*rs, QStringLiteral("ruta_reporte"))));
            if (usaEfc && !ruta.isEmpty()) {
                carpeta = ruta;
                return;
            }
        }
        carpeta = Trim(runtime::LocalPath(Cfg(QStringLiteral("RUTA_FORMULARIOS_EFACTURA"))));
    });
    steps([&] {
        if (!electronico || carpeta.isEmpty()) return;
        QString forma = quortex2::AddBackslash(carpeta) + u'e' + dado + QStringLiteral(".RPT");
        const QDate desde = runtime::ParseDate(inicio), fecha = runtime::ParseDate(Trim(fechaCpte));
        if (!desde.isValid() || !fecha.isValid())
            throw runtime::Error(runtime::err::TypeMismatch, QStringLiteral("No coinciden los tipos"));
        if (desde > fecha) forma = runtime::Replace(forma, QStringLiteral(".RPT"), QStringLiteral("_SINQR.RPT"), true);
        resultado = V(forma);
        copias(resultado);
    });

    runtime::Steps{runtime::OnError::SkipSilently}([&] { db.CierraRecordset(rs); });
    return resultado;
}
