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
// An installed program's folder (share/tresquel found beside bin/,
// TRESQUEL_HOME unset) belongs to the package: the program never writes
// there. The files it keeps beside the program folder's (the lookups'
// definitions and widths, the station file, the error logs) go to the
// user's copy of the same name in the settings folder instead.
//
// The file a path names, as read: a path into an installed program folder
// reads the user's copy when there is one.
QString ReadablePath(const QString& path);
// The file a path names, as written: a path into an installed program folder
// becomes the user's copy (the folder made, and on a first write the
// installed file copied there, so appends keep its records). Any other path
// stays as it is.
QString WritablePath(const QString& path);
// TEMP, else TMP, else the system's temporary folder; always ends in "/".
QString TempFolder();
// The temporary folder of this user: "tresquel-<user id>" inside TempFolder(),
// made on first use with mode 0700 (owner only) and checked on every call to
// be a real folder (not a link) of this user with no access for others. When
// that name is taken by something else, a fresh folder of this user with a
// unique name serves for the rest of the run. Ends in "/". When no such
// folder can be made (a read-only or full temporary folder) it throws
// runtime::Error (75) with the reason; given `reason`, it puts the reason
// there instead and returns the folder's path all the same (nothing exists
// there, so whatever is written there fails).
QString UserTempFolder(QString* reason = nullptr);
// The folder with exactly one trailing "/" ("" stays "").
QString AddSlash(const QString& folder);
// A path as the system writes it ("\" separators) in the local form ("/").
QString LocalPath(const QString& path);

}  // namespace runtime
