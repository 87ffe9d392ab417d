// db/schema.sql and db/demo.sql on the embedded engine: the tables and
// views the system reads, the columns it names, the text rule of the
// database, the shortage rows, the secured views, the demo rows, the script
// loader and the SQL tool.
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ado/schema_loader.h"
#include "platform/runtime/error.h"
#include "support/temp_program_folder.h"
#include "support/test_database.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::SourceDir;
using testing_support::TestDatabase;

namespace {

// Runs a query and reports a failure with the database's description.
::testing::AssertionResult Runs(TestDatabase& db, const QString& sql) {
    // Execute throws runtime::Error when the engine rejects the SQL. Catching it here turns it
    // into a failed assertion that carries the statement and the description, so the caller's
    // EXPECT_TRUE can go on to the next table. The recordset is dropped, as only success counts.
    // Exceptions of other types pass through and end the test.
    try {
        db.connection().Execute(sql);
        return ::testing::AssertionSuccess();
    } catch (const runtime::Error& e) {
        return ::testing::AssertionFailure() << sql.toStdString() << " -> " << e.Description.toStdString();
    }
}

// Fills with blanks on the left: "10001" at width 25 becomes 20 blanks and the 5 digits. A code
// already longer than the width comes back whole, because rightJustified does not truncate unless
// told to.
QString Padded(const QString& code, int width) { return code.rightJustified(width, QLatin1Char(' ')); }

}  // namespace

// Reads the provider's schema rowset once into a map and looks each expected name up in it. The
// check runs one way: a table or view that the schema has but the list lacks is not reported.
TEST(Schema, HasEveryTableAndViewTheSystemReads) {
    TestDatabase db;
    QMap<QString, QString> kinds;  // upper-cased name -> TABLE_TYPE
    auto rs = db.connection().OpenSchema(ado::adSchemaTables);
    for (; !rs->Eof(); rs->MoveNext()) {
        // Both strings are upper-cased so that the lookup below does not depend on how the script
        // spells a name. Names that differ only in case share one key, and the last row read wins.
        kinds.insert(rs->Fields(QStringLiteral("TABLE_NAME")).Value().toString().toUpper(),
                     rs->Fields(QStringLiteral("TABLE_TYPE")).Value().toString().toUpper());
    }

    // The kind has to be given per object because the prefix does not tell it: VT_CLIENTES is a
    // table while VT_MA_ARTICULOS is a view. V_MV_FALTANTES and v_mv_faltantes fold to the same
    // key, so both spellings must lead to one table. Mind also that the view
    // SS_AC_CUENTAS_DIARIO_CCOSTO has an underscore that the table AC_CUENTASDIARIO_CCOSTO lacks.
    const struct { const char* name; const char* kind; } expected[] = {
        {"TA_CONFIGURACION", "TABLE"}, {"TA_USUARIOS", "TABLE"}, {"TA_MENU", "TABLE"},
        {"TA_TAREAS", "TABLE"}, {"Control_Acceso", "TABLE"}, {"AUX_ERR", "TABLE"},
        {"TA_REPORTES", "TABLE"}, {"V_TA_CPTE", "TABLE"}, {"V_MV_CPTE_ELECTRONICOS", "TABLE"},
        {"V_TA_UNIDADNEGOCIO", "TABLE"}, {"V_TA_DEPOSITO", "TABLE"}, {"V_TA_CAJAS", "TABLE"},
        {"V_TA_RUBROS", "TABLE"}, {"V_TA_TIPOARTICULO", "TABLE"}, {"V_TA_FAMILIAS", "TABLE"},
        {"V_MA_ARTICULOS", "TABLE"}, {"VT_MA_ARTICULOS", "VIEW"}, {"STK_MA_ARTICULOS", "VIEW"},
        {"V_MA_Precios", "TABLE"}, {"V_MV_FALTANTES", "TABLE"}, {"v_mv_faltantes", "TABLE"},
        {"V_MA_MANTENIMIENTOS", "TABLE"}, {"MA_POSICIONES", "TABLE"}, {"VT_CLIENTES", "TABLE"},
        {"VT_PROVEEDORES", "TABLE"}, {"MA_CONTACTOS", "TABLE"}, {"ma_destinatarios", "TABLE"},
        {"V_TA_VENDEDORES", "TABLE"}, {"V_TA_TECNICOS", "TABLE"}, {"V_TA_Tareas", "TABLE"},
        {"V_MA_EMAIL", "TABLE"}, {"VT_MAPINFO_CALLES", "TABLE"}, {"MAPINFO_LOCALIDADES", "TABLE"},
        {"v_mv_tropa", "TABLE"}, {"V_MV_TROPA_STOCK", "TABLE"}, {"MA_CUENTAS", "TABLE"},
        {"TA_CCOSTO", "TABLE"}, {"MV_ASIENTOS", "TABLE"}, {"AC_CUENTASDIARIO", "TABLE"},
        {"AC_CUENTASDIARIO_CCOSTO", "TABLE"},
        {"SS_MA_CUENTAS", "VIEW"}, {"SS_V_TA_DEPOSITO", "VIEW"}, {"SS_MV_ASIENTOS", "VIEW"},
        {"SS_V_TA_FAMILIAS", "VIEW"}, {"SS_V_TA_CAJAS", "VIEW"}, {"SS_AC_CUENTASDIARIO", "VIEW"},
        {"SS_AC_CUENTAS_DIARIO_CCOSTO", "VIEW"},
    };
    for (const auto& e : expected) {
        const QString name = QString::fromLatin1(e.name).toUpper();
        // A missing name stops the test here, since kinds.value would give an empty string and a
        // misleading second failure. A wrong kind only records a failure, and the loop goes on.
        ASSERT_TRUE(kinds.contains(name)) << e.name << " no existe";
        EXPECT_EQ(kinds.value(name), QLatin1String(e.kind)) << e.name;
    }
}

