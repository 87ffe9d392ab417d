// A temporary program folder for one test: TRESQUEL_HOME names it and TEMP
// names its "tmp" subfolder, both restored when the test ends.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testing_support {

class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();

    QString path() const { return dir_.path(); }      // no trailing "/"
    QString tempPath() const { return dir_.path() + "/tmp"; }
    // The user's private folder inside tempPath() (runtime::PrivateTempFolder),
    // made on first use; no trailing "/".
    QString userTempPath() const;
    QString file(const QString& name) const { return dir_.path() + "/" + name; }
    // Writes bytes to a file of the folder; returns its path.
    QString write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;

private:
    QTemporaryDir dir_;
    QByteArray oldHome_, oldTemp_, oldTmp_;
    bool hadHome_, hadTemp_, hadTmp_;
};

// The source tree (for db/schema.sql and the report files).
QString SourceDir();

}  // namespace testing_support
