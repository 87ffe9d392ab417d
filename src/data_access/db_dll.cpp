#include "db_dll.h"

#include "connection_prompt.h"
#include "error_log.h"
#include "lookups.h"
#include "schema_checks.h"
#include "platform/ado/connection_string.h"
#include "platform/ado/error_map.h"
#include "platform/quortex2/file_dialog.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/operator.h"
#include "platform/runtime/steps.h"
#include "platform/runtime/vb.h"

#include <QFileInfo>

using runtime::Trim;

namespace {

const QString CR = QStringLiteral("\r");
const QString CRLF = QStringLiteral("\r\n");

std::unique_ptr<DB_Dll>& slot(SlotDB s) {
    static std::unique_ptr<DB_Dll> objetos[4];
    return objetos[int(s)];
}

DB_Dll& global(SlotDB s) {
    auto& p = slot(s);
    if (!p) p = std::make_unique<DB_Dll>();
    return *p;
}

}  // namespace

DB_Dll& DBPrincipal() { return global(SlotDB::Principal); }
DB_Dll& DBEstadisticas() { return global(SlotDB::Estadisticas); }
DB_Dll& DBAuxiliar1() { return global(SlotDB::Auxiliar1); }
DB_Dll& DBAuxiliar2() { return global(SlotDB::Auxiliar2); }

void ReemplazaDBGlobal(SlotDB s, std::unique_ptr<DB_Dll> db) {
    slot(s) = db ? std::move(db) : std::make_unique<DB_Dll>();
}

DB_Dll::DB_Dll() : gCnn(std::make_shared<ado::Connection>()) {}

DB_Dll::~DB_Dll() = default;

// ---- The calls that reach the database ---------------------------------------

void DB_Dll::AbreConexion(const QString& connString, const QString& user,
                          const QString& password) {
    gCnn->Open(connString, user, password);
}

void DB_Dll::CierraConexion() { gCnn->Close(); }

void DB_Dll::FijaBaseDefecto(const QString& base) { gCnn->SetDefaultDatabase(base); }

std::shared_ptr<ado::Recordset> DB_Dll::EjecutaEnConexion(const QString& sql,
                                                          long* recordsAffected) {
    return gCnn->Execute(sql, recordsAffected, ado::adCmdUnspecified);
}

void DB_Dll::AbreEnConexion(ado::Recordset& rs, const QString& sql, ado::Connection& cn,
                            int cursorType, int lockType, int options) {
    rs.Open(sql, cn, cursorType, lockType, options);
}

// ---- OpenServerADODB ---------------------------------------------------------------

// Every typed value is quoted so that a ";" or "=" in it (a password
// "a;b=c") reaches the driver whole.
void DB_Dll::ArmaCadenaConexion() {
    if (gServidor.contains(QLatin1Char('#'))) {
        gConnString = QStringLiteral("Provider=OraOLEDB.Oracle.1;") +
                      ado::ConnectionClause(QStringLiteral("Data Source"), gDBName) +
                      ado::ConnectionClause(QStringLiteral("User Id"), gUsuario) +
                      ado::ConnectionClause(QStringLiteral("Password"), gUserPassWord);
        return;
    }
    gConnString = ado::ConnectionClause(QStringLiteral("PROVIDER"), pSQLOLEDB()) +
                  ado::ConnectionClause(QStringLiteral("Server"), gServidor) +
                  ado::ConnectionClause(QStringLiteral("Database "), gDBName) +
                  ado::ConnectionClause(QStringLiteral("UId"), gUsuario) +
                  ado::ConnectionClause(QStringLiteral("Pwd"), gUserPassWord) + gExtended;
}

// Shows the connection dialog with the present values; false when cancelled.
bool DB_Dll::PasoDialogo() {
    data_access::ValoresAcceso v;
    v.TxtDbName = gDBName;
    v.TxtServidor = gServidor;
    v.TxtUserId = gUsuario;
    v.TxtUserPassword = gUserPassWord;
    v.CboPlataformaDB = 0;
    data_access::Acceso().Muestra(v, *this);
    if (!v.Aceptar) {
        gOpenFlag = false;
        return false;
    }
    gOpenFlag = true;
    gDBName = v.TxtDbName;
    gServidor = v.TxtServidor;
    gUsuario = v.TxtUserId;
    gUserPassWord = v.TxtUserPassword;
    if (v.CboPlataformaDB > 0) {
        gProveedor = QStringLiteral("OraOLEDB.Oracle.1");
        if (!gServidor.contains(QLatin1Char('#'))) gServidor = QStringLiteral("#") + gServidor;
    } else {
        gProveedor = pSQLOLEDB();
    }
    return true;
}

