/*
 * Points TRESQUEL_HOME and TEMP into a temporary folder and removes TMP while the object lives,
 * then restores all three.
 */
#include "temp_program_folder.h"

#include "platform/runtime/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testing_support {

TempProgramFolder::TempProgramFolder()
    : oldHome_(qgetenv("TRESQUEL_HOME")), oldTemp_(qgetenv("TEMP")), oldTmp_(qgetenv("TMP")),
      hadHome_(qEnvironmentVariableIsSet("TRESQUEL_HOME")),
      hadTemp_(qEnvironmentVariableIsSet("TEMP")), hadTmp_(qEnvironmentVariableIsSet("TMP")) {
    QDir().mkpath(tempPath());
    qputenv("TRESQUEL_HOME", path().toLocal8Bit());
    qputenv("TEMP", tempPath().toLocal8Bit());
    qunsetenv("TMP");
}

TempProgramFolder::~TempProgramFolder() {
    auto restore = [](const char* name, bool had, const QByteArray& v) {
        if (had) qputenv(name, v); else qunsetenv(name);
    };
    restore("TRESQUEL_HOME", hadHome_, oldHome_);
    restore("TEMP", hadTemp_, oldTemp_);
    restore("TMP", hadTmp_, oldTmp_);
}

// Drops the last character, so the folder name must not be empty.
QString TempProgramFolder::userTempPath() const { return runtime::PrivateTempFolder().chopped(1); }

QString TempProgramFolder::write(const QString& name, const QByteArray& bytes) const {
    QString p = file(name);
    // Lets a name hold subfolders: for "a/b.txt" the folder "a" is made first.
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return p;
}

QByteArray TempProgramFolder::read(const QString& name) const {
    QFile f(file(name));
    // A file that cannot be opened reads the same as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString SourceDir() {
    QString s = qEnvironmentVariable("TRESQUEL_SOURCE_DIR");
    // A variable set to nothing counts as not set.
    return s.isEmpty() ? QStringLiteral(TRESQUEL_SOURCE_DIR_DEFAULT) : s;
}

}  // namespace testing_support
