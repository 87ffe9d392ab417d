// The program folder and the temporary folder.
#pragma once

#include <QString>

namespace runtime {

// TRESQUEL_HOME when set, else the executable's folder. No trailing "/".
QString ProgramFolder();
// TEMP, else TMP, else the system's temporary folder; always ends in "/".
QString TempFolder();
// The folder with exactly one trailing "/" ("" stays "").
QString AddSlash(const QString& folder);
// A path as the system writes it ("\" separators) in the local form ("/").
QString LocalPath(const QString& path);

}  // namespace runtime
