// DB_Dll: the one data-access object. It holds a connection and its values,
// opens it (SQL Server, Oracle, a Jet file or the embedded engine), reopens
// it after a loss, carries every query and statement of the program and
// reports the data layer's errors in its own dialog and log (KVERR.LOG).
//
// Global instances, created on first use and kept to the end of the
// process: DBPrincipal() (main connection), DBEstadisticas() (statistics
// connection) and two further slots, DBAuxiliar1() and DBAuxiliar2().
#pragma once

#include "data_access/error_log.h"
#include "platform/ado/ado_types.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/runtime/error.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace quortex2 {
class FileDialog;
}

class DB_Dll;
void ScriptOracle(DB_Dll& db, QString& script, long& recordsAffected);

class DB_Dll {
public:
    DB_Dll();
    virtual ~DB_Dll();
    DB_Dll(const DB_Dll&) = delete;
    DB_Dll& operator=(const DB_Dll&) = delete;

    // ---- State, in the order of the interface -------------------------------
    std::shared_ptr<quortex2::FileDialog> CmdDlg;  // Jet file dialog; created on first use
    bool gOpenFlag = false;           // True while the connection is open
    QVariant gIgnoraPassWord;         // kept for the suite; the embedded engine has no file password
    std::shared_ptr<ado::Connection> gCnn;  // never null; closed until opened
    std::shared_ptr<ado::Recordset> glrcs;  // spare slot
    QVariant gCursorLocation;         // spare slot (the cursor location used is lCursor)
    QString gProveedor;               // "SQLOLEDB" when blank at open
    QString gDsn;                     // spare slot
    QString gServidor;                // Oracle: holds "#"; "SQLITE": the embedded engine
    QString gDBName;                  // Oracle: data source; Jet and SQLite: file or name
    QString gUsuario;
    bool gEsAdmin = false;            // administrators read the tables, not the secured views
    QString gUserPassWord;
    QString gConnString;              // the connection string of the last open
    QString gExtended;                // appended to every built SQL Server or Jet string
    QString gLogErr;                  // KVERR.LOG path; "" = the program folder's
    bool ParametrosSQL = false;       // spare flag
    int gKVTimeOut = 0;               // spare slot

    // ---- Connections ----------------------------------------------------------
    // Opens gCnn; the outcome is gOpenFlag. PideParametrosSQL shows the
    // connection dialog first (cancelled: gOpenFlag False). ValidaAdmin sets
    // gEsAdmin (from ta_usuarios.Administrador when MuestraError is True).
    // MuestraError shows a failed open to the operator, who may correct the
    // values in the dialog and try again.
    void OpenServerADODB(bool PideParametrosSQL, long lCursor, const QString& ConnString,
                         bool ValidaAdmin, bool MuestraError);
    // Reopens gCnn after a lost connection (command time-out 5 seconds).
    void ReintentaConectar();
    // Opens a Jet database file, which is a SQLite file here; asks for the
    // file when gDBName is blank and again when the file cannot be opened.
    void OpenLocalADODB(const QString& ConnString, const QString& CadenaID,
                        const QString& CadenaPWD);

    // The SQL dialect of this object's connection: the one its open
    // connection resolved (kept after a close); before the first open, the
    // one the connection string names (gConnString, else gCnn's).
    ado::Dialect Dialecto() const;

    // ---- Literals, ADO type classes and recordset closing ---------------------
    static bool adodate(const QVariant& Qtype);
    static QString ADOComilla(const QVariant& Qtype);
    static bool ADOText(const QVariant& Qtype);
    static bool ADONumeric(const QVariant& Qtype);
    static bool ADOCurrency(const QVariant& Qtype);
    static bool ADOBoolean(const QVariant& Qtype);
    // Closes the recordset when open; a pending edit is cancelled first.
    void CierraRecordset(const std::shared_ptr<ado::Recordset>& LrcsTemp);
    // Members of the suite's interface that do nothing; nothing calls them.
    void QConsulta(const QVariant&, const QVariant&, const QVariant&, const QVariant&,
                   const QVariant&, const QVariant&) {}
    void QGridConsulta(const QVariant&, const QVariant&, const QVariant&, const QVariant&,
                       const QVariant&) {}
    static QString pJETOLEDB40();
    static QString pJETOLEDB35();
    static QString pSQLOLEDB();
    // The SQL literal of a value (see data_access::LiteralSQL), dates in
    // this connection's own form.
    QString SQLValue(const QVariant& Valor, const QString& Tipo) const;
    // The typed literals of data_access (sql_literals.h) in this
    // connection's dialect: text quoted, a number or an error, a date read
    // by the shared parser or an error.
    QString LiteralTexto(const QString& texto) const;
    QString LiteralNumero(const QVariant& valor) const;
    QString LiteralFecha(const QVariant& valor) const;

