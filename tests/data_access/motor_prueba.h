// A DB_Dll whose calls to the database fail on demand (a lost connection
// cannot be provoked on the embedded engine) and are recorded. Failures are
// added to the connection's errors as a provider's are, then thrown.
#pragma once

#include "data_access/db_dll.h"
#include "platform/runtime/error.h"

#include <QStringList>
#include <functional>

namespace data_access_test {

class MotorPrueba : public DB_Dll {
public:
    int fallosApertura = 0;     // the next opens of the connection that fail
    long numeroFalloApertura = runtime::err::E_FAIL;
    bool errorDeProveedor = true;  // whether a failure is listed in the errors
    int fallosBaseDefecto = 0;  // the next settings of the default database that fail
    int fallosRecordset = 0;    // the next recordset opens that fail
    long numeroFalloRecordset = runtime::err::E_FAIL;
    // Runs instead of each statement when set (it may add errors and throw).
    std::function<void(DB_Dll&, const QString&)> alEjecutar;

    QStringList ejecutadas;     // statements sent
    QStringList consultas;      // queries opened
    int aperturas = 0;          // opens of the connection tried
    int aperturasRecordset = 0;

    // Records the error as the provider's (when asked) and throws it.
    [[noreturn]] void Falla(ado::Connection& cn, long numero, const QString& descripcion,
                            long nativo = 0, const QString& estado = {}) {
        if (errorDeProveedor) cn.errors().Add({numero, descripcion, QStringLiteral("Prueba"), estado, nativo});
        throw runtime::Error(numero, descripcion, QStringLiteral("Prueba"), nativo, estado);
    }

protected:
    void AbreConexion(const QString& cs, const QString& user, const QString& pwd) override {
        ++aperturas;
        if (fallosApertura > 0) {
            --fallosApertura;
            Falla(*gCnn, numeroFalloApertura, QStringLiteral("No se puede abrir la conexión"), 17,
                  QStringLiteral("08001"));
        }
        DB_Dll::AbreConexion(cs, user, pwd);
    }

    // A server that refuses the database named (as USE [db] would).
    void FijaBaseDefecto(const QString& base) override {
        if (fallosBaseDefecto > 0) {
            --fallosBaseDefecto;
            Falla(*gCnn, runtime::err::E_FAIL, QStringLiteral("No se puede abrir la base de datos"), 4060,
                  QStringLiteral("42000"));
        }
        DB_Dll::FijaBaseDefecto(base);
    }

    std::shared_ptr<ado::Recordset> EjecutaEnConexion(const QString& sql, long* ra) override {
        ejecutadas << sql;
        if (alEjecutar) {
            alEjecutar(*this, sql);
            if (ra) *ra = 0;
            return nullptr;
        }
        return DB_Dll::EjecutaEnConexion(sql, ra);
    }

    void AbreEnConexion(ado::Recordset& rs, const QString& sql, ado::Connection& cn, int ct, int lt,
                        int opt) override {
        ++aperturasRecordset;
        consultas << sql;
        if (fallosRecordset > 0) {
            --fallosRecordset;
            Falla(cn, numeroFalloRecordset, QStringLiteral("Error general de red"), 11,
                  QStringLiteral("08S01"));
        }
        DB_Dll::AbreEnConexion(rs, sql, cn, ct, lt, opt);
    }
};

}  // namespace data_access_test