namespace {

// The first line of a failed connection whose cause the driver did not tell.
const QString kSinCausa = QStringLiteral("No se pudo conectar con la base de datos.");

// A server as the box names it: its host, and its port (SQL Server's
// default when it names none).
QString NombreServidor(const QString& servidor) {
    QString host, puerto;
    ado::SplitServerPort(servidor, &host, &puerto);
    return QStringLiteral("%1 (puerto %2)").arg(host, puerto.isEmpty() ? QStringLiteral("1433") : puerto);
}

// An error of the embedded engine's file (missing, empty, damaged, held by
// another program): its own description names the file and the cause.
bool ErrorDelArchivo(const ado::ErrorItem& e) {
    return e.Source == QLatin1String(ado::kSourceSqlite);
}

// The cause of a failed connection in plain words, when the driver's state
// tells it; "" otherwise.
QString CausaConexion(const ado::ErrorItem& e, const QString& servidor) {
    if (ErrorDelArchivo(e)) return e.Description.simplified();
    const QString estado = e.SQLState.toUpper();
    if (estado == QLatin1String("HYT00") || estado == QLatin1String("HYT01"))
        return QStringLiteral("El servidor %1 no respondió a tiempo: verifique que el servidor de base de "
                              "datos esté en marcha y que el puerto sea el suyo.")
            .arg(NombreServidor(servidor));
    if (estado == QLatin1String("28000"))
        return QStringLiteral("El servidor rechazó el inicio de sesión: verifique el usuario y la contraseña.");
    if (estado == QLatin1String("42000") && e.NativeError == 4060)
        return QStringLiteral("El servidor no tiene la base de datos indicada, o el usuario no puede abrirla.");
    if (estado.startsWith(QLatin1String("08")))
        return QStringLiteral("No se pudo llegar al servidor %1: verifique que esté en marcha, "
                              "su nombre o dirección y que el puerto esté abierto.")
            .arg(NombreServidor(servidor));
    return QString();
}

// The driver's codes on one line, after the cause; its own words (in the
// driver's language) only when they are all there is (no cause), and in
// the log.
QString DetalleConexion(const ado::ErrorItem& e, bool conPalabras) {
    static const QString entrada = QStringLiteral("No se puede conectar con la base de datos: ");
    QString texto = e.Description.simplified();
    if (texto.startsWith(entrada)) texto = texto.mid(entrada.size());
    const QString codigos = QStringLiteral("estado ") + e.SQLState + QStringLiteral(", código ") +
                            QString::number(e.NativeError);
    if (!conPalabras) return QStringLiteral("Detalle del controlador: ") + codigos;
    return QStringLiteral("Detalle del controlador: ") + texto + QStringLiteral(" (") + codigos + QLatin1Char(')');
}

// The user's Cancelar during the connect: no failure of the server's.
bool ConexionCancelada(const ado::ErrorItem& e) {
    return e.SQLState.compare(QLatin1String("HY008"), Qt::CaseInsensitive) == 0;
}

// One line in the data layer's KVERR.LOG for a connection failure of `db`
// told with `respuesta`: the cause and the driver's words.
void AnotaFalloConexion(const DB_Dll& db, const runtime::Error& e, int respuesta) {
    QString texto = e.Description;
    if (db.gCnn->errors().Count() > 0) {
        const ado::ErrorItem& item = db.gCnn->errors().Item(0);
        const QString causa = CausaConexion(item, db.gServidor);
        texto = ErrorDelArchivo(item) ? causa
                                      : (causa.isEmpty() ? kSinCausa : causa) + QLatin1Char(' ') +
                                            DetalleConexion(item, true);
    }
    data_access::AgregaLineaLog(db.RutaLogErrores(),
                                data_access::LineaLogErrores(runtime::Now(), QStringLiteral("OpenServerADODB"),
                                                             data_access::MensajeError(runtime::Error(e.Number, texto)),
                                                             respuesta));
}

}  // namespace