// Lets the engine itself check the names: each entry becomes a SELECT of its columns, which fails
// if one of them does not exist. No demo rows are loaded because none are needed.
TEST(Schema, HasTheColumnsTheSystemNames) {
    TestDatabase db;
    // The columns string is pasted into the SELECT as it stands, so it must be a valid select
    // list. Where a list spans several literals, the compiler joins them, and the comma and blank
    // at the end of each piece keep two names from running together.
    const struct { const char* table; const char* columns; } used[] = {
        {"TA_CONFIGURACION", "CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio"},
        {"ta_usuarios", "nombre, Administrador, UNegocio, verproforma"},
        {"TA_MENU", "Clave, Proceso, Nombre"},
        {"TA_TAREAS", "USUARIO, TAREA"},
        {"Control_Acceso", "ID, Maquina, Usuario, Formulario, Tarea, Ingreso, NombreUsuario"},
        {"AUX_ERR", "Proceso, Fecha, Error, Descripcion, sql, PC, Usuario"},
        {"TA_REPORTES", "NOMBRE, Archivo, Archivo2, Archivo3, Archivo4"},
        {"V_TA_CPTE", "Codigo, SISTEMA"},
        {"V_MV_CPTE_ELECTRONICOS", "TC, IDCOMPROBANTE, fecha_CPTE"},
        {"v_ta_unidadNegocio", "codigo, Descripcion, razon_social, Cuit, PDV, usaefc, ruta_reporte"},
        {"V_TA_DEPOSITO", "Descripcion, IdDeposito, UnidadNegocio"},
        {"V_TA_CAJAS", "IDCajas, Descripcion"},
        {"V_TA_RUBROS", "IDRUBRO, DESCRIPCION"},
        {"V_TA_TIPOARTICULO", "IDTIPO, DESCRIPCION"},
        {"V_TA_FAMILIAS", "IdFamilia, Descripcion"},
        {"V_MA_ARTICULOS", "IdArticulo, DESCRIPCION, idrubro, idTipo, cuentaproveedor, SUSPENDIDO, "
                           "PUNTOPEDIDO, Stock, Deposito, PRECIO1, PRECIO2, PRECIO3, PRECIO4, PRECIO5, "
                           "PRECIO6, PRECIO7, PRECIO8, RutaImagen"},
        {"VT_MA_ARTICULOS", "IdArticulo, DESCRIPCION, CUENTAPROVEEDOR, SUSPENDIDO, PUNTOPEDIDO, Stock"},
        {"STK_MA_ARTICULOS", "IDARTICULO, DESCRIPCION, Deposito, Stock, PuntoPedido, RutaImagen, PRECIO1"},
        {"V_MA_Precios", "IdArticulo, idlista, PRECIO1, PRECIO2, PRECIO3, PRECIO4, PRECIO5, PRECIO6, "
                         "PRECIO7, PRECIO8"},
        {"v_mv_faltantes", "FechaHora, IdArticulo, Descripcion, Usuario"},
        {"V_MA_MANTENIMIENTOS", "DESCRIPCION, CODIGO"},
        {"MA_POSICIONES", "IDPOSICION"},
        {"VT_CLIENTES", "CODIGO, RAZON_SOCIAL, CONTACTO, NUMERO_DOCUMENTO, Dada_De_Baja"},
        {"VT_PROVEEDORES", "CODIGO, RAZON_SOCIAL, Dada_De_Baja"},
        {"MA_CONTACTOS", "idContacto, Nombre_y_Apellido, Domicilio, Localidad, Telefono, cuentarel"},
        {"ma_destinatarios", "Nombre, Domicilio, Cliente, Codigo, Sucursal"},
        {"V_TA_VENDEDORES", "NOMBRE, IDVENDEDOR"},
        {"V_TA_TECNICOS", "NOMBRE, IDTECNICO"},
        {"V_TA_Tareas", "Descripcion, IdTarea"},
        {"V_MA_EMAIL", "Evento"},
        {"VT_MAPINFO_CALLES", "STREET"},
        {"MAPINFO_LOCALIDADES", "LOCALIDAD, PARTIDO, Cod_postal"},
        {"v_mv_tropa", "FechaDte, Dte, IdTropa, Patente, Chofer, NroGuia, CuitVendedor"},
        {"V_MV_TROPA_STOCK", "idTropa, categoria, secuencia, lado, kg, comprador, fecha, idPlanilla, id"},
        {"MA_CUENTAS", "Codigo, CodigoOpcional, DESCRIPCION"},
        {"TA_CCOSTO", "CODIGO, DESCRIPCION"},
        {"MV_ASIENTOS", "TC, SUCURSAL, NUMERO, LETRA, CUENTA"},
    };
    for (const auto& u : used) {
        // WHERE 1 = 0 makes the engine resolve every name yet return no row. For TA_TAREAS the
        // statement is "SELECT USUARIO, TAREA FROM TA_TAREAS WHERE 1 = 0". EXPECT rather than
        // ASSERT lets one run list all the tables with a wrong column.
        EXPECT_TRUE(Runs(db, QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(QLatin1String(u.columns),
                                                                                QLatin1String(u.table))));
    }
}

