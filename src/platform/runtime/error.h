// The error object of the runtime: what a failing step throws.
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace runtime {

// ADO's and the runtime's error numbers that the system tests.
namespace err {
constexpr long E_FAIL = -2147467259;            // 0x80004005
constexpr long adErrObjectClosed = 3704;
constexpr long adErrObjectOpen = 3705;
constexpr long adErrObjectNotOpen = 3709;       // connection cannot be used
constexpr long adErrNoCurrentRecord = 3021;
constexpr long adErrProviderNotFound = 3706;
constexpr long adErrInvalidArgument = 3001;
constexpr long adErrItemNotFound = 3265;
constexpr long adErrFeatureNotAvailable = 3251;
constexpr long adErrOperationCancelled = 3219;
constexpr long DB_E_ERRORSINCOMMAND = -2147217900;   // 0x80040E14 command text
constexpr long DB_E_INTEGRITYVIOLATION = -2147217873; // 0x80040E2F integrity
constexpr long DB_E_NOTABLE = -2147217865;          // 0x80040E37 missing object
constexpr long DB_E_ABORTLIMITREACHED = -2147217871; // 0x80040E31 time-out
constexpr long DB_E_CANTCONVERTVALUE = -2147217913; // 0x80040E07 conversion
constexpr long DB_E_DATAOVERFLOW = -2147217833;     // 0x80040E57 truncation
constexpr long FileNotFound = 53;
constexpr long TypeMismatch = 13;
constexpr long InvalidProcedureCall = 5;
// SQL Server's native numbers.
constexpr long NativeDuplicateKey = 2627;
constexpr long NativeForeignKey = 547;
constexpr long NativeTruncation = 8152;
}  // namespace err

class Error : public std::exception {
public:
    Error() = default;
    Error(long number, QString description, QString source = {},
          long nativeError = 0, QString sqlState = {});

    long Number = 0;
    QString Description;
    QString Source;
    long NativeError = 0;
    QString SQLState;

    const char* what() const noexcept override;

private:
    QByteArray what_;
};

// Thrown by runtime::End() when the operator's "end the program" returns
// (only the scripted operator of the tests does): unwinds the routine.
class ProgramEnded : public std::exception {
public:
    const char* what() const noexcept override { return "program ended"; }
};

}  // namespace runtime
