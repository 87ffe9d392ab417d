/*
 * Brings a program from its parameter string to a working session. The string is found and parsed,
 * the main connection opened, and then the ODBC string, report engine, lookups and settings are
 * set up on that connection before the access-log row is written. Each stage is a step under
 * AnotaPaso, which logs a failure and moves on, so later steps must cope with values an earlier
 * one left empty. The statistics connection is the one part that may be postponed through Diferir;
 * it settles TimeOutSesion. Results are left in session globals such as UsuarioLogeado,
 * ClavePuesto and CadenaODBC.
 */
#include "inicia_sistema.h"

#include "platform/ado/error_map.h"

#include "control_acceso.h"
#include "parametros.h"

#include "data_access/db_dll.h"
#include "data_access/error_log.h"
#include "data_access/reporta_error.h"
#include "data_access/settings_record.h"
#include "data_access/settings_store.h"
#include "lookup/consultas_kvx.h"
#include "lookup/lib_cls_cons3.h"
#include "platform/ado/ado_types.h"
#include "platform/ado/connection_string.h"
#include "platform/ado/error_map.h"
#include "platform/quortex2/quortex2.h"
#include "platform/report/report_engine.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/operator.h"
#include "platform/runtime/steps.h"
#include "platform/runtime/text_files.h"
#include "platform/runtime/vb.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <cmath>

using runtime::Trim;

namespace {

// Empty until a source is set; LineaDeComandos tests for that and falls back to the real
// arguments.
std::function<QString()>& fuenteLinea() {
    static std::function<QString()> f;
    return f;
}

QString& ayuda() {
    static QString a;
    return a;
}

// A failing step of the start-up: one KVERR.LOG line in the temporary
// folder, as the central error report writes it, and the next step runs;
// unless the operator gave up waiting for the database, which ends the
// start-up (see IniciaSistema).
int AnotaPaso(const runtime::Error& e) {
    const int respuesta = ado::IsWaitGivenUp(e) ? runtime::vbCancel : runtime::vbIgnore;
    data_access::AnotaError(QStringLiteral("IniciaSistema"), data_access::MensajeError(e), respuesta);
    return respuesta;
}

// The text's leading number as a 16-bit integer, or 0 when it is no number
// or does not fit.
std::int16_t Entero16(const QString& texto) {
    // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4. The range is tested before the cast because converting a double that does not fit is
    // undefined; 40000 therefore gives 0.
    const double v = std::nearbyint(runtime::Val(texto));
    if (!std::isfinite(v) || v < -32768 || v > 32767) return 0;
    return static_cast<std::int16_t>(v);
}

}  // namespace

QString LineaDeComandos() {
    if (fuenteLinea()) return fuenteLinea()();
    return QCoreApplication::arguments().mid(1).join(u' ');
}

void SetLineaDeComandos(std::function<QString()> fuente) { fuenteLinea() = std::move(fuente); }

QString ArchivoAyuda() { return ayuda(); }

QString ArchivoIniPuesto() {
    return runtime::ResolveNoCase(runtime::ProgramFolder(), QStringLiteral("TV310HK.INI"));
}

void ConectaEstadisticas() {
    // Set before anything can fail, so a statistics database that does not open leaves a usable
    // time-out.
    TimeOutSesion = 360;
    DB_Dll& est = DBEstadisticas();
    DB_Dll& principal = DBPrincipal();
    runtime::Steps paso(runtime::OnError::SkipSilently);
    paso([&] {
        // A repeated call closes the connection it opened before and clears the flag, which
        // afterwards tells whether the new open worked.
        if (est.gOpenFlag) est.gCnn->Close();
        est.gOpenFlag = false;
    });
    paso([&] {
        est.gProveedor = DB_Dll::pSQLOLEDB();
        est.gServidor = principal.gServidor;
        est.gDBName = est.gUsuario = est.gUserPassWord = QStringLiteral("QX_RENDIMIENTOS");
        est.OpenServerADODB(false, ado::adUseClient, QString(), true, false);
    });
    if (est.gOpenFlag && est.gCnn->State() == ado::adStateOpen) {
        paso([&] {
            est.gCnn->SetDefaultDatabase(QStringLiteral("QX_RENDIMIENTOS"));
            QString aux;
            const QString valor = CfgKV(QStringLiteral("TimeOut"), aux);
            // "0" is stored as 0 and written back. "40000" also ends as 0 here, but its Val is not
            // 0, so the setting stays as it was.
            TimeOutSesion = Entero16(valor);
            if (runtime::Val(valor) == 0)
                GrabaCfgKV(QStringLiteral("TimeOut"), 0, QString(), false, QStringLiteral("BaseDeDatos"), true);
        });
    }
    // Kept outside the steps so that it also corrects a 0 or negative value when the step above
    // broke off after the assignment.
    if (TimeOutSesion <= 0) TimeOutSesion = 360;
}