// Text compares as on SQL Server: case and trailing blanks ignored, leading
// blanks and accents count; keys are unique under the same rule.
TEST(Schema, TextColumnsCompareAsTheServerDoes) {
    TestDatabase db;
    // The cases below count demo rows, so without this load those that expect 1 would find
    // nothing.
    db.loadDemo();
    // Each rule has a match and a near miss. 'nombre  ' finds the key NOMBRE despite case and two
    // trailing blanks, but ' NOMBRE' does not. Category '   1' is found only with its three
    // leading blanks, and 'Almacen' misses the row that 'ALMACÉN' finds. The last case goes
    // through a view, which must keep the rule of the column under it.
    const struct { const char* sql; int rows; } cases[] = {
        {"SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'nombre  '", 1},
        {"SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'NoMbRe'", 1},
        {"SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = ' NOMBRE'", 0},
        {"SELECT COUNT(*) FROM V_TA_RUBROS WHERE IDRUBRO = '   1'", 1},
        {"SELECT COUNT(*) FROM V_TA_RUBROS WHERE IDRUBRO = '1'", 0},
        {"SELECT COUNT(*) FROM V_TA_RUBROS WHERE DESCRIPCION = 'ALMACÉN'", 1},
        {"SELECT COUNT(*) FROM V_TA_RUBROS WHERE DESCRIPCION = 'Almacen'", 0},
        {"SELECT COUNT(*) FROM VT_MA_ARTICULOS WHERE SUSPENDIDO = 0 AND DESCRIPCION = 'yerba mate con palo 1 kg '", 1},
    };
    for (const auto& c : cases) {
        // The literals must be decoded as UTF-8: read as Latin-1, the two bytes of É would become
        // two characters and the accented case would count 0.
        EXPECT_EQ(db.value(QString::fromUtf8(c.sql)).toInt(), c.rows) << c.sql;
    }

    try {
        // 'nombre ' differs from the stored NOMBRE in case and in a trailing blank, so it is
        // refused only if the unique index follows the same rule as the comparisons. If the insert
        // succeeds, FAIL ends the test.
        db.exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('nombre ', 'Otra')"));
        FAIL() << "una clave repetida en otra caja se aceptó";
    } catch (const runtime::Error& e) {
        // The first number covers integrity violations in general; the native one narrows it to a
        // duplicate key. Both are checked so that some other broken constraint cannot pass for the
        // one meant here.
        EXPECT_EQ(e.Number, runtime::err::DB_E_INTEGRITYVIOLATION);
        EXPECT_EQ(e.NativeError, runtime::err::NativeDuplicateKey);
    }
}

