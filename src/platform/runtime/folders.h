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
// reads the user's copy when there is one, unless that copy is empty and the
// installed file is not (the program only created it: it hides nothing).
QString ReadablePath(const QString& path);
// The file a path names, as written: a path into an installed program folder
// becomes the user's copy (the folder made, and on a first write, or over
// an empty copy, the installed file copied there, so appends keep its
// records). Any other path stays as it is.
QString WritablePath(const QString& path);
// The temporary folder every user of the machine shares: TEMP, else TMP,
// else the system's; always ends in "/". Only for KVERR.LOG, which the suite's
// programs look for there; anything else goes to PrivateTempFolder().
QString SharedTempFolder();
// The temporary folder of this user: "tresquel-<user id>" inside
// SharedTempFolder(), made on first use with mode 0700 (owner only) and
// checked on every call. A name already taken by a link, a file, another
// user's folder or a folder of ours that others can enter is refused, never
// used. Ends in "/". When the folder cannot be made or is refused it throws
// runtime::Error (75) with the reason in Spanish; given `reason`, it puts
// the reason there instead and returns a path where nothing is, so that
// whatever is written there fails: the folder's own path when it could not be
// made, one under /dev/null when its name was refused.
QString PrivateTempFolder(QString* reason = nullptr);
// The folder `relative` ("a/b/c") inside PrivateTempFolder(), each level
// made owner-only when missing; a level that is a link or anything but a
// folder of this user is refused (runtime::Error 75), so nothing is written
// through it. Ends in "/".
QString MakePrivateTempSubfolder(const QString& relative);
// The folder with exactly one trailing "/" ("" stays "").
QString AddSlash(const QString& folder);
// A path as the system writes it ("\" separators) in the local form ("/").
QString LocalPath(const QString& path);

}  // namespace runtime
