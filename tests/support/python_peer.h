// A test peer written in Python (tests/support/*.py) run with Debian's
// python3 on 127.0.0.1: the script prints its free port on the first line,
// then one event a line. Start fails the running test (never skips it) when
// no port comes within 5 s. The script ends by itself when the test program
// ends (its standard input closes).
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testing_support {

class PythonPeer {
public:
    PythonPeer(const PythonPeer&) = delete;
    PythonPeer& operator=(const PythonPeer&) = delete;

    bool Started() const { return port_ != 0; }
    quint16 Port() const { return port_; }
    QString PortText() const { return QString::number(port_); }
    QString Host() const { return QStringLiteral("127.0.0.1"); }

    // Kills the peer at once (a server gone in the middle of a run).
    void Kill();
    // The events the peer printed after its port, one a line.
    QStringList Log();

protected:
    PythonPeer() = default;
    ~PythonPeer();
    // Runs tests/support/<script> with args; what names the peer in the failure.
    void Start(const QString& script, const QStringList& args, const char* what);

private:
    QProcess process_;
    quint16 port_ = 0;
    QStringList log_;
    QByteArray pending_;
};

// Runs tests/support/<script> with args to its end (at most 60 s) and gives
// what it printed; a script that fails or prints to its error output fails
// the running test.
QByteArray RunPython(const QString& script, const QStringList& args);

}  // namespace testing_support