// The insert F12 sends lands in V_MV_FALTANTES; the report reads it as
// v_mv_faltantes, joined to the article for its category, supplier and type.
TEST(Schema, ShortageRowsReachTheReportJoinedToTheirArticle) {
    TestDatabase db;
    db.loadDemo();
    // Leading blanks count in comparisons, so the code must have the 25 characters of
    // V_MA_ARTICULOS.IdArticulo. A bare "10001" would be stored but would match no article in the
    // join below.
    const QString code = Padded(QStringLiteral("10001"), 25);
    EXPECT_EQ(db.exec(QStringLiteral("INSERT INTO V_MV_FALTANTES (FechaHora,IdArticulo,Descripcion,Usuario) "
                                     "values('2024-03-05 10:15:00','%1','Yerba mate con palo 1 kg','ADMIN')")
                          .arg(code)),
              1);

    // Demo shortages lie within the last 190 days, so the fixed 2024 date singles out the row just
    // inserted. The outer join would return that row even without a matching article, with nulls
    // in the last three columns. It is therefore the checks on fields 3 to 5 that prove the join
    // worked.
    auto rs = db.connection().Execute(QStringLiteral(
        "SELECT v_mv_faltantes.FechaHora, v_mv_faltantes.IdArticulo, v_mv_faltantes.Usuario, "
        "V_MA_ARTICULOS.IdRubro, V_MA_ARTICULOS.CuentaProveedor, V_MA_ARTICULOS.IdTipo "
        "FROM v_mv_faltantes LEFT OUTER JOIN V_MA_ARTICULOS ON V_MA_ARTICULOS.IdArticulo = v_mv_faltantes.IdArticulo "
        "WHERE v_mv_faltantes.FechaHora = '2024-03-05 10:15:00'"));
    // These two are ASSERTs because the field reads below need a recordset that stands on a row.
    ASSERT_TRUE(rs);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(0).Value().toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(10, 15)));
    EXPECT_EQ(rs->Fields(1).Value().toString(), code);  // the left padding is kept
    EXPECT_EQ(rs->Fields(2).Value().toString(), QStringLiteral("ADMIN"));
    EXPECT_EQ(rs->Fields(3).Value().toString(), QStringLiteral("   1"));
    EXPECT_EQ(rs->Fields(4).Value().toString(), QStringLiteral("2110001"));
    EXPECT_EQ(rs->Fields(5).Value().toString(), QStringLiteral("   1"));
    // A second row would mean that the join found the article twice and would list the shortage
    // twice in the report.
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
}

