// Small file, path and time helpers shared across the program.
#pragma once

#include <QString>
#include <QVariant>

// Whether the path names a file that opens for reading (a folder does not).
bool PuedeAbrirArchivo(const QString& path);
// The same after removing every double quote from the path.
bool ExisteArchivo(const QString& path);
// Copies the source over the destination, bytes unchanged, any size.
// A missing source gives False and leaves the destination untouched; a
// file copied onto itself is left as it is (True).
bool CopiaArchivo(const QString& origen, const QString& destino);
// The path completed against the program folder: a relative folder (no
// ".", or "." first) gives <program folder>/<path>/, a relative file
// <program folder>/<path>; an absolute path (leading "/", "\\" or a drive
// "X:") stays, a folder gaining its trailing "/". Two characters or fewer
// give "".
QString RutaCompleta(const QString& path);
// The count of minutes as a time text. The separator is the setting
// "SeparadorHora" (":" when blank or when ForzarDosPuntos): 90 gives
// "01:30" with Horas 1 and Minutos 30, -90 gives "-01:30" (-1, -30). With
// the separator "." the hours as a decimal number: 90 gives "1.50", 30
// gives ".50", and the out arguments stay as they were. A count that is
// not a number throws runtime::Error 13; one beyond 32 bits, Error 6.
QString MinutosAHoras(const QVariant& cantidad, long& Horas, long& Minutos, bool ForzarDosPuntos);
// Whether the text holds an apostrophe.
bool TieneComilla(const QString& texto);

namespace data_access {
// MinutosAHoras with the separator given (the setting's value).
QString MinutosAHorasCon(const QString& separador, const QVariant& cantidad, long& Horas,
                         long& Minutos, bool ForzarDosPuntos);
}  // namespace data_access
