// Paths of temporary files for reports to attach.
#pragma once

#include <QString>

// The path <user's temporary folder>/<name><extension>; without a name, the
// time of day "hhmmss" of the program's clock is the name. Extension gains a
// leading "." when it has none, also in the caller's variable. A file
// already at that path is deleted; a file that cannot be deleted stays and
// the path is returned all the same; so is the path when the folder cannot
// be made. The folder is runtime::PrivateTempFolder() (this user's only), so
// other users neither read these files nor collide with their names.
QString ArchivoTemporal(const QString& Nombre, QString& Extension);

// Deletes the file when ArchivoTemporal handed out its path in this run; any
// other file (one the user chose, a voucher's mail folder) stays.
void BorraArchivoTemporal(const QString& ruta);
