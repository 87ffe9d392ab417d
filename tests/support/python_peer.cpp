/*
 * Runs Python scripts from tests/support as child processes, either to their end or as a peer that
 * stays up. Start reads standard output up to the first newline to get the port and hands the
 * bytes after it to pending_, from which Log later cuts whole lines. port_ is set only on success,
 * so Started() stays false after a failed start.
 */
#include "python_peer.h"

#include <QDeadlineTimer>
#include <gtest/gtest.h>

namespace testing_support {

namespace {
QString Script(const QString& name) {
    return QStringLiteral(TRESQUEL_SOURCE_DIR_DEFAULT "/tests/support/") + name;
}
}  // namespace

QByteArray RunPython(const QString& script, const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(TRESQUEL_PYTHON3), QStringList{Script(script)} + args);
    // A script that reads its standard input sees the end at once instead of waiting for data.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        ADD_FAILURE() << script.toStdString() << " did not end within 60 s";
        p.kill();
        p.waitForFinished();
    }
    const QByteArray err = p.readAllStandardError();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !err.isEmpty())
        ADD_FAILURE() << script.toStdString() << " failed: " << err.toStdString();
    return p.readAllStandardOutput();
}

void PythonPeer::Start(const QString& script, const QStringList& args, const char* what) {
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(QStringLiteral(TRESQUEL_PYTHON3),
                   QStringList{Script(script)} + args);
    // A loaded machine (a parallel test run) can take long to start Python.
    QDeadlineTimer deadline(30000);
    QByteArray first;
    while (!deadline.hasExpired() && !first.contains('\n')) {
        // Gives each wait what is left of the deadline, at least 1 ms. A wait without data ends
        // the loop only if the process has stopped.
        if (!process_.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) {
            if (process_.state() == QProcess::NotRunning) break;
            continue;
        }
        first += process_.readAllStandardOutput();
    }
    const int nl = first.indexOf('\n');
    bool ok = false;
    // An empty first line (nl 0) counts as no port; "40213\n" has nl 5 and gives 40213.
    const int port = nl > 0 ? first.left(nl).trimmed().toInt(&ok) : 0;
    if (!ok || port <= 0) {
        ADD_FAILURE() << "the " << what << " gave no port within 5 s: "
                      << process_.readAllStandardError().toStdString();
        Kill();
        return;
    }
    port_ = quint16(port);
    // Events that came in the same read as the port are kept here, or Log would lose them.
    pending_ = first.mid(nl + 1);
}

PythonPeer::~PythonPeer() { Kill(); }

void PythonPeer::Kill() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QStringList PythonPeer::Log() {
    // A line may come just after the reply that the client acted on: a short
    // wait takes the lines of the client's last steps.
    if (process_.state() != QProcess::NotRunning) process_.waitForReadyRead(100);
    pending_ += process_.readAllStandardOutput();
    int nl;
    while ((nl = pending_.indexOf('\n')) >= 0) {
        const QByteArray line = pending_.left(nl).trimmed();
        // A last piece without its newline stays in pending_ until a later call completes it.
        pending_.remove(0, nl + 1);
        if (!line.isEmpty()) log_ << QString::fromUtf8(line);
    }
    return log_;
}

}  // namespace testing_support