QString DB_Dll::TextoErrorConexion() const {
    const ado::ErrorItem& e = gCnn->errors().Item(0);
    QString servidor, puerto;
    const bool conPuerto = ado::SplitServerPort(gServidor, &servidor, &puerto);
    const QString causa = CausaConexion(e, gServidor);
    // With a port the instance is not needed (the port reaches it); the
    // example names the instance on the bare host.
    const QString instancia =
        conPuerto ? QStringLiteral("Verifique el nombre del servidor y el puerto; con el nombre de la "
                                   "instancia no hace falta el puerto, por ejemplo : ") +
                        servidor + QStringLiteral("\\QUORTEX")
                  : QStringLiteral("Verifique el nombre del servidor, quizas necesite agregarle el "
                                   "nombre de la instancia, por ejemplo : ") +
                        gServidor + QStringLiteral("\\QUORTEX");
    // One cause first, the driver's words on one line after it; the suite's
    // checklist only when the driver named no cause.
    // The embedded engine's file: its cause alone, no server to check.
    if (ErrorDelArchivo(e)) return causa + CRLF + CRLF + QStringLiteral(" - Desea Intentarlo Nuevamente??? ");
    QString texto = (causa.isEmpty() ? kSinCausa : causa) + CRLF +
                    DetalleConexion(e, causa.isEmpty()) + CRLF + CRLF;
    const QString estado = e.SQLState.toUpper();
    if (causa.isEmpty())
        texto += QStringLiteral("1. Verifique el Usuario, contraseña y base de datos") + CRLF +
                 QStringLiteral("2. ") + instancia + CRLF +
                 QStringLiteral("3. Verifique si el inicio de sesion para el usuario ") + gUsuario +
                 QStringLiteral(" existe") + CRLF + CRLF;
    else if (estado.startsWith(QLatin1String("08")) || estado.startsWith(QLatin1String("HYT")))
        texto += instancia + CRLF + CRLF;
    return texto + QStringLiteral(" - Desea Intentarlo Nuevamente??? ");
}

void DB_Dll::OpenServerADODB(bool PideParametrosSQL, long lCursor, const QString& ConnString,
                             bool ValidaAdmin, bool MuestraError) {
    bool cerradaUnaVez = false;
    // Leaving after a failure: the flag tells whether the connection is open
    // (a failure after a good open, such as the default database, keeps it).
    auto sale = [this] {
        gOpenFlag = gCnn->State() == ado::adStateOpen;
        return 0;
    };
    runtime::Steps steps([&](const runtime::Error& e) -> int {
        // An open connection is closed once and the step repeated. (ADO never
        // lists this error among the provider's, so it is told apart first.)
        if (e.Number == runtime::err::adErrObjectOpen && !cerradaUnaVez) {
            cerradaUnaVez = true;
            runtime::Steps cierre(runtime::OnError::SkipSilently);
            cierre([&] { CierraConexion(); });
            return runtime::vbRetry;
        }
        if (!MuestraError) return sale();
        if (gCnn->errors().Count() > 0) {
            // Cancelar on the wait is no error: back to the access window,
            // where the values may change or the connection be given up.
            // Cancelar on a database another program holds ends the open:
            // the operator already chose, nothing more is asked.
            if (ado::IsWaitGivenUp(e)) {
                AnotaFalloConexion(*this, e, runtime::vbCancel);
                return sale();
            }
            const bool cancelada = ConexionCancelada(gCnn->errors().Item(0));
            int r = runtime::vbYes;
            if (!cancelada) {
                r = runtime::MsgBox(TextoErrorConexion(), runtime::vbYesNo + runtime::vbCritical,
                                    QStringLiteral(" Error de Conexion a Base de Datos"));
                AnotaFalloConexion(*this, e, r);
            }
            if (r != runtime::vbYes) return sale();
            gCnn->errors().Clear();
            if (!PasoDialogo()) return sale();
            ArmaCadenaConexion();
            return runtime::vbRetry;
        }
        AnotaFalloConexion(*this, e, runtime::MsgBox(e.Description, runtime::vbOKOnly, QString()));
        return sale();
    });

    gOpenFlag = true;
    if (gProveedor.isEmpty()) gProveedor = QStringLiteral("SQLOLEDB");
    if (!Trim(ConnString).isEmpty())
        gConnString = ConnString;
    else
        ArmaCadenaConexion();
    if (PideParametrosSQL) {
        if (!PasoDialogo()) return;
        ArmaCadenaConexion();
    }
    steps([&] { gCnn->CursorLocation = int(lCursor); });
    steps([&] {
        gCnn->errors().Clear();
        AbreConexion(gConnString, QString(), QString());
    });
    if (steps.left()) return;
    if (!ValidaAdmin) {
        gEsAdmin = true;
        return;
    }
    if (Trim(gDBName).isEmpty()) return;
    steps([&] { FijaBaseDefecto(gDBName); });
    bool existe = false;
    steps([&] { existe = ExisteTablaDB(*this, QStringLiteral("TA_USUARIOS")); });
    if (steps.left() || !existe) return;
    if (!MuestraError) {
        gEsAdmin = true;
        return;
    }
    steps([&] {
        // "1" counts as administrator; "0", blank or no row do not.
        const QVariant v = DatosTabla(*this, QStringLiteral("ta_usuarios"), gUsuario,
                                      QStringLiteral("Administrador"), QStringLiteral("nombre"), 8,
                                      QString(), true, false);
        gEsAdmin = runtime::Val(quortex2::NullToText(v)) == 1;
    });
}

