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
// The temporary folder of this user: "tresquel-<user id>" inside SharedTempFolder(),
// made on first use with mode 0700 (owner only) and checked on every call to
// be a real folder (not a link) of this user with no access for others. When
// that name is taken by something else, a fresh folder of this user with a
// unique name serves for the rest of the run. Ends in "/". When no such
// folder can be made (a read-only or full temporary folder) it throws
// runtime::Error (75) with the reason; given `reason`, it puts the reason
// there instead and returns the folder's path all the same (nothing exists
// there, so whatever is written there fails).
QString PrivateTempFolder(QString* reason = nullptr);
// The folder with exactly one trailing "/" ("" stays "").
QString AddSlash(const QString& folder);
// A path as the system writes it ("\" separators) in the local form ("/").
QString LocalPath(const QString& path);

}  // namespace runtime
