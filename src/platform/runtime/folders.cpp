#include "folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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

QString TempFolder() {
    QString temp = qEnvironmentVariable("TEMP");
    if (temp.isEmpty()) temp = qEnvironmentVariable("TMP");
    if (temp.isEmpty()) temp = QDir::tempPath();
    return AddSlash(temp);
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
