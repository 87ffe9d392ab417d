// tresquel-sql: runs SQL Server dialect statements on an embedded database
// file through the data layer, and shows the text the embedded engine gets.
//
//   tresquel-sql --db FILE [--create] [--load FILE.sql ...] [--run "SQL" ...]
//   tresquel-sql --rewrite "SQL"
//
// --create makes a new database file, --load runs script files on it in
// order, --run runs statements: first the text the embedded engine runs,
// each line after "-- ", then the rows (a header line, then one line per
// row, fields separated by tabs) or the rows they changed. The scripts and
// statements of one run are all or nothing: they run in one transaction,
// and a failure leaves the database as it was (a new one is not left
// behind). --rewrite prints each statement of the text as the embedded
// engine runs it, without a database. FILE is a path as the shell gives it
// (relative to the working folder). Errors go to stderr with ADO's number,
// the native error and the description; the exit code is then 1.
#include "herramientas.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ado/schema_loader.h"
#include "platform/ado/sqlite_dialect.h"
#include "platform/runtime/error.h"
#include "platform/runtime/allocator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdlib>

namespace {

QTextStream& Out() {
    static QTextStream out(stdout);
    return out;
}

QTextStream& Err() {
    static QTextStream err(stderr);
    return err;
}

QString Text(const QVariant& v) {
    if (v.isNull()) return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
    QString s = v.toString();
    s.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

// Each statement of the text as the embedded engine runs it; `lead` goes in
// front of every line ("-- " when rows follow).
void PrintRewrite(const QString& sql, const QString& lead = QString()) {
    using ado::dialect::Kind;
    for (const ado::dialect::Piece& piece : ado::dialect::ToSqlite(sql)) {
        switch (piece.kind) {
        case Kind::BeginTran: Out() << lead << "BEGIN TRANSACTION\n"; break;
        case Kind::CommitTran: Out() << lead << "COMMIT TRANSACTION\n"; break;
        case Kind::RollbackTran: Out() << lead << "ROLLBACK TRANSACTION\n"; break;
        case Kind::Statement:
            if (!piece.guard.isEmpty()) {
                Out() << (lead.isEmpty() ? QStringLiteral("-- ") : lead) << "solo si (" << piece.guard
                      << ") = " << (piece.guardWants ? 1 : 0) << "\n";
            }
            Out() << lead << QString(piece.sql).replace(QLatin1Char('\n'), QLatin1Char('\n') + lead) << "\n";
            break;
        }
    }
}

void Run(ado::Connection& connection, const QString& sql) {
    PrintRewrite(sql, QStringLiteral("-- "));
    long affected = 0;
    std::shared_ptr<ado::Recordset> rs = connection.Execute(sql, &affected);
    if (!rs || rs->State() == ado::adStateClosed) {
        Out() << "(" << affected << (affected == 1 ? " fila afectada)\n" : " filas afectadas)\n");
        return;
    }
    QStringList header;
    for (int i = 0; i < rs->FieldCount(); ++i) header << rs->Fields(i).Name();
    Out() << header.join(QLatin1Char('\t')) << "\n";
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList row;
        for (int i = 0; i < rs->FieldCount(); ++i) row << Text(rs->Fields(i).Value());
        Out() << row.join(QLatin1Char('\t')) << "\n";
    }
}

// The scripts and statements of a run, in one transaction: a failure
// rolls all of it back.
void RunAll(ado::Connection& connection, const QStringList& scripts, const QStringList& statements) {
    connection.BeginTrans();
    try {
        for (const QString& script : scripts) ado::RunScriptFile(connection, script);
        for (const QString& sql : statements) Run(connection, sql);
        connection.CommitTrans();
    } catch (...) {
        if (connection.TransactionLevel() > 0) {
            try {
                connection.RollbackTrans();
            } catch (const runtime::Error&) {
                // Closing the connection undoes what is left.
            }
        }
        throw;
    }
}

}  // namespace