// Users who are not administrators read the "SS_" views in place of the
// confidential tables: each view shows its table's rows, with the same
// text rule.
TEST(Schema, SecuredViewsReadTheirTables) {
    TestDatabase db;
    // Each pair writes to the table and reads through the view, using a key that differs from the
    // stored one in trailing blanks, and in some pairs in case: 'A1' is sought as 'a1', '1101' as
    // '1101 '. Leading blanks stay as stored, as in '   2 '. A view that lost the column's text
    // rule would count 0.
    const struct { const char* insert; const char* query; } views[] = {
        {"INSERT INTO MA_CUENTAS (Codigo, CodigoOpcional, Descripcion) VALUES ('1101', 'A1', 'Caja')",
         "SELECT COUNT(*) FROM SS_MA_CUENTAS WHERE Codigo = '1101 ' AND CodigoOpcional = 'a1'"},
        {"INSERT INTO V_TA_DEPOSITO (IdDeposito, Descripcion, UnidadNegocio) VALUES ('   2', 'Norte', '   1')",
         "SELECT COUNT(*) FROM SS_V_TA_DEPOSITO WHERE IdDeposito = '   2 '"},
        {"INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA) VALUES ('  FC', '0001', '00000001', 'A', '1101')",
         "SELECT COUNT(*) FROM SS_MV_ASIENTOS WHERE CUENTA = '1101 ' AND LETRA = 'a'"},
        {"INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('01', 'Alimentos')",
         "SELECT COUNT(*) FROM SS_V_TA_FAMILIAS WHERE IdFamilia = '01 '"},
        {"INSERT INTO V_TA_CAJAS (IDCajas, Descripcion) VALUES ('   1', 'Caja principal')",
         "SELECT COUNT(*) FROM SS_V_TA_CAJAS WHERE IDCajas = '   1 '"},
        {"INSERT INTO AC_CUENTASDIARIO (Cuenta, Fecha) VALUES ('1101', '2024-03-01 00:00:00')",
         "SELECT COUNT(*) FROM SS_AC_CUENTASDIARIO WHERE Cuenta = '1101 '"},
        {"INSERT INTO AC_CUENTASDIARIO_CCOSTO (Cuenta, CCosto, Fecha) VALUES ('1101', 'CC1', '2024-03-01 00:00:00')",
         "SELECT COUNT(*) FROM SS_AC_CUENTAS_DIARIO_CCOSTO WHERE Cuenta = '1101 ' AND CCosto = 'cc1'"},
    };
    for (const auto& v : views) {
        // The insert must come before its query. All pairs share one database, but each fills a
        // different table, so an earlier pair does not disturb a later count.
        db.exec(QLatin1String(v.insert));
        EXPECT_EQ(db.value(QLatin1String(v.query)).toInt(), 1) << v.query;
    }
}

