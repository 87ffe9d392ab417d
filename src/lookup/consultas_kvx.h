// The lookup definition file consultas.kvx: fixed records of 1202 bytes
// (Nombre 100, Tabla 100, Columnas 500, Condicion 500, CR LF), Windows-1252,
// padded with blanks. A definition says which columns a lookup of a table
// shows, in which order, and an optional condition. The first record whose
// table matches wins; the program only appends records.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

struct RegistroConsulta {
    static constexpr int kLargo = 1202;

    QString Nombre;
    QString Tabla;
    QString Columnas;   // "|A|B|"
    QString Condicion;  // without the keyword WHERE
    QByteArray FinLinea = QByteArrayLiteral("\r\n");

    // The record's 1202 bytes.
    QByteArray Bytes() const;
    // The record of 1202 bytes (a shorter buffer is filled with blanks).
    static RegistroConsulta DeBytes(const QByteArray& bytes);
    // A field without NUL and 0xFF fillers, trimmed of blanks.
    static QString Limpio(const QString& campo);
};

// The path of consultas.kvx: the lookup class's gRutaMascaraConsultas, or
// the program folder's file when that is blank (the user's copy of an
// installed program's file when there is one).
QString RutaConsultas();

// The first definition whose table is `tabla` (trimmed, any case); none when
// the file is missing or holds no such record. Only complete records count.
std::optional<RegistroConsulta> BuscaDefinicionConsulta(const QString& ruta, const QString& tabla);

// The table's columns as a select list ("*" when there is no definition or
// it lists none) and its first column ("" without a definition). A
// definition of one column gives that column. "STK_MA_ARTICULOS" without a
// record of its own uses the V_MA_ARTICULOS one with its prefix and the
// stock columns. The last argument is kept for the callers and has no effect.
void LeeMascaraConsulta(const QString& tabla, QString& columnas, QString& primeraColumna,
                        int reservado = 4);

// Appends the records after the last complete record of the file (an
// incomplete tail is overwritten; a file of the installed program folder is
// the user's copy). Throws runtime::Error when it cannot.
void AgregaRegistrosConsulta(const QString& ruta, const QList<RegistroConsulta>& registros);

// Appends the eleven default definitions; a failure goes to the caller.
void CreaConsultasDefault();
// For "v_mv_tropa" and "V_MV_TROPA_STOCK" (any case) appends the table's
// definition and stores its column widths; any other name does nothing.
// Failures end it without a word.
void CreaConsultaTropaDefault(const QString& tabla);
