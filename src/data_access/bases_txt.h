// BASES.TXT: the connections that operators registered, shared with the
// other programs of the suite. Windows-1252 text, CRLF line ends, one line
// per connection:
//
//   name,database,user,encoded password,server
//
// The name is the database in capitals, " / ", the server in capitals cut
// before its ":". The server carries "#" first for Oracle.
//
// Reading: a line ends at CR LF, LF or a lone CR; items are separated by
// "," or a line end, blanks and tabs around
// an item are dropped, an item in double quotes keeps its commas, and items
// are taken five at a time as one record, across lines. Empty lines are
// skipped. Writing: one line per call, each field trimmed; a field holding
// a comma is written in double quotes so that it never shifts the records
// after it. Every other line is written exactly as the suite writes it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace data_access {

// One record as stored: the password still encoded.
struct RegistroBase {
    QString Nombre;
    QString Base;
    QString Usuario;
    QString Password;
    QString Servidor;
};

// What a reading of the file gives: the complete records in file order,
// and the items of an incomplete last record (empty when there is none).
struct LecturaBases {
    QList<RegistroBase> Registros;
    QStringList Sobrantes;
    bool Incompleta() const { return !Sobrantes.isEmpty(); }
};

// The program folder's BASES.TXT (found without regard to case; that exact
// name when there is none).
QString ArchivoBasesDelPrograma();
// The file as read: the program folder's, or for an installed program the
// user's copy once a registration wrote one (runtime::ReadablePath).
QString ArchivoBases();

// The items of the text, in order (the reading rules above).
QStringList ItemsBases(const QString& text);
// The records of Windows-1252 bytes.
LecturaBases LeeBases(const QByteArray& bytes);
// The records of the file. A missing file gives none; a file that cannot
// be read throws runtime::Error 75.
LecturaBases LeeArchivoBases(const QString& path);

// Error 62: the file ends inside a record.
[[noreturn]] void ErrorFinDeArchivo();

// The line for one connection, without its CRLF. The password is encoded
// here. A second server part adds "/" + part + ":"; Oracle puts "#" first.
QString LineaBase(const QString& name, const QString& database, const QString& user,
                  const QString& password, const QString& server,
                  const QString& secondServer = {}, bool oracle = false);

// Appends the line of one connection to BASES.TXT (created when missing;
// for an installed program, the user's copy, which starts as a copy of the
// installed file).
// A file whose last line has no line end gets one first, so the new line
// never joins it. A value that would not read back as itself (a quote next
// to a comma, a leading quote, a line break, a character Windows-1252 cannot
// hold) throws runtime::Error 5 and nothing is written. Throws
// runtime::Error 75 when it cannot write.
void AgregaBaseEnArchivo(const QString& name, const QString& database, const QString& user,
                         const QString& password, const QString& server,
                         const QString& secondServer = {}, bool oracle = false);

}  // namespace data_access