// The demo rows hang together: every shortage names a demo article, every
// article a category, type, supplier and warehouse, codes padded to width.
TEST(Schema, DemoRowsAreConsistent) {
    TestDatabase db;
    db.loadDemo();
    // The plain counts pin the size of the demo data, so adding or removing such rows in
    // db/demo.sql means changing them here and perhaps the 18 rows in the SqlTool test. The checks
    // that expect 0 count offenders: a null category counts as missing, since no row equals it.
    // The limit of 190 days leaves a few days over six months of at most 184. The first-character
    // test catches a code of 25 characters padded on the right.
    const struct { const char* what; const char* sql; int expected; } checks[] = {
        {"shortages", "SELECT COUNT(*) FROM V_MV_FALTANTES", 430},
        {"articles", "SELECT COUNT(*) FROM V_MA_ARTICULOS", 116},
        {"categories", "SELECT COUNT(*) FROM V_TA_RUBROS", 8},
        {"types", "SELECT COUNT(*) FROM V_TA_TIPOARTICULO", 4},
        {"suppliers", "SELECT COUNT(*) FROM VT_PROVEEDORES", 9},
        {"shortages without their article",
         "SELECT COUNT(*) FROM V_MV_FALTANTES f WHERE NOT EXISTS "
         "(SELECT 1 FROM V_MA_ARTICULOS a WHERE a.IdArticulo = f.IdArticulo)", 0},
        {"shortages outside the last six months",
         "SELECT COUNT(*) FROM V_MV_FALTANTES WHERE FechaHora < datetime('now', 'localtime', '-190 days') "
         "OR FechaHora > datetime('now', 'localtime')", 0},
        {"articles with a missing category, type, supplier or warehouse",
         "SELECT COUNT(*) FROM V_MA_ARTICULOS a WHERE "
         "NOT EXISTS (SELECT 1 FROM V_TA_RUBROS r WHERE r.IDRUBRO = a.IdRubro) OR "
         "NOT EXISTS (SELECT 1 FROM V_TA_TIPOARTICULO t WHERE t.IDTIPO = a.IdTipo) OR "
         "NOT EXISTS (SELECT 1 FROM VT_PROVEEDORES p WHERE p.CODIGO = a.CuentaProveedor) OR "
         "NOT EXISTS (SELECT 1 FROM V_TA_DEPOSITO d WHERE d.IdDeposito = a.Deposito)", 0},
        {"codes not padded to their width",
         "SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE length(IdArticulo) <> 25 OR length(IdRubro) <> 4 "
         "OR length(IdTipo) <> 4 OR substr(IdArticulo, 1, 1) <> ' '", 0},
        {"administrator", "SELECT COUNT(*) FROM ta_usuarios WHERE nombre = 'admin' AND Administrador = 1", 1},
        {"shortage report", "SELECT COUNT(*) FROM TA_REPORTES WHERE NOMBRE = 'TresquelManual' "
                            "AND Archivo = 'TresquelManual'", 1},
    };
    for (const auto& c : checks) {
        EXPECT_EQ(db.value(QString::fromUtf8(c.sql)).toInt(), c.expected) << c.what;
    }
    // The SqlTool test expects this same value in the tool's printed output, so a change to the
    // demo row touches both tests.
    EXPECT_EQ(db.value(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'NOMBRE'")).toString(),
              QStringLiteral("Distribuidora del Plata S.A."));
}

// RunScript executes statement by statement and stops at the first failure. It undoes nothing on
// its own here, unlike a run of the SQL tool, which is all or nothing.
TEST(SchemaLoader, NamesTheFileAndLineOfAFailingStatementAndKeepsTheOnesBefore) {
    TestDatabase db;
    const QString script = QStringLiteral(
        "-- prueba\n"
        "INSERT INTO V_TA_RUBROS (IDRUBRO, DESCRIPCION) VALUES ('   7', 'Uno; con punto y coma');\n"
        "INSERT INTO\n"
        "  NO_EXISTE (X) VALUES (1);\n"
        "INSERT INTO V_TA_RUBROS (IDRUBRO, DESCRIPCION) VALUES ('   8', 'Dos');\n");
    try {
        // The script is passed as text; "prueba.sql" only labels the error message, and no such
        // file is created.
        ado::RunScript(db.connection(), script, QStringLiteral("prueba.sql"));
        FAIL() << "el script con una tabla inexistente no falló";
    } catch (const runtime::Error& e) {
        EXPECT_TRUE(e.Description.startsWith(QStringLiteral("prueba.sql, línea 3: "))) << e.Description.toStdString();
        EXPECT_EQ(e.Number, runtime::err::DB_E_NOTABLE);
    }
    // Finding the whole text shows both that the row before the failure stayed and that its
    // semicolon did not cut the statement.
    EXPECT_EQ(db.value(QStringLiteral("SELECT DESCRIPCION FROM V_TA_RUBROS WHERE IDRUBRO = '   7'")).toString(),
              QStringLiteral("Uno; con punto y coma"));
    // The statement after the failing one is valid, so a count of 0 shows that it was not
    // attempted.
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM V_TA_RUBROS WHERE IDRUBRO = '   8'")).toInt(), 0);
}

// Covers two ways to fail: a target that already exists, which must keep its bytes, and a script
// that breaks halfway, which must leave no half-built database.
TEST(SchemaLoader, CreateDatabaseNeverReplacesAFileAndLeavesNoneWhenAScriptFails) {
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("existe.db"));
    {
        // The inner block closes the file at its end, so the bytes are on disk before
        // CreateDatabase looks at it. The same holds for the script written further down.
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("datos");
    }
    EXPECT_THROW(ado::CreateDatabase(existing, {SourceDir() + QStringLiteral("/db/schema.sql")}), runtime::Error);
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("datos"));

    const QString bad = dir.filePath(QStringLiteral("malo.sql"));
    {
        QFile s(bad);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        // The first statement is valid and the second is not, so the failure comes after the
        // script has already begun to build the database.
        s.write("CREATE TABLE A (X INTEGER);\nSELEC 1;\n");
    }
    // The folder "sub" does not exist beforehand. Only the absence of the database file is checked
    // afterwards, not that of the folder.
    const QString fresh = dir.filePath(QStringLiteral("sub/nueva.db"));
    EXPECT_THROW(ado::CreateDatabase(fresh, {bad}), runtime::Error);
    EXPECT_FALSE(QFile::exists(fresh));
}

