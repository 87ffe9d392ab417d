// The files the data layer writes, seen from an installed program:
// installed_layout.sh copies this test program into the bin/ of a program
// installed into a temporary prefix and runs it as a normal user, once per
// step (TRESQUEL_PASO_INSTALADO). Run any other way, these tests are skipped.
#include "data_access/bases_txt.h"
#include "data_access/db_dll.h"
#include "data_access/error_log.h"
#include "data_access/frm_acceso.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/settings.h"
#include "support/scripted_operator.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

QString Paso() { return qEnvironmentVariable("TRESQUEL_PASO_INSTALADO"); }

QStringList Lista(frmAcceso& f) {
    QStringList nombres;
    for (int i = 0; i < f.lstBases->count(); ++i) nombres << f.lstBases->item(i)->text();
    return nombres;
}

// Registrar saves the entry in the user's copy of BASES.TXT, which keeps the
// installed file's entries; the error log goes beside it.
TEST(ProgramaInstalado, RegistrarSavesInTheUsersFolder) {
    if (Paso() != QLatin1String("registra")) GTEST_SKIP() << "run by installed_layout.sh";
    ASSERT_TRUE(qEnvironmentVariableIsEmpty("TRESQUEL_HOME"));
    testing_support::ScriptedOperator op;
    DB_Dll db;
    frmAcceso f(db);
    f.ProbarConexion = [](const QString&) { return true; };
    f.IniciarPrograma = [](const QString&, const QStringList&) { return true; };
    f.llenarlist();
    EXPECT_EQ(Lista(f), QStringList{QStringLiteral("DEMO / SQLITE")});
    f.TxtServidor->setText(QStringLiteral("srv01:1500"));
    f.TxtDbName->setText(QStringLiteral("ventas"));
    f.CmdRegistrar_Click();
    EXPECT_TRUE(op.boxes.isEmpty()) << op.boxes.value(0).prompt.toStdString();
    EXPECT_EQ(Lista(f), (QStringList{QStringLiteral("DEMO / SQLITE"), QStringLiteral("VENTAS / SRV01")}));
    EXPECT_TRUE(data_access::AgregaLineaLog(db.RutaLogErrores(), QStringLiteral("prueba del registro")));
    EXPECT_TRUE(db.RutaLogErrores().startsWith(runtime::AddSlash(runtime::SettingsFolder())))
        << db.RutaLogErrores().toStdString();
}

// The next start lists what the user registered.
TEST(ProgramaInstalado, TheNextStartListsTheEntry) {
    if (Paso() != QLatin1String("lista")) GTEST_SKIP() << "run by installed_layout.sh";
    DB_Dll db;
    frmAcceso f(db);
    f.llenarlist();
    EXPECT_EQ(Lista(f), (QStringList{QStringLiteral("DEMO / SQLITE"), QStringLiteral("VENTAS / SRV01")}));
}

}  // namespace