int main(int argc, char** argv) {
    runtime::TuneAllocator();
    CallaAvisosDeQt();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tresquel-sql"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Ejecuta sentencias SQL sobre una base de datos embebida, con el dialecto que escribe el sistema."));
    const QCommandLineOption ayuda(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                   QStringLiteral("Muestra esta ayuda."));
    const QCommandLineOption db(QStringLiteral("db"), QStringLiteral("Archivo de la base de datos."),
                                QStringLiteral("archivo"));
    const QCommandLineOption create(QStringLiteral("create"),
                                    QStringLiteral("Crea la base de datos (no debe existir); si algo falla, no queda."));
    const QCommandLineOption load(QStringLiteral("load"), QStringLiteral("Ejecuta un archivo de script (se puede repetir)."),
                                  QStringLiteral("archivo.sql"));
    const QCommandLineOption run(QStringLiteral("run"), QStringLiteral("Ejecuta una sentencia y muestra sus filas (se puede repetir)."),
                                 QStringLiteral("sql"));
    const QCommandLineOption rewrite(QStringLiteral("rewrite"),
                                     QStringLiteral("Muestra el texto que recibe el motor embebido, sin base de datos."),
                                     QStringLiteral("sql"));
    parser.addOptions({ayuda, db, create, load, run, rewrite});
    if (!parser.parse(QCoreApplication::arguments())) {
        Err() << "tresquel-sql: " << (parser.unknownOptionNames().isEmpty()
                                          ? QStringLiteral("una opción no lleva su valor")
                                          : QStringLiteral("opción desconocida: --") +
                                                parser.unknownOptionNames().join(QStringLiteral(", --")))
              << " (vea --help).\n";
        return 2;
    }
    if (parser.isSet(ayuda)) {
        Out() << AyudaEnCastellano(QStringLiteral("tresquel-sql --db ARCHIVO [--create] [--load ARCHIVO.sql ...] "
                                                  "[--run \"SQL\" ...] | --rewrite \"SQL\""),
                                   parser.applicationDescription() +
                                       QStringLiteral("\nARCHIVO es relativo a la carpeta de trabajo.\n"
                                                      "Todo o nada: los scripts y las sentencias de una ejecución van en "
                                                      "una transacción; si uno falla, la base de datos queda como estaba "
                                                      "(con --create, el archivo nuevo no queda) y el código de salida es 1."),
                                   {ayuda, db, create, load, run, rewrite});
        return 0;
    }

    const bool needsDb = parser.isSet(create) || parser.isSet(load) || parser.isSet(run);
    if ((needsDb && !parser.isSet(db)) || (!needsDb && !parser.isSet(rewrite))) {
        Err() << "Uso: tresquel-sql --db ARCHIVO [--create] [--load ARCHIVO.sql ...] [--run \"SQL\" ...]\n"
                 "     tresquel-sql --rewrite \"SQL\"\n";
        return 2;
    }

    for (const QString& script : parser.values(load)) {
        if (script.trimmed().isEmpty()) {
            Err() << "tresquel-sql: --load no lleva el nombre del archivo de script.\n";
            return 2;
        }
        if (const QString causa = ado::ScriptUnreadable(script); !causa.isEmpty()) {
            Err() << "tresquel-sql: " << causa << "\n";
            return 1;
        }
    }
    if (parser.isSet(db) && parser.value(db).trimmed().isEmpty()) {
        Err() << "tresquel-sql: --db no lleva el nombre del archivo de la base de datos.\n";
        return 2;
    }

    QString creada;  // the file this run made, removed when the run fails
    try {
        for (const QString& sql : parser.values(rewrite)) PrintRewrite(sql);
        if (!needsDb) return 0;

        const QString path = parser.value(db);
        // Throws when the file exists: a database is never replaced.
        if (parser.isSet(create)) {
            ado::CreateDatabase(path, {});
            creada = QFileInfo(path).absoluteFilePath();
        }
        if (!parser.isSet(create) && QFileInfo(path).isFile()) {
            if (const QString motivo = NoEsBase(path); !motivo.isEmpty()) {
                Err() << QStringLiteral("tresquel-sql: el archivo %1 %2: no se usa como base de datos y queda como está.\n")
                             .arg(QFileInfo(path).absoluteFilePath(), motivo);
                return 1;
            }
        }
        ado::Connection connection;
        connection.Open(ado::EmbeddedConnectionString(path));
        try {
            RunAll(connection, parser.values(load), parser.values(run));
        } catch (...) {
            connection.Close();
            throw;
        }
        connection.Close();
    } catch (const runtime::Error& e) {
        Out().flush();
        Err() << QStringLiteral("Error %1 (0x%2), error nativo %3: %4\n")
                     .arg(e.Number)
                     .arg(quint32(e.Number), 8, 16, QLatin1Char('0'))
                     .arg(e.NativeError)
                     .arg(e.Description);
        if (!creada.isEmpty()) {
            for (const char* resto : {"", "-wal", "-shm", "-journal"}) QFile::remove(creada + QLatin1String(resto));
        }
        return 1;
    }
    return 0;
}