QString CadenaConexionOracle(const QString& base, const QString& usuario, const QString& password) {
    return QStringLiteral("Provider=OraOLEDB.Oracle.1;") + ado::ConnectionClause(QStringLiteral("Data Source"), base) +
           ado::ConnectionClause(QStringLiteral("User Id"), usuario) +
           ado::ConnectionClause(QStringLiteral("Password"), password);
}

QString CadenaConexionODBC(const QString& dsn, const QString& usuario, const QString& password) {
    return QStringLiteral("DSN=") + ado::QuoteConnectionValue(dsn) + QStringLiteral("; UID=") +
           ado::QuoteConnectionValue(usuario) + QStringLiteral("; PWD=") + ado::QuoteConnectionValue(password);
}

void IniciaSistema(bool AllowIni, const QString& CadenaParametros, QString& ConnString,
                   int CursorLocation, const DiferirArranque& Diferir) {
    DB_Dll& db = DBPrincipal();
    runtime::Steps paso(AnotaPaso);
    // Work that may wait: handed to Diferir, or run here with its own steps.
    const auto aSuTiempo = [&Diferir](std::function<void()> trabajo) {
        if (Diferir) Diferir(std::move(trabajo));
        else trabajo();
    };
    QString carpeta, cadena, servidor, base, usuario, password;

    paso([&] { carpeta = quortex2::AddBackslash(runtime::ProgramFolder()); });
    paso([&] { ayuda() = carpeta + QStringLiteral("htmlhelp/quortexia.chm"); });
    paso([&] {
        ColorLetra = 0;
        ColorFondo = 0xFFFFFF;
    });
    // The caller's string comes first, then the command line; the INI is consulted only if both
    // leave nothing but blanks and AllowIni is set.
    paso([&] { cadena = CadenaParametros.isEmpty() ? LineaDeComandos() : CadenaParametros; });
    if (AllowIni && Trim(cadena).isEmpty()) {
        paso([&] {
            // Workstation "pc01" with second identity "caja2" reads section
            // "PC01|CAJA2BaseDeDatos"; only the two names are put in capitals.
            const QString seccion = quortex2::WorkstationName().toUpper() + u'|' +
                                    quortex2::SecondIdentity().toUpper() + QStringLiteral("BaseDeDatos");
            cadena = CadenaParametrosDesdeIni(ArchivoIniPuesto(), seccion);
        });
    }
    // Must come before the toolbar style is read, because ClavePuesto is the INI section used for
    // it.
    paso([&] { ClavePuesto = quortex2::CutToLength(Trim(ArmaClavePuesto()), 50); });
    paso([&] {
        FlatToolbars =
            runtime::Val(quortex2::ReadIni(ArchivoIniPuesto(), ClavePuesto, QStringLiteral("FlatToolbars"),
                                           QStringLiteral("1")));
    });

    if (!db.gOpenFlag) {
        paso([&] {
            ParametroAdicional = LeeParametro(cadena, QStringLiteral("@ParametroAdicional"));
            ParametroMenu = LeeParametro(cadena, QStringLiteral("@Menu"));
            servidor = LeeParametro(cadena, QStringLiteral("@Server"));
            base = LeeParametro(cadena, QStringLiteral("@DbName"));
            usuario = LeeParametro(cadena, QStringLiteral("@Usuario"));
            password = LeeParametro(cadena, QStringLiteral("@Password"));
            UsuarioLogeado = LeeParametro(cadena, QStringLiteral("@UsuarioLogeado"));
            CajaPuesto = LeeParametro(cadena, QStringLiteral("@Caja"), QStringLiteral("1"));
        });
        // "#" first marks an Oracle server: the data source is the database.
        paso([&] {
            // The mark is removed even when the caller brought a connection string, so the plain
            // name reaches gServidor below. A string built here is visible to the caller, as
            // ConnString is a reference.
            if (!servidor.startsWith(u'#')) return;
            servidor = servidor.mid(1);
            if (Trim(ConnString).isEmpty())
                ConnString = CadenaConexionOracle(base, usuario, password);
        });
        paso([&] {
            db.gUsuario = usuario;
            db.gDBName = base;
            db.gUserPassWord = password;
            db.gServidor = ExtraeServidor(servidor);
        });
        paso([&] {
            db.OpenServerADODB(Trim(servidor).isEmpty() || Trim(base).isEmpty(), CursorLocation, ConnString,
                               true, true);
        });
        // Without its database the program cannot start: a failed start for the caller.
        if (!db.gOpenFlag) runtime::End(1);
        // Only the statistics connection may wait; the time-out it reads
        // reaches the main connection when it comes. Meanwhile the start-up
        // runs under the session's time-out as it stands.
        aSuTiempo([&db] {
            runtime::Steps tarde(AnotaPaso);
            tarde([] { ConectaEstadisticas(); });
            // Runs second because ConectaEstadisticas decides the value of TimeOutSesion.
            tarde([&db] { db.gCnn->CommandTimeout = TimeOutSesion; });
        });
        // Replaces the @UsuarioLogeado parameter read above with the user of the connection.
        paso([&] { UsuarioLogeado = db.gUsuario; });
        // With Diferir this is the value from before the statistics setting is read, and the
        // postponed work sets it again; without Diferir the setting has already been read.
        paso([&] { db.gCnn->CommandTimeout = TimeOutSesion; });
        // Reads do not wait for other sessions' locks, at the price of seeing rows that are not
        // yet committed.
        paso([&] { db.gCnn->IsolationLevel = ado::adXactReadUncommitted; });
    }

    // Also reached with a connection that was open on entry, so reports and lookups are set up in
    // that case too.
    if (!Trim(db.gDBName).isEmpty()) {
        paso([&] {
            CadenaODBC = CadenaConexionODBC(db.gDBName, db.gUsuario, db.gUserPassWord);
        });
        paso([&] {
            report::Engine().SetCarpetaAplicacion(carpeta);
            report::Engine().SetQueryRunner([](const QString& sql) {
                // A copy, because AbrirRecordset takes the statement by non-const reference.
                QString texto = sql;
                std::shared_ptr<ado::Recordset> rs;
                // Throws instead of returning a closed or null recordset, so the report engine
                // gets an error it can tell from a report without rows.
                if (!DBPrincipal().AbrirRecordset(texto, rs) || !rs || rs->State() != ado::adStateOpen)
                    throw runtime::Error(runtime::err::E_FAIL,
                                         QStringLiteral("No se pudo leer los datos del reporte."),
                                         QStringLiteral("AbrirRecordset"));
                return rs;
            });
        });
        paso([&] { db.gCnn->SetDefaultDatabase(db.gDBName); });
        paso([&] {
            Lib_ClsCons3& c = ClsCons3();
            c.gConnString = db.gConnString;
            c.gUsarMascarasConsultas = true;
            c.gRutaMascaraConsultas = runtime::ResolveNoCase(runtime::ProgramFolder(), QStringLiteral("consultas.kvx"));
        });
        paso([&] {
            // The default lookups are created only when their file is missing, so an existing one
            // is not replaced.
            if (!QFileInfo(RutaConsultas()).isFile()) CreaConsultasDefault();
        });
        // Selects the main database again, so that the settings load starts from it whatever the
        // lookup steps left selected.
        paso([&] { db.gCnn->SetDefaultDatabase(db.gDBName); });
        paso([&] { CargaConfiguracion(carpeta); });
    }
    // Outside the block above, so it is attempted even when the database name is blank; the empty
    // argument stands for the executable's name.
    paso([] { RegistraControlAcceso(QString()); });
    // Cancelar on a database another program holds, anywhere in the
    // start-up: the program does not start half-way (a failed start).
    if (ado::EsperasAbandonadasAhora()) runtime::End(1);
}
