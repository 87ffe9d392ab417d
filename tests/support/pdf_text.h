// The text of a PDF as pdftotext reads it back, for tests that check what a
// printed or exported document says.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testing_support {

// The text of `path` (pages first..last when given), laid out as on the page
// unless `layout` is false. A generous wait: the tests run on loaded machines.
inline QString PdfText(const QString& path, int first = 0, int last = 0, bool layout = true) {
    QStringList args;
    if (layout) args << QStringLiteral("-layout");
    if (first > 0) args << QStringLiteral("-f") << QString::number(first);
    if (last > 0) args << QStringLiteral("-l") << QString::number(last);
    args << path << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace testing_support
