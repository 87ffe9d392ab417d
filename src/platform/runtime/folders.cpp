#include "folders.h"

#include "system_texts.h"

#include "error.h"
#include "settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace runtime {

namespace {

QString withoutTrailingSlashes(const QString& folder) {
    QString f = folder;
    while (f.size() > 1 && (f.endsWith(QLatin1Char('/')) || f.endsWith(QLatin1Char('\\')))) f.chop(1);
    return f;
}

}  // namespace

QString ProgramFolder() {
    QString home = qEnvironmentVariable("TRESQUEL_HOME");
    if (!home.isEmpty()) return withoutTrailingSlashes(home);
    if (QCoreApplication::instance()) return ProgramFolderOf(QCoreApplication::applicationDirPath());
    return QDir::currentPath();
}

QString ProgramFolderOf(const QString& executableFolder) {
    const QString bin = withoutTrailingSlashes(executableFolder);
    if (QFileInfo(bin).fileName() == QLatin1String("bin")) {
        const QString installed = QDir::cleanPath(bin + QStringLiteral("/../share/tresquel"));
        if (QFileInfo(installed).isDir()) return installed;
    }
    return bin;
}

namespace {

bool InstalledProgramFolder() {
    if (!qEnvironmentVariable("TRESQUEL_HOME").isEmpty() || !QCoreApplication::instance()) return false;
    const QString bin = withoutTrailingSlashes(QCoreApplication::applicationDirPath());
    return ProgramFolderOf(bin) != bin;
}

// The user's copy of a file of the installed program folder; "" for any
// other path.
QString UserCopy(const QString& path) {
    if (!InstalledProgramFolder()) return {};
    const QFileInfo file(LocalPath(path));
    if (QDir::cleanPath(file.absolutePath()) != QDir::cleanPath(ProgramFolder())) return {};
    return AddSlash(SettingsFolder()) + file.fileName();
}

// A user copy of no bytes beside an installed file that has some: the
// program only created it (a lookup leaves an empty file behind), so it
// holds nothing of the user's and never hides the installed file.
bool CopiaSoloCreada(const QString& copy, const QString& installed) {
    const QFileInfo c(copy), i(installed);
    return c.isFile() && c.size() == 0 && i.isFile() && i.size() > 0;
}

}  // namespace

QString ReadablePath(const QString& path) {
    const QString copy = UserCopy(path);
    if (copy.isEmpty() || !QFileInfo::exists(copy) || CopiaSoloCreada(copy, LocalPath(path))) return path;
    return copy;
}

QString WritablePath(const QString& path) {
    const QString copy = UserCopy(path);
    if (copy.isEmpty()) return path;
    const QString installed = LocalPath(path);
    // An empty copy goes (nothing is lost) so that the installed records are
    // copied first and a write keeps them.
    if (CopiaSoloCreada(copy, installed)) QFile::remove(copy);
    if (!QFileInfo::exists(copy)) {
        QDir().mkpath(SettingsFolder());
        if (QFileInfo(installed).isFile() && QFile::copy(installed, copy))
            QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    }
    return copy;
}

QString SharedTempFolder() {
    QString temp = qEnvironmentVariable("TEMP");
    if (temp.isEmpty()) temp = qEnvironmentVariable("TMP");
    if (temp.isEmpty()) temp = QDir::tempPath();
    return AddSlash(temp);
}

