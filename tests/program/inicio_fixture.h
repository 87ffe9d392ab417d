// The start-up tests' fixture: a program folder holding the embedded
// database "demo" (the server "SQLITE"), a command line the test sets, a
// fixed workstation clock, and the session, lookups and name lists put back
// around each test.
#pragma once

#include "data_access/fixture.h"
#include "data_access/server_date.h"
#include "data_access/settings_record.h"
#include "data_access/settings_store.h"
#include "lookup/lib_cls_cons3.h"
#include "program/control_acceso.h"
#include "program/inicia_sistema.h"

#include <QFile>

namespace program_test {

class InicioTest : public data_access_test::DataAccessTest {
protected:
    void SetUp() override {
        DataAccessTest::SetUp();
        Limpia();
        runtime::SetClock([] { return QDateTime(QDate(2026, 3, 4), QTime(9, 5, 30)); });
        SetLineaDeComandos([this] { return linea; });
        base.exec(QStringLiteral("INSERT INTO TA_USUARIOS (Nombre, Administrador) VALUES ('ADMIN', 1)"));
        base.exec(QStringLiteral("INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES "
                                 "('STK020', 'Tresquel.exe', 'Faltantes de stock')"));
        base.exec(QStringLiteral("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('ADMIN', 'STK020')"));
    }
    void TearDown() override {
        SetLineaDeComandos(nullptr);
        runtime::SetClock(nullptr);
        Limpia();
        DataAccessTest::TearDown();
    }
    static void Limpia() {
        ReiniciaSesionYConfiguracion();
        SetTablaConfiguracion(QString());
        ReemplazaDBGlobal(SlotDB::Estadisticas);
        ReemplazaClsCons3();
        ReiniciaListasPrograma();
    }

    void Inicia() {
        QString conexion;
        IniciaSistema(false, QString(), conexion, 3);
    }
    // The statistics database beside the main one (made on first use).
    testing_support::TestDatabase& Estadisticas() {
        if (!estadisticas)
            estadisticas = std::make_unique<testing_support::TestDatabase>(
                folder.file(QStringLiteral("QX_RENDIMIENTOS.db")));
        return *estadisticas;
    }
    long Filas(const QString& tabla) { return base.value(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toInt(); }
    QString Log() { return Archivo(folder.tempPath() + QStringLiteral("/KVERR.LOG")); }

    QString linea = QStringLiteral(
        " ; @server=SQLITE; @dbname=demo; @usuario=ADMIN; @Password=; @ParametroAdicional=X1; quor@ ; "
        "@UsuarioLogeado = OTRO; @Caja=3;");
    testing_support::TestDatabase base{folder.file(QStringLiteral("demo.db"))};
    std::unique_ptr<testing_support::TestDatabase> estadisticas;
};

}  // namespace program_test
