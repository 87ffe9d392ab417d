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
