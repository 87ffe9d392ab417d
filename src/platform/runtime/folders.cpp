#include "folders.h"

#include "error.h"
#include "settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdlib>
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

}  // namespace

QString ReadablePath(const QString& path) {
    const QString copy = UserCopy(path);
    return !copy.isEmpty() && QFileInfo::exists(copy) ? copy : path;
}

QString WritablePath(const QString& path) {
    const QString copy = UserCopy(path);
    if (copy.isEmpty()) return path;
    if (!QFileInfo::exists(copy)) {
        QDir().mkpath(SettingsFolder());
        const QString installed = LocalPath(path);
        if (QFileInfo(installed).isFile() && QFile::copy(installed, copy))
            QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    }
    return copy;
}

QString TempFolder() {
    QString temp = qEnvironmentVariable("TEMP");
    if (temp.isEmpty()) temp = qEnvironmentVariable("TMP");
    if (temp.isEmpty()) temp = QDir::tempPath();
    return AddSlash(temp);
}

namespace {

#ifdef Q_OS_UNIX
QString Motivo(int numero) { return QString::fromLocal8Bit(std::strerror(numero)); }

// True when the path is a folder (not a link) of this user that nobody else
// can enter; a folder of this user with wider rights is narrowed first.
bool EsCarpetaPropia(const QByteArray& ruta) {
    struct stat st {};
    if (::lstat(ruta.constData(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    if ((st.st_mode & 077) != 0 && ::chmod(ruta.constData(), 0700) != 0) return false;
    return true;
}
#endif

// The user's folder without its "/"; on failure the reason is set and the
// path returned is one where nothing exists.
QString CarpetaUsuario(QString* motivo) {
    const QString base = TempFolder();
#ifdef Q_OS_UNIX
    const QString carpeta = base + QStringLiteral("tresquel-%1").arg(::geteuid());
    const QByteArray ruta = QFile::encodeName(carpeta);
    if (::mkdir(ruta.constData(), 0700) != 0 && errno != EEXIST) {
        *motivo = Motivo(errno);
        return carpeta;
    }
    if (EsCarpetaPropia(ruta)) return carpeta;
    // The name is taken (by another user, or by a link): a folder of our own
    // with a unique name, the same one for the rest of the run.
    static QMutex mutex;
    static QHash<QString, QString> propias;
    QMutexLocker lock(&mutex);
    const QString previa = propias.value(base);
    if (!previa.isEmpty() && EsCarpetaPropia(QFile::encodeName(previa))) return previa;
    const QByteArray plantilla = ruta + "-XXXXXX";
    QByteArray unica = plantilla;
    if (!::mkdtemp(unica.data())) {
        *motivo = Motivo(errno);
        return QFile::decodeName(plantilla);
    }
    const QString nueva = QFile::decodeName(unica);
    propias.insert(base, nueva);
    return nueva;
#else
    // Elsewhere the temporary folder already belongs to the user.
    const QString carpeta = base + QStringLiteral("tresquel");
    if (!QDir().mkpath(carpeta)) *motivo = QStringLiteral("no se puede crear");
    return carpeta;
#endif
}

}  // namespace

QString UserTempFolder(QString* reason) {
    QString motivo;
    const QString carpeta = CarpetaUsuario(&motivo);
    if (!motivo.isEmpty()) {
        const QString texto =
            QStringLiteral("No se pudo preparar la carpeta temporal ") + carpeta + QStringLiteral(": ") + motivo;
        if (!reason) throw Error(75, texto, QStringLiteral("Carpeta temporal"));
        *reason = texto;
    }
    return carpeta + QLatin1Char('/');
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
