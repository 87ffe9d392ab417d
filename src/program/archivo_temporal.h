// Paths of temporary files for reports to attach.
#pragma once

#include <QString>

// The path <temporary folder>/<name><extension>; without a name, the time of
// day "hhmmss" of the program's clock is the name. Extension gains a leading
// "." when it has none, also in the caller's variable. A file already at
// that path is deleted; a file that cannot be deleted stays and the path is
// returned all the same. The temporary folder is runtime::TempFolder().
QString ArchivoTemporal(const QString& Nombre, QString& Extension);
