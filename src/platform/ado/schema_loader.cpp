/*
 * Splits SQL scripts into statements, runs them one after another on an open connection, and
 * builds a new database file from a list of such scripts. CreateDatabase makes the folder and the
 * file, opens a connection on it and hands each script to RunScriptFile, which reads the text for
 * RunScript. RunScript tokenizes the whole text before it executes anything, so a lexical error
 * stops a script with nothing of it run. Errors travel upwards as runtime::Error, with the script
 * name and line added on the way.
 */
#include "platform/ado/schema_loader.h"

#include "platform/ado/connection.h"
#include "platform/ado/sql_tokens.h"
#include "platform/runtime/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ado {

namespace {

const QString kSource = QStringLiteral("CargaDeScripts");

// 1-based line of an offset of the text.
int LineOf(const QString& text, qsizetype pos) {
    int line = 1;
    for (qsizetype i = 0; i < pos && i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\n')) ++line;
    }
    return line;
}

// Works on a copy, so only the description changes and the error's other fields reach the caller
// as they were thrown.
runtime::Error WithPlace(const runtime::Error& e, const QString& name, int line) {
    runtime::Error placed = e;
    placed.Description = QStringLiteral("%1, línea %2: %3").arg(name).arg(line).arg(e.Description);
    return placed;
}

}  // namespace

QString EmbeddedConnectionString(const QString& dbPath) {
    QString database = QFileInfo(dbPath).absoluteFilePath();
    // A semicolon separates the keys of the string, so a path such as C:/a;b.db is quoted to stay
    // one value.
    if (database.contains(QLatin1Char(';'))) database = QLatin1Char('"') + database + QLatin1Char('"');
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database =%1;UId=;Pwd=;").arg(database);
}

int RunScript(Connection& connection, const QString& script, const QString& name) {
    QList<sql::Token> tokens;
    try {
        tokens = sql::Tokenize(script, kSource);
    } catch (const runtime::Error& e) {
        throw WithPlace(e, name, 1);
    }

    int run = 0;
    QString statement;
    qsizetype start = -1;  // offset of the statement's first significant token
    auto flush = [&] {
        const QString text = statement.trimmed();
        // Empty pieces, as between two semicolons or after the last one, are neither executed nor
        // counted.
        if (!text.isEmpty()) {
            try {
                connection.Execute(text);
            } catch (const runtime::Error& e) {
                throw WithPlace(e, name, LineOf(script, start));
            }
            ++run;
        }
        statement.clear();
        start = -1;
    };

    for (const sql::Token& t : tokens) {
        if (t.kind == sql::TokenKind::Comment) {
            // A line comment ends before its line end, which follows as
            // whitespace; a block comment stands for a blank.
            statement += QLatin1Char(' ');
            continue;
        }
        // A semicolon inside a string, a quoted name or a comment belongs to that token, so 'a;b'
        // does not end the statement.
        if (t.IsOp(u";")) {
            flush();
            continue;
        }
        if (start < 0 && t.IsSignificant()) start = t.pos;
        statement += t.text;
    }
    // The last statement may lack its semicolon.
    flush();
    return run;
}

QString ScriptUnreadable(const QString& path) {
    const QFileInfo info(path);
    QString causa;
    if (path.trimmed().isEmpty()) causa = QStringLiteral("falta el nombre del archivo");
    else if (!info.exists()) causa = QStringLiteral("el archivo no existe");
    else if (info.isDir()) causa = QStringLiteral("es una carpeta, no un archivo");
    else if (!info.isReadable()) causa = QStringLiteral("no tiene permiso de lectura");
    if (causa.isEmpty()) return {};
    return QStringLiteral("No se puede leer el archivo de script %1: %2.").arg(QDir::toNativeSeparators(path), causa);
}

int RunScriptFile(Connection& connection, const QString& path) {
    if (const QString causa = ScriptUnreadable(path); !causa.isEmpty())
        throw runtime::Error(runtime::err::FileNotFound, causa, kSource);
    QFile file(path);
    // The check above opens nothing, so opening can still fail, for instance when the file
    // vanished in between.
    if (!file.open(QIODevice::ReadOnly)) {
        throw runtime::Error(runtime::err::FileNotFound,
                             QStringLiteral("No se puede leer el archivo de script %1: no se pudo abrir.")
                                 .arg(QDir::toNativeSeparators(path)),
                             kSource);
    }
    const QString script = QString::fromUtf8(file.readAll());
    return RunScript(connection, script, QFileInfo(path).fileName());
}

void CreateDatabase(const QString& dbPath, const QStringList& scripts) {
    const QFileInfo info(QFileInfo(dbPath).absoluteFilePath());
    if (!info.exists() && !QDir().mkpath(info.absolutePath())) {
        throw runtime::Error(runtime::err::E_FAIL,
                             QStringLiteral("No se puede crear la carpeta %1.")
                                 .arg(QDir::toNativeSeparators(info.absolutePath())),
                             kSource);
    }
    // Throws when the file exists: a database is never replaced.
    const QString path = Connection::CreateDatabase(info.filePath());
    // Creation stays outside the try, so its failure on an existing database never reaches the
    // removal below.
    try {
        Connection connection;
        connection.Open(EmbeddedConnectionString(path));
        for (const QString& script : scripts) RunScriptFile(connection, script);
        connection.Close();
    } catch (...) {
        // The connection is local to the try block, so it is already destroyed when the file is
        // removed.
        QFile::remove(path);
        throw;
    }
}

}  // namespace ado
