// Sets an environment variable for one scope and puts back what was there
// (or unsets it) at the end.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace testing_support {

class EnvVar {
public:
    EnvVar(const char* name, const QByteArray& value)
        : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
        qputenv(name, value);
    }
    ~EnvVar() { had_ ? (void)qputenv(name_, old_) : (void)qunsetenv(name_); }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    const char* name_;
    QByteArray old_;
    bool had_;
};

}  // namespace testing_support
