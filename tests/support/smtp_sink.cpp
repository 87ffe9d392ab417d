/*
 * Turns the options into arguments for the Python mail server and reads back what it took. The
 * count comes from the peer's log, while Raw and Summary open files named by message number in
 * folder_, and Headers searches a summary already read.
 */
#include "smtp_sink.h"

#include "platform/mail/mail_component.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace testing_support {

SmtpSink::SmtpSink() : SmtpSink(Options{}) {}

SmtpSink::SmtpSink(const Options& options) {
    QStringList args{folder_.path()};
    // A password without a user is not passed on.
    if (!options.user.isEmpty())
        args << QStringLiteral("--user") << options.user << QStringLiteral("--password")
             << options.password;
    for (const QString& address : options.refuse) args << QStringLiteral("--refuse") << address;
    if (options.tls) args << QStringLiteral("--tls");
    Start(QStringLiteral("smtp_sink.py"), args, "SMTP sink");
    trusted_ = options.tls && options.trusted;
    // The variable belongs to the whole process, so only one trusted sink should live at a time:
    // the first to end unsets it.
    if (trusted_) qputenv(mail::kVariableCertificados, QFile::encodeName(CaFile()));
}

// Killed before its folder goes.
SmtpSink::~SmtpSink() {
    if (trusted_) qunsetenv(mail::kVariableCertificados);
    // Needed although the base destructor also kills: folder_ is destroyed before that one runs.
    Kill();
}

int SmtpSink::Messages() { return int(Log().filter(QRegularExpression("^MESSAGE ")).size()); }

QByteArray SmtpSink::Raw(int n) const {
    QFile f(folder_.filePath(QString::number(n) + QStringLiteral(".eml")));
    // A message without a file gives empty bytes, as Summary gives an empty object.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QJsonObject SmtpSink::Summary(int n) const {
    QFile f(folder_.filePath(QString::number(n) + QStringLiteral(".json")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

QStringList SmtpSink::Headers(const QJsonObject& summary, const QString& name) {
    QStringList values;
    // Each entry is a name and value pair; repeated names give all their values, in order.
    for (const QJsonValue& h : summary.value(QStringLiteral("headers")).toArray()) {
        const QJsonArray pair = h.toArray();
        if (pair.at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
            values << pair.at(1).toString();
    }
    return values;
}

QString SmtpSink::CaFile() const { return folder_.filePath(QStringLiteral("ca.pem")); }

QString SmtpSink::Header(const QJsonObject& summary, const QString& name) {
    const QStringList values = Headers(summary, name);
    return values.isEmpty() ? QString() : values.first();
}

}  // namespace testing_support
