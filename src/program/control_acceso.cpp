/*
 * Logs a program start through a chain of steps in which a failure does not stop the next one. The
 * program's name is settled first, then its menu task is looked up, and both go with workstation,
 * user and time into an INSERT that is built in SentenciasScript and sent by a step of its own.
 * The name lists are function statics that the Set functions replace whole, so they must be filled
 * before RegistraControlAcceso runs to affect its row. UsuarioLogeado is overwritten even for a
 * program that writes no row.
 */
#include "control_acceso.h"

#include "data_access/db_dll.h"
#include "data_access/error_log.h"
#include "data_access/script_runner.h"
#include "data_access/server_date.h"
#include "data_access/settings_record.h"
#include "data_access/sql_builders.h"
#include "platform/runtime/clock.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/steps.h"
#include "platform/runtime/vb.h"

using runtime::Trim;

namespace {

// The names the suite knows; the installation supplies them.
QMap<QString, QString>& equivalentes() {
    // A function-local static is built on first use, so the lists can be filled from another
    // file's static initialiser without depending on initialisation order.
    static QMap<QString, QString> m;
    return m;
}
QStringList& sinTarea() {
    static QStringList l;
    return l;
}
QStringList& sinRegistro() {
    static QStringList l;
    return l;
}

bool Igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool EnLista(const QStringList& lista, const QString& nombre) {
    for (const QString& n : lista)
        if (Igual(Trim(n), Trim(nombre))) return true;
    return false;
}

// A column value: trimmed and in capitals, or Null when empty.
QString Columna(const QString& v) {
    // " pc01 " gives "PC01"; blanks alone give the text "Null", as an empty value does.
    const QString t = Trim(v).toUpper();
    return t.isEmpty() ? QStringLiteral("Null") : t;
}

}  // namespace

QMap<QString, QString> ProgramasEquivalentes() { return equivalentes(); }
void SetProgramasEquivalentes(const QMap<QString, QString>& mapa) { equivalentes() = mapa; }
QStringList ProgramasSinTarea() { return sinTarea(); }
void SetProgramasSinTarea(const QStringList& nombres) { sinTarea() = nombres; }
QStringList ProgramasSinRegistro() { return sinRegistro(); }
void SetProgramasSinRegistro(const QStringList& nombres) { sinRegistro() = nombres; }
void ReiniciaListasPrograma() {
    equivalentes().clear();
    sinTarea().clear();
    sinRegistro().clear();
}

void RegistraControlAcceso(const QString& NombrePrograma) {
    runtime::Steps paso(runtime::OnError::SkipSilently);
    DB_Dll& db = DBPrincipal();
    const QString ejecutable = data_access::NombreEjecutable();
    QString programa;
    QString tarea;
    bool buscaTarea = true;

    paso([&] { programa = NombrePrograma.isEmpty() ? ejecutable : NombrePrograma; });
    paso([&] { UsuarioLogeado = db.gUsuario; });
    // This test sees the name before the equivalence below replaces it, so a variant must be
    // listed here under its own name; the list of programs without a task is compared with the
    // replaced name.
    if (EnLista(sinRegistro(), programa)) return;
    paso([&] {
        // One replacement at most: the loop stops at the first match, and the new name is not
        // looked up again, so equivalences do not chain.
        for (auto it = equivalentes().cbegin(); it != equivalentes().cend(); ++it) {
            if (Igual(Trim(it.key()), Trim(programa))) {
                programa = it.value();
                break;
            }
        }
        buscaTarea = !EnLista(sinTarea(), programa);
    });

    if (buscaTarea) {
        // The user's literal keeps the suite's blank before the closing
        // quote: the column's collation ignores trailing blanks.
        paso([&] {
            QString sql = QStringLiteral("SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave , TA_MENU.Nombre ") +
                          QStringLiteral(" FROM TA_TAREAS  with(nolock) INNER JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave ") +
                          QStringLiteral(" WHERE (TA_TAREAS.USUARIO = ") + db.LiteralTexto(UsuarioLogeado + u' ') +
                          QStringLiteral(") AND (TA_MENU.Proceso LIKE ") +
                          db.LiteralTexto(u'%' + programa + u'%') + QStringLiteral(")");
            std::shared_ptr<ado::Recordset> rs;
            // Leaves this step only: the row is still written, with an empty task that Columna
            // turns into "Null".
            if (!db.AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly)) return;
            // The first row wins when several menu entries match. The fallbacks apply only without
            // a row, in this order; a user who fits none of them leaves the task empty.
            if (!rs->Eof()) {
                tarea = quortex2::NullToText(rs->Fields(QStringLiteral("Nombre")).Value());
            } else if (Igual(ejecutable, QStringLiteral("TV310HK"))) {
                tarea = QStringLiteral("Menu Principal");
            } else if (Igual(UsuarioLogeado, db.gDBName) ||
                       Igual(UsuarioLogeado, QStringLiteral("SUPERVISOR KORVANE MC"))) {
                tarea = ejecutable;
            }
            db.CierraRecordset(rs);
        });
    }

    paso([&] {
        // Emptied before anything is built, because the next step sends whatever the shared list
        // holds, even when this one fails halfway.
        SentenciasScript.clear();
        QString v = Columna(quortex2::WorkstationName());
        ValorSQLONull(QStringLiteral("Maquina"), v, QStringLiteral("'"), true);
        v = Columna(UsuarioLogeado);
        ValorSQLONull(QStringLiteral("Usuario"), v, QStringLiteral("'"), false);
        v = Columna(programa);
        ValorSQLONull(QStringLiteral("Formulario"), v, QStringLiteral("'"), false);
        v = Columna(tarea);
        ValorSQLONull(QStringLiteral("Tarea"), v, QStringLiteral("'"), false);
        v = runtime::Now().toString(QStringLiteral("dd/MM/yy HH:mm"));
        ValorSQLONull(QStringLiteral("Ingreso"), v, QStringLiteral("'"), false);
        // Unlike Usuario above, this column keeps the user's name as typed, neither trimmed nor
        // put in capitals.
        v = UsuarioLogeado.isEmpty() ? QStringLiteral("Null") : UsuarioLogeado;
        ValorSQLONull(QStringLiteral("NombreUsuario"), v, QStringLiteral("'"), false);
        QString condicion;
        ArmaSQLInsertUpdate(ParesCampoValor, SentenciasScript, QStringLiteral("Control_Acceso"), false,
                            condicion, false);
    });
    paso([&] {
        bool hayError = false;
        long numero = 0;
        QString script, texto;
        GActualizarDatoScript(SentenciasScript, hayError, numero, false, false, script, texto, true);
    });
}