    // ---- Statements ------------------------------------------------------------
    // Runs an action statement or script. Drops the "@Admin_" marker (outside
    // literals), applies the secured views to DROP/CREATE scripts, and the
    // Oracle script runner on an Oracle connection; the prepared text is
    // written back. Failures reach no box and no log: the result tells
    // whether the statement ran, and gCnn->errors() holds the failure.
    // Lrcs, when it points to a recordset, receives what the statement returns.
    bool EjecutaConsultaSQL(QString& SentenciaSQL, long* RecordsAffected = nullptr,
                            std::shared_ptr<ado::Recordset>* Lrcs = nullptr);
    bool EjecutaConsultaSQL(const QString& SentenciaSQL);
    // The same, telling the operator about a failure in a box.
    bool EjecutaConsultaRSQL(QString& SentenciaSQL, long* RecordsAffected = nullptr,
                             std::shared_ptr<ado::Recordset>* Lrcs = nullptr);
    // Opens Lrcs (made when null) on the query, on Conexionactiva or gCnn.
    // The secured-view text is written back. A lost connection is reopened
    // (or the operator is asked to retry or end the program); any failure
    // goes to TratamientoErrores with the routine "AbrirRecordset". True
    // when Lrcs is open afterwards.
    [[nodiscard]] bool AbrirRecordset(QString& SentenciaSQL, std::shared_ptr<ado::Recordset>& Lrcs,
                        ado::Connection* Conexionactiva = nullptr,
                        int CursorType = ado::adOpenForwardOnly,
                        int LockType = ado::adLockReadOnly, int Options = ado::adCmdUnspecified,
                        bool ConvOracle = true);
    // The same on a new recordset, returned open (or closed when the open failed).
    std::shared_ptr<ado::Recordset> AbrirRecordset(const QString& SentenciaSQL,
                                                   int CursorType = ado::adOpenForwardOnly,
                                                   int LockType = ado::adLockReadOnly);

    // ---- Rewrites ------------------------------------------------------------------
    // The secured-view rewrite and the Oracle dialect plug in here; each
    // hook gets the object (for gEsAdmin, gConnString) and the text. Empty
    // hooks leave the text as it is. ScriptOracle runs a whole script on an
    // Oracle connection, adds the affected rows and consumes the text; when
    // empty the text runs as one statement through ORACLE_Dicc.
    using Reescritura = std::function<QString(const DB_Dll&, const QString&)>;
    static Reescritura SinonimosSeguros;
    static Reescritura DialectoOracle;
    static std::function<void(DB_Dll&, QString& script, long& recordsAffected)> ScriptOracle;
    QString SS_TSinonimos(const QString& sql) const;
    QString ORACLE_Dicc(const QString& Valor) const;
    // The text without any "@Admin_" marker (any case) outside quoted literals.
    static QString QuitaMarcaAdmin(const QString& sql);

    // ---- Error dialog and log -----------------------------------------------------------
    QString ArchivoErrores() const { return gLogErr; }
    // The KVERR.LOG file errors are written to: ArchivoErrores, or the
    // program folder's (its writable copy when installed).
    QString RutaLogErrores() const;
    void SetArchivoErrores(const QVariant& vNewValue) { gLogErr = vNewValue.toString(); }
    // Shows the error (Abort/Retry/Ignore unless other buttons are given),
    // logs it with the answer and returns the answer; 0 for error number 0.
    int TratamientoErrores(const runtime::Error& CodErr, int Botones = data_access::kEstiloErrorPorDefecto,
                           const QString& Rutina = {});
    int TratamientoErrores(const runtime::Error& CodErr, const QString& Rutina);

protected:
    // The Oracle script runner sends each statement of a script here.
    friend void ::ScriptOracle(DB_Dll& db, QString& script, long& recordsAffected);
    // Every call that reaches the database passes here, so that a test
    // engine can fail on demand (the embedded engine never loses its
    // connection). Each adds its failure to the connection's errors and throws.
    virtual void AbreConexion(const QString& connString, const QString& user,
                              const QString& password);
    virtual void CierraConexion();
    virtual void FijaBaseDefecto(const QString& base);
    virtual std::shared_ptr<ado::Recordset> EjecutaEnConexion(const QString& sql,
                                                              long* recordsAffected);
    virtual void AbreEnConexion(ado::Recordset& rs, const QString& sql, ado::Connection& cn,
                                int cursorType, int lockType, int options);

private:
    void ArmaCadenaConexion();
    bool PasoDialogo();
    QString TextoErrorConexion() const;
    QString PreparaSentencia(const QString& sql) const;
    bool EjecutaSentencia(QString& sql, long* recordsAffected,
                          std::shared_ptr<ado::Recordset>* lrcs, bool avisa);
    void EjecutaScriptOracle(QString& script, long& recordsAffected);
    void LimpiaAvisoTruncamiento(const QString& sql, bool fallo);
    int AtiendeFalloApertura(const runtime::Error& e);
};

// The global instances.
DB_Dll& DBPrincipal();
DB_Dll& DBEstadisticas();
DB_Dll& DBAuxiliar1();
DB_Dll& DBAuxiliar2();

// Puts a fresh object (or the given one, such as a test engine) in a global
// slot. Only tests need it: the program keeps its objects to the end.
enum class SlotDB { Principal, Estadisticas, Auxiliar1, Auxiliar2 };
void ReemplazaDBGlobal(SlotDB slot, std::unique_ptr<DB_Dll> db = nullptr);
