// The program folder and the temporary folder.
#pragma once

#include <QString>

namespace runtime {

// TRESQUEL_HOME when set, else ProgramFolderOf the executable's folder.
// No trailing "/".
QString ProgramFolder();
// The program folder of an executable in `executableFolder`: for an
// installed program (<prefix>/bin beside <prefix>/share/tresquel) the
// latter, else the executable's folder itself.
QString ProgramFolderOf(const QString& executableFolder);
// TEMP, else TMP, else the system's temporary folder; always ends in "/".
QString TempFolder();
// The folder with exactly one trailing "/" ("" stays "").
QString AddSlash(const QString& folder);
// A path as the system writes it ("\" separators) in the local form ("/").
QString LocalPath(const QString& path);

}  // namespace runtime
