// The parameter string the suite's programs start one another with
// (" ; @server=S; @dbname=D; @usuario=U; @Password=P; ...") and the host
// part of a server text.
#pragma once

#include "data_access/launcher.h"

#include <QString>

// The value of one key of the parameter string, read as the suite reads it:
// the first occurrence of the key anywhere, without regard to case (so
// "@Usuario" also matches the start of "@UsuarioLogeado"); the text from
// the end of the key up to the next ";", or as many characters as the key
// has when no ";" follows; every "=" removed; blanks trimmed at both ends.
// `defecto` when the key does not occur.
QString LeeParametro(const QString& cadena, const QString& clave, const QString& defecto = {});

// The parameter string of the values (CadenaParametros, the launcher's
// layout) when every one travels: a value that LeeParametro would
// not read back as it was given (one holding ";" or "=", blanks at an end,
// another key's name) cannot travel in it: runtime::Error 5 naming the
// parameter that would be misread.
QString ArmaCadenaParametros(const ParametrosSesion& p);

// The string built from the workstation's connection entries of the
// settings file (section `seccion`, keys "Servidor", "DbName", "Usuario",
// "UserPassWord"; user and password stored encoded, defaults "Korvane" and
// "brenqol"), with every "|" removed from the four values.
QString CadenaParametrosDesdeIni(const QString& archivoIni, const QString& seccion);

// The host of a server text: what follows the first "/" (the whole text
// when it has none), cut before the first ":". "SRV/SQL01:1433" -> "SQL01".
QString ExtraeServidor(const QString& servidor);