namespace {

#ifdef Q_OS_UNIX
// Said after the reason a folder of that name is refused: the user can
// neither use it nor, in a shared folder, take it over.
QString QueHacer() { return QStringLiteral(". Bórrela o indique otra carpeta temporal en la variable TEMP."); }

QString Motivo(int numero) { return TextoDeErrno(numero).toLower(); }

// Why the folder at the path may not serve as this user's private folder,
// or "" when it is a real folder (not a link) of this user that nobody else
// can enter.
QString PorQueNoEsPropia(const QByteArray& ruta) {
    struct stat st {};
    if (::lstat(ruta.constData(), &st) != 0) return Motivo(errno);
    if (S_ISLNK(st.st_mode)) return QStringLiteral("es un enlace, no una carpeta") + QueHacer();
    if (!S_ISDIR(st.st_mode)) return QStringLiteral("no es una carpeta") + QueHacer();
    if (st.st_uid != ::geteuid()) return QStringLiteral("pertenece a otro usuario") + QueHacer();
    // The set-group bit a parent folder passes on gives nobody access.
    if ((st.st_mode & 0777) != 0700)
        return QStringLiteral("sus permisos son %1 y deben ser 0700 (solo este usuario)")
                   .arg(st.st_mode & 0777, 4, 8, QLatin1Char('0')) +
               QueHacer();
    return {};
}
#endif

// The user's folder without its "/"; on failure the reason is set and, when
// something not ours holds the name, `refusada` too.
QString CarpetaUsuario(QString* motivo, bool* refusada) {
    const QString base = SharedTempFolder();
#ifdef Q_OS_UNIX
    const QString carpeta = base + QStringLiteral("tresquel-%1").arg(::geteuid());
    const QByteArray ruta = QFile::encodeName(carpeta);
    if (::mkdir(ruta.constData(), 0700) != 0 && errno != EEXIST) {
        *motivo = Motivo(errno);
        return carpeta;
    }
    // Made now or found there: checked either way, never narrowed or
    // replaced, since whoever could enter it may have left something inside.
    *motivo = PorQueNoEsPropia(ruta);
    *refusada = !motivo->isEmpty();
    return carpeta;
#else
    // Elsewhere the temporary folder already belongs to the user.
    (void)refusada;
    const QString carpeta = base + QStringLiteral("tresquel");
    if (!QDir().mkpath(carpeta)) *motivo = QStringLiteral("no se puede crear");
    return carpeta;
#endif
}

}  // namespace

QString PrivateTempFolder(QString* reason) {
    QString motivo;
    bool refusada = false;
    const QString carpeta = CarpetaUsuario(&motivo, &refusada);
    if (motivo.isEmpty()) return carpeta + QLatin1Char('/');
    const QString texto =
        QStringLiteral("No se pudo preparar la carpeta temporal ") + carpeta + QStringLiteral(": ") + motivo;
    if (!reason) throw Error(75, texto, QStringLiteral("Carpeta temporal"));
    *reason = texto;
    // A folder that could not be made names itself (nothing is there). A
    // refused name is never handed out: a path through a device file, where
    // nothing can be made or written whoever the user.
    if (refusada) return QStringLiteral("/dev/null/") + QFileInfo(carpeta).fileName() + QLatin1Char('/');
    return carpeta + QLatin1Char('/');
}

QString MakePrivateTempSubfolder(const QString& relative) {
    QString carpeta = PrivateTempFolder();
    for (const QString& nivel : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        carpeta += nivel;
#ifdef Q_OS_UNIX
        const QByteArray ruta = QFile::encodeName(carpeta);
        QString motivo;
        if (::mkdir(ruta.constData(), 0700) != 0 && errno != EEXIST) motivo = Motivo(errno);
        struct stat st {};
        if (motivo.isEmpty() && ::lstat(ruta.constData(), &st) != 0) motivo = Motivo(errno);
        if (motivo.isEmpty() && (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()))
            motivo = S_ISLNK(st.st_mode) ? QStringLiteral("es un enlace, no una carpeta")
                                         : QStringLiteral("no es una carpeta de este usuario");
#else
        const QString motivo = QDir().mkpath(carpeta) ? QString() : QStringLiteral("no se puede crear");
#endif
        if (!motivo.isEmpty())
            throw Error(75, QStringLiteral("No se pudo crear la carpeta ") + carpeta + QStringLiteral(": ") + motivo,
                        QStringLiteral("Carpeta temporal"));
        carpeta += QLatin1Char('/');
    }
    return carpeta;
}

QString AddSlash(const QString& folder) {
    if (folder.isEmpty()) return {};
    QString f = withoutTrailingSlashes(folder);
    if (f == QLatin1String("/") || f == QLatin1String("\\")) return QStringLiteral("/");
    return f + QLatin1Char('/');
}

QString LocalPath(const QString& path) {
    QString p = path;
    return p.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

}  // namespace runtime
