// Spanish texts for the causes the system reports in English: an errno
// value, or the text that strerror gives for one (which is what Qt's file,
// process and serial port errors say on Linux).
#pragma once

#include <QString>

namespace runtime {

// The cause of an errno value in Spanish ("Error de entrada/salida").
QString TextoDeErrno(int numero);

// A system text in Spanish: strerror's text of an errno value becomes that
// value's Spanish text; any other text stays as it is.
QString CausaEnCastellano(const QString& texto);

}  // namespace runtime
