// A real SMTP server for a test: tests/support/smtp_sink.py (aiosmtpd) on
// 127.0.0.1 and a free port, keeping every message it takes in a folder of
// its own. The constructor starts it and fails the running test (never skips
// it) when no port comes within 5 s; the destructor kills it.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "python_peer.h"

namespace testing_support {

class SmtpSink : public PythonPeer {
public:
    struct Options {
        QString user;               // non-empty: AUTH offered and required
        QString password;
        QStringList refuse;         // recipients answered with 550
        bool tls = false;           // STARTTLS offered and required
        bool trusted = true;        // with tls: the mail component trusts the
                                    // sink's certificate while the sink lives
    };

    SmtpSink();
    explicit SmtpSink(const Options& options);
    ~SmtpSink();

    // Log() holds "CONNECT", "CMD STARTTLS", "CMD AUTH", "AUTH OK u",
    // "AUTH FAIL u", "MAIL a", "RCPT b", "REFUSE b", "NOOP", "MESSAGE n".
    // How many messages the server took.
    int Messages();
    // Message n (from 1): the raw bytes, and the parser's summary.
    QByteArray Raw(int n) const;
    QJsonObject Summary(int n) const;
    // The decoded value of the first header of that name in the summary.
    static QString Header(const QJsonObject& summary, const QString& name);
    static QStringList Headers(const QJsonObject& summary, const QString& name);

    // With tls: the sink's certificate, for the client to trust.
    QString CaFile() const;

private:
    QTemporaryDir folder_;
    bool trusted_ = false;
};

}  // namespace testing_support