#ifdef TRESQUEL_SQL_TOOL
namespace {

// Result of one run of the tool. The exit code starts at -1, a value the tests do not expect from
// the tool.
struct ToolRun {
    int exitCode = -1;
    QString out, err;
};

ToolRun RunTool(const QStringList& args) {
    QProcess p;
    // TRESQUEL_SQL_TOOL is a string literal defined by the build, and without it these tests are
    // not compiled. The arguments go to the process as a list with no shell between, so blanks and
    // quotes in the SQL need no escaping.
    p.start(QStringLiteral(TRESQUEL_SQL_TOOL), args);
    p.waitForFinished(60000);
    // An exit code means something only after a normal exit, so a crash is reported as -1 and
    // cannot pass for a result. Both streams are decoded as UTF-8 because the messages carry
    // accents.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

// Checks the whole standard output, character for character, so a change in the echo, the tabs or
// the row count text breaks it.
TEST(SqlTool, CreatesLoadsAndPrintsRowsOrRowsAffected) {
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("demo.db"));
    // Order matters: the schema is loaded before the demo rows that need its tables, and the
    // statements run last. The first one is in SQL Server's dialect; the embedded engine gets it
    // with TOP 1 moved to the end as LIMIT 1 and with(nolock) dropped. The second returns no rows,
    // so the tool prints how many it changed: the 18 articles of category '   2'.
    ToolRun r = RunTool({QStringLiteral("--db"), db, QStringLiteral("--create"), QStringLiteral("--load"),
                         SourceDir() + QStringLiteral("/db/schema.sql"), QStringLiteral("--load"),
                         SourceDir() + QStringLiteral("/db/demo.sql"), QStringLiteral("--run"),
                         QStringLiteral("SELECT TOP 1 CLAVE, VALOR FROM TA_CONFIGURACION with(nolock) "
                                        "WHERE CLAVE = 'nombre'"),
                         QStringLiteral("--run"),
                         QStringLiteral("UPDATE V_MA_ARTICULOS SET Stock = 0 WHERE IdRubro = '   2'")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Each statement shows the text the embedded engine ran, then its rows.
    EXPECT_EQ(r.out, QStringLiteral("-- SELECT CLAVE, VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'nombre' LIMIT 1\n"
                                    "CLAVE\tVALOR\nNOMBRE\tDistribuidora del Plata S.A.\n"
                                    "-- UPDATE V_MA_ARTICULOS SET Stock = 0 WHERE IdRubro = '   2'\n"
                                    "(18 filas afectadas)\n"));
}

// Exit code 1 covers both failures here: a statement the engine rejects and a database that is not
// there.
TEST(SqlTool, ReportsTheErrorNumbersAndFails) {
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("x.db"));
    ToolRun r = RunTool({QStringLiteral("--db"), db, QStringLiteral("--create"), QStringLiteral("--run"),
                         QStringLiteral("SELECT * FROM NO_EXISTE")});
    EXPECT_EQ(r.exitCode, 1);
    // This is DB_E_NOTABLE in hexadecimal. The search is case-sensitive, so the tool must print
    // the digits in lower case, while the table name below may come in either case.
    EXPECT_TRUE(r.err.contains(QStringLiteral("0x80040e37"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("NO_EXISTE"), Qt::CaseInsensitive)) << r.err.toStdString();

    // Without --create a missing database is an error. SQLite by default creates a file when it
    // opens one that is missing, hence the check that none appeared.
    r = RunTool({QStringLiteral("--db"), dir.filePath(QStringLiteral("falta.db")), QStringLiteral("--run"),
                 QStringLiteral("SELECT 1")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("falta.db"))));
}

// A run is all or nothing: a failing script or statement leaves an existing
// database as it was (a dump of it compared) and a new one not there at all.
// Bad arguments are said in Spanish, and Qt's own warnings never reach the user.
TEST(SqlTool, ARunIsAllOrNothingAndItsMessagesAreSpanish) {
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("base.db"));
    // The starting point is a table with the single row 7. ASSERT is used because the comparisons
    // below mean nothing without it.
    ASSERT_EQ(RunTool({QStringLiteral("--db"), db, QStringLiteral("--create"), QStringLiteral("--run"),
                       QStringLiteral("CREATE TABLE T (N INTEGER)"), QStringLiteral("--run"),
                       QStringLiteral("INSERT INTO T VALUES (7)")})
                  .exitCode,
              0);
    // Writes a script into the temporary folder and returns its full path. The file closes when
    // the lambda returns, so the tool can read the text. EXPECT is needed here, since ASSERT
    // returns without a value and would not compile in a lambda that returns one.
    const auto escribe = [&](const char* nombre, const char* texto) {
        QFile f(dir.filePath(QString::fromUtf8(nombre)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
        return f.fileName();
    };
    const QString buena = escribe("buena.sql", "INSERT INTO T VALUES (1);\nINSERT INTO T VALUES (2);\n");
    // The first insert is valid and the second fails, so row 3 must be undone along with the rows
    // 1 and 2 of any script loaded before it.
    const QString mala = escribe("mala.sql", "INSERT INTO T VALUES (3);\nINSERT INTO NO_EXISTE VALUES (4);\n");
    // Each call starts the tool again on the existing database, so it sees what was committed to
    // the file and not the state of an open connection.
    const auto volcado = [&] {
        return RunTool({QStringLiteral("--db"), db, QStringLiteral("--run"), QStringLiteral("SELECT N FROM T ORDER BY N")}).out;
    };
    const QString antes = volcado();
    // The output begins with the echoed statement, so only its end is compared here. Later dumps
    // are compared whole with this one.
    ASSERT_TRUE(antes.endsWith(QStringLiteral("N\n7\n"))) << antes.toStdString();
    const QString nueva = dir.filePath(QStringLiteral("nueva.db"));
    const QString nada = dir.filePath(QStringLiteral("nada.sql"));
    const QString crea = QStringLiteral("--create");
    const QString carga = QStringLiteral("--load");
    const QString corre = QStringLiteral("--run");
    // salida is the expected exit code: 1 when the run fails, 2 when the arguments themselves are
    // wrong. enStderr is a piece of the error text; the case with a null string asks for no
    // particular text. Three cases load the good script first, so that there is work to undo.
    const struct {
        const char* que;
        QStringList args;
        int salida;
        QString enStderr;
    } casos[] = {
        {"failing script", {carga, buena, carga, mala}, 1, QStringLiteral("mala.sql, línea 2")},
        {"failing statement after a script", {carga, buena, corre, QStringLiteral("SELEC 1")}, 1, QString()},
        {"missing script", {carga, buena, carga, nada}, 1,
         QStringLiteral("No se puede leer el archivo de script %1: el archivo no existe.").arg(nada)},
        {"script that is a folder", {carga, dir.path()}, 1, QStringLiteral("es una carpeta")},
        {"script without a name", {carga, QString()}, 2, QStringLiteral("--load no lleva el nombre")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        for (const bool nuevaBase : {false, true}) {
            // Puts --db and, for the new database, --create ahead of the arguments of the case, so
            // that both passes run the same scripts and statements.
            const ToolRun r = RunTool(QStringList{QStringLiteral("--db"), nuevaBase ? nueva : db} +
                                      (nuevaBase ? QStringList{crea} : QStringList{}) + c.args);
            EXPECT_EQ(r.exitCode, c.salida) << r.err.toStdString();
            // (On a new database the good script already fails: no table T.)
            if (!nuevaBase || !c.enStderr.contains(QStringLiteral("línea"))) {
                // The missing script must be named on the new database too, where the good script
                // before it would fail for lack of table T. The tool therefore has to check all
                // its script files before it runs the first one.
                EXPECT_TRUE(r.err.contains(c.enStderr)) << r.err.toStdString();
            }
            EXPECT_FALSE(r.err.contains(QStringLiteral("No such file"))) << r.err.toStdString();
            EXPECT_FALSE(r.err.contains(QStringLiteral("QFSFileEngine"))) << r.err.toStdString();
            // The next pass with --create, and the successful run after the loop, also need this
            // path to be free.
            EXPECT_FALSE(QFileInfo::exists(nueva)) << "a failed --create left its file";
            // A leftover from a failed run would show as an extra row: 1 or 2 from the good
            // script, 3 from the bad one.
            EXPECT_EQ(volcado(), antes);
        }
    }
    // Scripts that all run: everything is there.
    const QString tabla = escribe("tabla.sql", "CREATE TABLE T (N INTEGER);\n");
    // The script that creates T goes first, so the good script, which failed on a new database in
    // the loop, now finds its table. The final SELECT runs in the same invocation and must see
    // rows 1 and 2.
    const ToolRun entera = RunTool({QStringLiteral("--db"), nueva, crea, carga, tabla, carga, buena, corre,
                                    QStringLiteral("SELECT N FROM T ORDER BY N")});
    EXPECT_EQ(entera.exitCode, 0) << entera.err.toStdString();
    EXPECT_TRUE(entera.out.endsWith(QStringLiteral("N\n1\n2\n"))) << entera.out.toStdString();
    // Help is asked for without --db. Only the presence of the all-or-nothing rule in its text is
    // checked, not the exit code.
    const ToolRun ayuda = RunTool({QStringLiteral("--help")});
    EXPECT_TRUE(ayuda.out.contains(QStringLiteral("Todo o nada"))) << ayuda.out.toStdString();
}
#endif