// ---- ReintentaConectar ---------------------------------------------------------------

void DB_Dll::ReintentaConectar() {
    runtime::Steps steps([this](const runtime::Error& e) -> int {
        if (e.Number == runtime::err::adErrObjectClosed) return runtime::vbIgnore;
        gOpenFlag = false;
        if (e.Number == runtime::err::E_FAIL) return 0;
        return TratamientoErrores(e, data_access::kEstiloErrorPorDefecto, QStringLiteral("AbrirRecordset"));
    });
    steps([&] { gOpenFlag = false; });
    // The time-out stays 5 seconds after the reconnection, as the suite does.
    steps([&] { gCnn->CommandTimeout = 5; });
    steps([&] { CierraConexion(); });
    steps([&] {
        gCnn->errors().Clear();
        AbreConexion(gCnn->ConnectionString, gUsuario, gUserPassWord);
    });
    // Also after an Ignored failure: the flag tells whether the connection is open.
    steps([&] { gOpenFlag = gCnn->State() == ado::adStateOpen; });
}

// ---- OpenLocalADODB -----------------------------------------------------------------------

void DB_Dll::OpenLocalADODB(const QString& ConnString, const QString& CadenaID,
                            const QString& CadenaPWD) {
    auto pideArchivo = [this]() {
        if (!CmdDlg) CmdDlg = std::make_shared<quortex2::FileDialog>();
        CmdDlg->DialogTitle = QStringLiteral("Buscar Base de Datos");
        CmdDlg->Filter = QStringLiteral("Base de Datos de Microsoft Access |*.MDB");
        CmdDlg->ShowOpen();
        gDBName = CmdDlg->FileName;
        return !CmdDlg->Cancelled && !gDBName.isEmpty();
    };
    // A file that cannot be found or opened: the operator picks it again.
    auto archivoNoEncontrado = [this](const QString& cadena) {
        if (gCnn->errors().Count() > 0) {
            const QString estado = gCnn->errors().Item(0).SQLState;
            if (estado == QLatin1String("3024") || estado == QLatin1String("3044") ||
                estado == QLatin1String("3051"))
                return true;
        }
        // The embedded engine would make a new empty database of a missing file.
        try {
            const ado::ConnectionTarget t = ado::ResolveConnectionString(cadena);
            return t.engine == ado::ConnectionTarget::Engine::Sqlite &&
                   !QFileInfo(t.sqlitePath).isFile();
        } catch (const runtime::Error&) {
            return false;
        }
    };

    for (;;) {
        if (Trim(gDBName).isEmpty() && !pideArchivo()) return;
        const QString cadena =
            !ConnString.isEmpty()
                ? ConnString
                : ado::ConnectionClause(QStringLiteral("PROVIDER"), gProveedor) +
                      ado::ConnectionClause(QStringLiteral("Data Source "), gDBName) +
                      ado::ConnectionClause(CadenaID, gUsuario) +
                      ado::ConnectionClause(CadenaPWD, gUserPassWord) + gExtended;
        gCnn->errors().Clear();
        runtime::Steps steps(runtime::OnError::SkipSilently);
        const bool abierta = steps([&] {
            if (archivoNoEncontrado(cadena))
                throw runtime::Error(3024, QStringLiteral("No se encuentra el archivo \"%1\".").arg(gDBName));
            AbreConexion(cadena, QString(), QString());
        });
        if (abierta) {
            gConnString = cadena;
            return;
        }
        const runtime::Error& e = steps.lastError();
        if (e.Number == 3024 || archivoNoEncontrado(cadena)) {
            if (!pideArchivo()) return;
            continue;
        }
        runtime::MsgBox(QString::number(e.Number) + QStringLiteral("  ") + e.Description,
                        runtime::vbCritical, QString());
        return;
    }
}

// ---- The error dialog -------------------------------------------------------------------

QString DB_Dll::RutaLogErrores() const {
    return gLogErr.isEmpty()
               ? runtime::WritablePath(runtime::AddSlash(runtime::ProgramFolder()) + QStringLiteral("KVERR.LOG"))
               : gLogErr;
}

int DB_Dll::TratamientoErrores(const runtime::Error& CodErr, int Botones, const QString& Rutina) {
    return data_access::InformaError(CodErr, Botones, Rutina, 5, RutaLogErrores(), false);
}

int DB_Dll::TratamientoErrores(const runtime::Error& CodErr, const QString& Rutina) {
    return TratamientoErrores(CodErr, data_access::kEstiloErrorPorDefecto, Rutina);
}
