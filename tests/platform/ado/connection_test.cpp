/*
 * Checks the ADO layer from the text of a connection string through to the results of SQL run on
 * the embedded SQLite engine. The connection string tests mostly call the parsing, quoting and
 * resolving functions directly and compare the engine, path, ODBC string or dialect with literal
 * values. The EmbeddedDb tests start from an open cn, build their tables through Run, and read
 * results back through Scalar or by walking a Recordset. Failures are caught by Thrown, which
 * hands back the runtime::Error, and many tests then compare it with the entry left in
 * cn.errors(). The program folder and environment variables that steer resolution are held by
 * scoped objects, so they have to be declared before the call that reads them.
 */
#include "ado_fixture.h"
#include "support/env_var.h"

#include "platform/ado/connection_string.h"
#include "platform/ado/error_map.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace ado;
using ado_testing::EmbeddedDb;
using ado_testing::EmbeddedString;
using ado_testing::Scalar;
using ado_testing::Thrown;
namespace err = runtime::err;

using testing_support::EnvVar;

// --- connection strings --------------------------------------------------------

TEST(ConnectionString, KeysIgnoreCaseAndBlanksAndValuesMayBeQuoted) {
    // One string gathers the awkward forms: an upper-case key, a blank before "=", blanks on both
    // sides of a value, and a quoted value holding the separator. "Pwd" must stay one value; if
    // the quote were not honoured it would end at "a".
    auto p = ParseConnectionString(
        QStringLiteral("PROVIDER=SQLOLEDB;Server=srv;Database =Ventas;UId=sa;Pwd=\"a;b\";User Id = x ;"));
    EXPECT_EQ(ConnectionValue(p, QStringLiteral("provider")), QStringLiteral("SQLOLEDB"));
    EXPECT_EQ(ConnectionValue(p, QStringLiteral("DATABASE")), QStringLiteral("Ventas"));
    EXPECT_EQ(ConnectionValue(p, QStringLiteral("pwd")), QStringLiteral("a;b"));
    // The blank inside "User Id" is dropped too, so the lookup name has none. "UId" stays a
    // different key at this level: the answer is x, not sa.
    EXPECT_EQ(ConnectionValue(p, QStringLiteral("userid")), QStringLiteral("x"));
}

// A server string is rebuilt key by key in a fixed order: driver, server, port, TDS version,
// database, user, password. The comparison is on the whole text, so a change of order or of key
// spelling fails here.
TEST(ConnectionString, ServersBecomeOdbcStrings) {
    testing_support::TempProgramFolder folder;
    // The path names a file that is not written in this test. A data source registered on the
    // machine under a name such as Ventas would otherwise win over the server and change the
    // result.
    EnvVar ini("ODBCINI", folder.file(QStringLiteral("ninguno.ini")).toUtf8());
    // These two are blanked so that the defaults show: FreeTDS as the driver and 7.4 as the TDS
    // version. A value left in the environment would alter the SQLOLEDB rows.
    EnvVar noDriver("TRESQUEL_SQLSERVER_DRIVER", QByteArray());
    EnvVar noVersion("TDSVER", QByteArray());
    struct Case {
        const char* text;
        const char* odbc;
        bool oracle;
    } cases[] = {
        {"PROVIDER=SQLOLEDB;Server=SRV01;Database =Ventas;UId=sa;Pwd=secreto;",
         "DRIVER={FreeTDS};SERVER=SRV01;TDS_Version=7.4;DATABASE=Ventas;UID=sa;PWD=secreto", false},
        {"PROVIDER=SQLOLEDB;Server=10.0.0.5:1500;Database =Ventas;UId=sa;Pwd=a;b=c;",
         "DRIVER={FreeTDS};SERVER=10.0.0.5;PORT=1500;TDS_Version=7.4;DATABASE=Ventas;UID=sa;PWD=a", false},
        {"PROVIDER=SQLOLEDB;Server=SRV\\QUORTEX;Database =V;UId=sa;Pwd={x;y};",
         "DRIVER={FreeTDS};SERVER=SRV\\QUORTEX;TDS_Version=7.4;DATABASE=V;UID=sa;PWD={x;y};", false},
        {"Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=scott;Password=tiger;",
         "DSN=ORCL;UID=scott;PWD=tiger", true},
        {"PROVIDER=MSDASQL;DSN=Contable;UID=u", "DSN=Contable;UID=u", false},
        {"Driver={SQLite3};Database=/tmp/x.db", "Driver={SQLite3};Database=/tmp/x.db", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ConnectionTarget t = ResolveConnectionString(QString::fromUtf8(c.text));
        EXPECT_EQ(t.engine, ConnectionTarget::Engine::Odbc);
        EXPECT_EQ(t.odbcString, QString::fromUtf8(c.odbc));
        EXPECT_EQ(t.oracle, c.oracle);
    }
    {
        // The version the user chose through TDSVER is left to the driver.
        EnvVar version("TDSVER", "7.3");
        // A comma separates the port as well as a colon does: "S,1500" gives SERVER=S and
        // PORT=1500. UID and PWD are left out when the string has none, rather than written empty.
        EXPECT_EQ(ResolveConnectionString(QStringLiteral("PROVIDER=SQLOLEDB;Server=S,1500;Database =D;"))
                      .odbcString,
                  QStringLiteral("DRIVER={FreeTDS};SERVER=S;PORT=1500;DATABASE=D"));
    }
    // Set only after the table has run, because it would replace FreeTDS in those rows. With this
    // driver the expected string carries no TDS_Version, and the name goes inside braces because
    // ODBC delimits driver names that way.
    EnvVar driver("TRESQUEL_SQLSERVER_DRIVER", "ODBC Driver 18 for SQL Server");
    EXPECT_EQ(ResolveConnectionString(QStringLiteral("PROVIDER=SQLOLEDB;Server=S;Database =D;UId=u;Pwd=p;"))
                  .odbcString,
              QStringLiteral("DRIVER={ODBC Driver 18 for SQL Server};SERVER=S;DATABASE=D;UID=u;PWD=p"));
}

// A bare database name gets the ".db" extension and is placed in the program folder, whereas an
// absolute path is kept as given. The folder object has to exist first because the relative cases
// resolve against it.
TEST(ConnectionString, EmbeddedEngineNamesAFile) {
    testing_support::TempProgramFolder folder;
    auto t = ResolveConnectionString(EmbeddedString(QStringLiteral("empresa")));
    EXPECT_EQ(t.engine, ConnectionTarget::Engine::Sqlite);
    EXPECT_EQ(t.sqlitePath, folder.file(QStringLiteral("empresa.db")));
    EXPECT_EQ(t.database, QStringLiteral("empresa"));
    // The server name that selects the embedded engine is matched without regard to case: it is
    // lower case here and upper case in other tests.
    t = ResolveConnectionString(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =/datos/x.db;"));
    EXPECT_EQ(t.sqlitePath, QStringLiteral("/datos/x.db"));
    // A Jet provider also leads to the SQLite engine, with the file taken from Data Source instead
    // of Database and its ".mdb" extension left alone.
    t = ResolveConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/datos/viejo.mdb"));
    EXPECT_EQ(t.engine, ConnectionTarget::Engine::Sqlite);
    EXPECT_EQ(t.sqlitePath, QStringLiteral("/datos/viejo.mdb"));
    // A relative Jet file lands in the program folder, not in the current directory of the
    // process. The version suffix of the provider makes no difference.
    t = ResolveConnectionString(QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.3.51;Data Source =local.mdb;"));
    EXPECT_EQ(t.sqlitePath, folder.file(QStringLiteral("local.mdb")));
}

// The Database value is looked up among the registered data sources before the server is used.
// What the section's driver is then decides the engine.
TEST(ConnectionString, RegisteredDataSourceWinsOverTheServer) {
    testing_support::TempProgramFolder folder;
    const QString ini = folder.write(QStringLiteral("odbc.ini"),
                                     "[Ventas]\nDriver=SQLite3\nDatabase=/datos/ventas.db\n\n"
                                     "[Contable]\nDriver=FreeTDS\nServer=srv\n");
    // Has to be in place before the first resolve, as this variable is what makes the file just
    // written the list of data sources.
    EnvVar env("ODBCINI", ini.toUtf8());
    // "ventas" finds the section [Ventas], so the lookup ignores case. Its driver is SQLite3, so
    // the file named in the section is opened by the embedded engine and the server SRV plays no
    // part.
    auto t = ResolveConnectionString(QStringLiteral("PROVIDER=SQLOLEDB;Server=SRV;Database =ventas;UId=u;Pwd=p;"));
    EXPECT_EQ(t.engine, ConnectionTarget::Engine::Sqlite);
    EXPECT_EQ(t.sqlitePath, QStringLiteral("/datos/ventas.db"));
    // The section's driver is FreeTDS here, so the connection stays with ODBC. The string is
    // reduced to the DSN plus the caller's user and password, leaving the server to the data
    // source.
    t = ResolveConnectionString(QStringLiteral("PROVIDER=SQLOLEDB;Server=SRV;Database =Contable;UId=u;Pwd=p;"));
    EXPECT_EQ(t.engine, ConnectionTarget::Engine::Odbc);
    EXPECT_EQ(t.odbcString, QStringLiteral("DSN=Contable;UID=u;PWD=p"));
}

// Round trip: whatever a user types as a value must come out of the parser unchanged once
// ConnectionClause has written it. The same value goes into three clauses in a row, so one that
// leaks past its end damages the next.
TEST(ConnectionString, TypedValuesAreQuotedAndReadBackWhole) {
    // Each value attacks a different piece of the syntax: separators, both braces, a leading blank
    // that trimming would lose, an opening quote of either kind, plain text with an inner blank,
    // and a null string.
    const QStringList valores = {QStringLiteral("a;b=c"), QStringLiteral("x}y{z"), QStringLiteral(" lead"),
                                 QStringLiteral("'q"), QStringLiteral("\"q"), QStringLiteral("plain value"),
                                 QString()};
    for (const QString& v : valores) {
        SCOPED_TRACE(v.toStdString());
        // App=x closes the string as a sentinel. If the quoting of the values before it left a
        // brace or quote open, App would be swallowed and its lookup would not give x.
        const QString cadena = ConnectionClause(QStringLiteral("PROVIDER"), QStringLiteral("SQLOLEDB")) +
                               ConnectionClause(QStringLiteral("Server"), QStringLiteral("srv")) +
                               ConnectionClause(QStringLiteral("Database "), v) +
                               ConnectionClause(QStringLiteral("UId"), v) +
                               ConnectionClause(QStringLiteral("Pwd"), v) + QStringLiteral("App=x;");
        const auto p = ParseConnectionString(cadena);
        // For the null QString the comparison still holds when the parser returns an empty string,
        // because Qt treats null and empty strings as equal.
        EXPECT_EQ(ConnectionValue(p, QStringLiteral("Database")), v);
        EXPECT_EQ(ConnectionValue(p, QStringLiteral("Pwd")), v);
        EXPECT_EQ(ConnectionValue(p, QStringLiteral("App")), QStringLiteral("x"));
    }
    // Braces are added only when the value needs them. A closing brace inside is doubled so that
    // it does not end the value: a}b becomes {a}}b}.
    EXPECT_EQ(QuoteConnectionValue(QStringLiteral("a;b=c")), QStringLiteral("{a;b=c}"));
    EXPECT_EQ(QuoteConnectionValue(QStringLiteral("a}b")), QStringLiteral("{a}}b}"));
    EXPECT_EQ(QuoteConnectionValue(QStringLiteral("plain value")), QStringLiteral("plain value"));
}

TEST(ConnectionString, OdbcPassThroughWritesAdoQuotesAsBraces) {
    // The user travels apart from the string and is appended as UID when not empty, braced if it
    // holds a separator. In the second row the doubled quote collapses to one, and p'w needs no
    // braces. In the last row the value is already in ODBC form, so {a}}b} keeps its doubled brace
    // and only the final semicolon is added.
    const struct {
        const char* cadena;
        const char* usuario;
        const char* odbc;
    } casos[] = {
        // A braced value never ends the string (FreeTDS would keep its "}").
        {"PROVIDER=MSDASQL;DSN=x;Pwd=\"a;b\"", "", "DSN=x;Pwd={a;b};"},
        {"PROVIDER=MSDASQL;DSN=x;Pwd='p''w'", "", "DSN=x;Pwd=p'w"},
        // A quoted value holding a brace cannot swallow the user appended.
        {"PROVIDER=MSDASQL;DSN=x;App='x;Y={z'", "u;x", "DSN=x;App={x;Y={z};UID={u;x};"},
        {"Driver={SQLite3};Database=/tmp/x.db;Extra={a}}b}", "", "Driver={SQLite3};Database=/tmp/x.db;Extra={a}}b};"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cadena);
        const auto t = ResolveConnectionString(QString::fromUtf8(c.cadena), QString::fromUtf8(c.usuario));
        EXPECT_EQ(t.odbcString, QString::fromUtf8(c.odbc));
        // A pass-through string counts as SQL Server for the dialect even when the driver it names
        // is SQLite3, since the dialect is not worked out from the driver.
        EXPECT_EQ(t.dialect, Dialect::SqlServer);
    }
}

// The rows plant "oracle" where it must not matter: in a database name, a user, a password and a
// file path. A search of the whole text would get these wrong.
TEST(ConnectionString, TheDialectComesFromTheProviderAndServerNotTheirText) {
    testing_support::TempProgramFolder folder;
    // Keeps registered data sources of the machine out of the answer; one named Ventas or Oracle
    // could otherwise redirect a row.
    EnvVar ini("ODBCINI", folder.file(QStringLiteral("ninguno.ini")).toUtf8());
    const struct {
        const char* cadena;
        Dialect dialecto;
    } casos[] = {
        {"PROVIDER=SQLOLEDB;Server=srv;Database =OracleHist;UId=oracle;Pwd=ORACLE;", Dialect::SqlServer},
        {"PROVIDER=SQLOLEDB;Server=SQLITE;Database =Oracle;", Dialect::Embedded},
        {"Provider=OraOLEDB.Oracle.1;Data Source=VENTAS;User Id=u;Password=p;", Dialect::Oracle},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/datos/oracle.mdb", Dialect::Jet},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cadena);
        EXPECT_EQ(ResolveConnectionString(QString::fromUtf8(c.cadena)).dialect, c.dialecto);
        // DialectNamed takes the same unparsed text and has to agree with the full resolution, or
        // SQL could be written for one dialect and run under another.
        EXPECT_EQ(DialectNamed(QString::fromUtf8(c.cadena)), c.dialecto);
    }
}

TEST(ConnectionString, MalformedStringsGiveClearErrors) {
    // The last field is only a fragment that the message must contain, usually the offending piece
    // of the input, so the words around it may change. Syntax errors, an embedded string without
    // Database and a port that is not a number share one error number. An unknown provider has its
    // own, because that string is well formed.
    struct Case {
        const char* text;
        long number;
        const char* says;
    } cases[] = {
        {"", adoerr::DB_E_BADINITSTRING, "vacía"},
        {"PROVIDER=SQLOLEDB;Server", adoerr::DB_E_BADINITSTRING, "falta \"=\" en \"Server\""},
        {"PROVIDER=SQLOLEDB;Server=SRV;Pwd=\"abc;", adoerr::DB_E_BADINITSTRING, "comillas"},
        {"=x;Server=SRV", adoerr::DB_E_BADINITSTRING, "sin nombre"},
        {"PROVIDER=SQLOLEDB;Server=SQLITE;UId=sa", adoerr::DB_E_BADINITSTRING, "Database"},
        {"PROVIDER=SQLOLEDB;Server=SRV:puerto;Database =D", adoerr::DB_E_BADINITSTRING, "puerto"},
        {"Provider=Inexistente.1;Data Source=x", err::adErrProviderNotFound, "Inexistente.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new connection for each row, so the single entry counted below can only come from this
        // Open.
        Connection cn;
        runtime::Error e = Thrown([&] { cn.Open(QString::fromUtf8(c.text)); });
        EXPECT_EQ(e.Number, c.number);
        EXPECT_TRUE(e.Description.contains(QString::fromUtf8(c.says))) << e.Description.toStdString();
        // ASSERT and not EXPECT, because the next line reads Item(0) and must not run when the
        // collection is empty.
        ASSERT_EQ(cn.errors().Count(), 1);
        EXPECT_EQ(cn.errors().Item(0).Number, c.number);
        // A failed Open leaves the connection closed, so the same object can be given another
        // string.
        EXPECT_EQ(cn.State(), adStateClosed);
    }
}

// --- opening and closing -----------------------------------------------------------

TEST(ConnectionOpen, MissingDatabaseFileIsAnErrorAndNoFileIsCreated) {
    // The folder starts without a noexiste.db, and both the error text and the check for a stray
    // file refer to this place.
    testing_support::TempProgramFolder folder;
    Connection cn;
    runtime::Error e = Thrown([&] { cn.Open(EmbeddedString(QStringLiteral("noexiste"))); });
    EXPECT_EQ(e.Number, err::E_FAIL);
    EXPECT_TRUE(e.Description.contains(QStringLiteral("no existe"))) << e.Description.toStdString();
    // The message gives the complete resolved path, with folder and extension, although the caller
    // passed only a bare name.
    EXPECT_TRUE(e.Description.contains(folder.file(QStringLiteral("noexiste.db"))));
    // SQLite's default open mode creates a file that is missing. A mistyped name would then open
    // an empty database instead of failing.
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("noexiste.db"))));
    EXPECT_EQ(cn.errors().Count(), 1);
    EXPECT_EQ(cn.State(), adStateClosed);
}

TEST(ConnectionOpen, AFileThatIsNotADatabaseIsRefused) {
    testing_support::TempProgramFolder folder;
    // 44 bytes repeated 20 times make 880, well past the 100-byte header that starts a SQLite
    // file. The refusal therefore rests on the content and not on the file being too short.
    folder.write(QStringLiteral("texto.db"), QByteArray("esto no es una base de datos, pero es largo ").repeated(20));
    // A directory passes a plain existence test but cannot be opened as a database, so it covers a
    // different failure from the text file.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("carpeta.db")));
    for (const char* name : {"texto", "carpeta"}) {
        SCOPED_TRACE(name);
        Connection cn;
        runtime::Error e = Thrown([&] { cn.Open(EmbeddedString(QString::fromLatin1(name))); });
        EXPECT_EQ(e.Number, err::E_FAIL);
        EXPECT_TRUE(e.Description.startsWith(QStringLiteral("No se puede abrir la base de datos")));
        EXPECT_EQ(cn.errors().Count(), 1);
        EXPECT_EQ(cn.State(), adStateClosed);
    }
}

TEST(ConnectionOpen, CreateDatabaseRefusesAnExistingFile) {
    testing_support::TempProgramFolder folder;
    // CreateDatabase needs no open connection. It resolves the bare name by the same rule as Open
    // and returns the path it created.
    const QString path = Connection::CreateDatabase(QStringLiteral("nueva"));
    EXPECT_EQ(path, folder.file(QStringLiteral("nueva.db")));
    EXPECT_TRUE(QFileInfo::exists(path));
    // The second call passes the absolute path just returned, so it also covers names that are
    // already paths. An existing file is refused, not emptied.
    runtime::Error e = Thrown([&] { Connection::CreateDatabase(path); });
    EXPECT_TRUE(e.Description.contains(QStringLiteral("ya existe")));
}

TEST_F(EmbeddedDb, ClosedConnectionGives3709AndRecordsIt) {
    // The fixture hands over an open connection; closing it here gives the state under test while
    // its string is still kept.
    cn.Close();
    EXPECT_EQ(cn.State(), adStateClosed);
    // The operations are held as functions so that one set of checks serves them. The Recordset
    // case matters most: the failure starts in another object, yet it has to be recorded in the
    // connection's own collection.
    for (auto op : std::initializer_list<std::function<void()>>{
             [&] { cn.Execute(QStringLiteral("SELECT 1")); },
             [&] { cn.BeginTrans(); },
             [&] { cn.OpenSchema(adSchemaTables); },
             [&] { Recordset rs; rs.Open(QStringLiteral("SELECT 1"), cn); }}) {
        // Entries outlive the call that made them, so without this the count below could be
        // satisfied by the previous operation.
        cn.errors().Clear();
        runtime::Error e = Thrown(op);
        EXPECT_EQ(e.Number, err::adErrObjectNotOpen);
        EXPECT_TRUE(e.Description.startsWith(QStringLiteral("La conexión no puede usarse")));
        ASSERT_EQ(cn.errors().Count(), 1);
        EXPECT_EQ(cn.errors().Item(0).Number, err::adErrObjectNotOpen);
    }
    // Closing again is ADO's 3704; opening again works with the kept string.
    EXPECT_EQ(Thrown([&] { cn.Close(); }).Number, err::adErrObjectClosed);
    cn.Open();
    EXPECT_EQ(cn.State(), adStateOpen);
    // Opening an open connection is refused rather than treated as a reopen, so callers have to
    // close it first.
    EXPECT_EQ(Thrown([&] { cn.Open(); }).Number, err::adErrObjectOpen);
}

// --- errors ----------------------------------------------------------------------------

TEST_F(EmbeddedDb, EngineErrorsCarryAdoAndSqlServerNumbers) {
    Run(QStringLiteral("CREATE TABLE PADRE (ID INTEGER PRIMARY KEY, NOMBRE VARCHAR(20) NOT NULL)"));
    // SQLite leaves foreign keys unenforced by default. The row that inserts parent 99 fails only
    // if the connection has switched enforcement on.
    Run(QStringLiteral("CREATE TABLE HIJO (ID INTEGER PRIMARY KEY, PADRE INTEGER REFERENCES PADRE(ID))"));
    // A unique column that is not the primary key, to show that both kinds of duplicate give the
    // same pair of numbers.
    Run(QStringLiteral("CREATE TABLE U (CODIGO VARCHAR(4) UNIQUE)"));
    Run(QStringLiteral("INSERT INTO PADRE VALUES (1, 'uno')"));
    Run(QStringLiteral("INSERT INTO U VALUES ('A')"));
    // Each failure has two codes: the ADO number and the native number SQL Server would give,
    // which callers can test whatever the engine. The description is a Spanish explanation
    // followed by the engine's own text. The last two rows lack that engine text because the
    // message comes whole from a function.
    struct Case {
        const char* sql;
        long number;
        long native;
        const char* description;
    } cases[] = {
        {"INSERT INTO PADRE VALUES (1, 'otro')", err::DB_E_INTEGRITYVIOLATION, 2627,
         "Clave duplicada: UNIQUE constraint failed: PADRE.ID"},
        {"INSERT INTO U VALUES ('A')", err::DB_E_INTEGRITYVIOLATION, 2627,
         "Clave duplicada: UNIQUE constraint failed: U.CODIGO"},
        {"INSERT INTO HIJO VALUES (1, 99)", err::DB_E_INTEGRITYVIOLATION, 547,
         "Conflicto con una restricción de clave foránea: FOREIGN KEY constraint failed"},
        {"INSERT INTO PADRE (ID) VALUES (5)", err::DB_E_INTEGRITYVIOLATION, 515,
         "Falta un valor obligatorio (la columna no admite Null): NOT NULL constraint failed: PADRE.NOMBRE"},
        {"SELECT * FROM NO_EXISTE", err::DB_E_NOTABLE, 208, "No existe la tabla o vista: no such table: NO_EXISTE"},
        {"SELECT NOEXISTE FROM PADRE", err::DB_E_ERRORSINCOMMAND, 207,
         "Nombre de columna no válido: no such column: NOEXISTE"},
        {"INSERT INTO PADRE (ID, NOEXISTE) VALUES (7, 'x')", err::DB_E_ERRORSINCOMMAND, 207,
         "Nombre de columna no válido: table PADRE has no column named NOEXISTE"},
        {"SELEC * FROM PADRE", err::DB_E_ERRORSINCOMMAND, 102, "Error de sintaxis: near \"SELEC\": syntax error"},
        // Errors raised by the SQL Server functions of the engine.
        {"SELECT NOMBRE + 1 FROM PADRE", err::DB_E_CANTCONVERTVALUE, 245,
         "Error de conversión al convertir el valor 'uno' a un número."},
        {"SELECT DATEADD(day, 1, 'mañana')", err::DB_E_CANTCONVERTVALUE, 245,
         "Error de conversión al convertir el valor 'mañana' a fecha."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        runtime::Error e = Thrown([&] { Run(QString::fromUtf8(c.sql)); });
        EXPECT_EQ(e.Number, c.number);
        EXPECT_EQ(e.NativeError, c.native);
        EXPECT_EQ(e.Description, QString::fromUtf8(c.description));
        EXPECT_EQ(e.Source, QStringLiteral("Motor SQLite"));
        // The loop never clears the collection, yet the count stays at one: a new failure replaces
        // the entries of the one before instead of adding to them.
        ASSERT_EQ(cn.errors().Count(), 1);
        const ErrorItem& item = cn.errors().Item(0);
        EXPECT_EQ(item.Number, c.number);
        EXPECT_EQ(item.NativeError, c.native);
        EXPECT_EQ(item.Description, e.Description);
        // Only its presence is checked; the exact state is not fixed by this test.
        EXPECT_FALSE(item.SQLState.isEmpty());
    }
    // The collection keeps the last failure until the next one, as ADO's does.
    Run(QStringLiteral("SELECT 1"));
    EXPECT_EQ(cn.errors().Count(), 1);
}

// A statement the rewrite cannot read never reaches the engine: it is an
// entry of Errors, and the connection goes on.
TEST_F(EmbeddedDb, UnreadableStatementIsAnErrorOfTheCollection) {
    Run(QStringLiteral("CREATE TABLE T (N INTEGER)"));
    // Three ways of being unreadable: a literal left open, a parenthesis left open, and a TOP form
    // that the rewrite does not accept. The first string begins with a valid INSERT on purpose, so
    // that a script run piece by piece would leave a row for the final count to find.
    for (const char* sql : {"INSERT INTO T VALUES (1); SELECT * FROM T WHERE N = 'sin cerrar",
                            "SELECT (N FROM T", "SELECT TOP 50 PERCENT N FROM T"}) {
        SCOPED_TRACE(sql);
        runtime::Error e = Thrown([&] { Run(QString::fromUtf8(sql)); });
        EXPECT_EQ(e.Number, err::DB_E_ERRORSINCOMMAND);
        EXPECT_TRUE(e.Description.startsWith(QStringLiteral("La sentencia SQL no se puede leer: ")))
            << e.Description.toStdString();
        ASSERT_EQ(cn.errors().Count(), 1);
        EXPECT_EQ(cn.errors().Item(0).Description, e.Description);
    }
    // Nothing of the script ran: it could not be read as a whole.
    EXPECT_EQ(Scalar(cn, QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 0);
}

// Calls the mapping directly with recorded texts, so neither a driver nor a server is needed.
TEST(ErrorMap, OdbcTextsOfBothDrivers) {
    // SQLite's codes are too coarse to map alone: 19 covers any constraint and 1 is the general
    // error, so the text decides between 2627, 208 and 102. SQL Server's own numbers are specific
    // and come back unchanged, including 20009, which has no closer ADO number than E_FAIL.
    struct Case {
        const char* native;
        const char* text;
        long number;
        long nativeOut;
    } cases[] = {
        {"19", "[SQLite]UNIQUE constraint failed: u.id (19)", err::DB_E_INTEGRITYVIOLATION, 2627},
        {"1", "[SQLite]no such table: nada (1)", err::DB_E_NOTABLE, 208},
        {"1", "[SQLite]near \"selec\": syntax error (1)", err::DB_E_ERRORSINCOMMAND, 102},
        {"2627", "[FreeTDS][SQL Server]Violation of PRIMARY KEY constraint 'PK_T'.", err::DB_E_INTEGRITYVIOLATION, 2627},
        // A duplicate in a unique index that is not the key: an integrity error, never E_FAIL.
        {"2601", "[FreeTDS][SQL Server]Cannot insert duplicate key row in object 'dbo.T' with unique index 'IX_T'.",
         err::DB_E_INTEGRITYVIOLATION, 2601},
        {"2601", "[Microsoft][ODBC Driver 17 for SQL Server][SQL Server]Cannot insert duplicate key row in "
                 "object 'dbo.T' with unique index 'IX_T'. The duplicate key value is (1).",
         err::DB_E_INTEGRITYVIOLATION, 2601},
        {"19", "[SQLite]UNIQUE constraint failed: t.codigo (19)", err::DB_E_INTEGRITYVIOLATION, 2627},
        {"547", "[FreeTDS][SQL Server]The INSERT statement conflicted with the FOREIGN KEY constraint", err::DB_E_INTEGRITYVIOLATION, 547},
        {"208", "[FreeTDS][SQL Server]Invalid object name 'X'.", err::DB_E_NOTABLE, 208},
        {"8152", "[FreeTDS][SQL Server]String or binary data would be truncated.", err::DB_E_DATAOVERFLOW, 8152},
        {"20009", "[FreeTDS][SQL Server]Unable to connect: Adaptive Server is unavailable", err::E_FAIL, 20009},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The arguments are the native code as text, the database's text and the driver's text.
        // The last is the same generic sentence in each row, so it cannot be what tells the errors
        // apart.
        runtime::Error e = MapOdbcError(QString::fromUtf8(c.native), QString::fromUtf8(c.text),
                                        QStringLiteral("QODBC: Unable to execute statement"));
        EXPECT_EQ(e.Number, c.number);
        EXPECT_EQ(e.NativeError, c.nativeOut);
        // The bracketed driver prefix is removed before the text reaches the user.
        EXPECT_FALSE(e.Description.contains(QStringLiteral("[FreeTDS]")));
        EXPECT_EQ(e.Source, QStringLiteral("ODBC"));
    }
}

// --- SQL Server semantics on the embedded engine ---------------------------------------------

TEST_F(EmbeddedDb, TextComparisonIgnoresCaseAndTrailingBlanksButNotAccents) {
    // The collation is declared on the key column, so it governs the comparisons in WHERE and also
    // the unique index behind the primary key.
    Run(QStringLiteral("CREATE TABLE TA_CONFIGURACION (CLAVE VARCHAR(50) COLLATE SQLSERVER_CI PRIMARY KEY, VALOR VARCHAR(50))"));
    Run(QStringLiteral("INSERT INTO TA_CONFIGURACION VALUES ('NOMBRE', 'Kiosco'), ('Año', '2024')"));
    EXPECT_EQ(Scalar(cn, QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'nombre  '")).toString(),
              QStringLiteral("Kiosco"));
    EXPECT_EQ(Scalar(cn, QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'AÑO'")).toString(),
              QStringLiteral("2024"));
    // No stored VALOR is Null, so a Null here means that no row matched: "ano" and "Año" are
    // different keys.
    EXPECT_TRUE(Scalar(cn, QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'ano'")).isNull());
    // The key is unique under the same rule.
    EXPECT_EQ(Thrown([&] { Run(QStringLiteral("INSERT INTO TA_CONFIGURACION VALUES ('Nombre ', 'x')")); })
                  .NativeError,
              2627);
    // LIKE and UPPER know every letter.
    EXPECT_EQ(Scalar(cn, QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE LIKE 'añ%'")).toInt(), 1);
    // LIKE ignores the trailing blanks of the value, not those of the pattern.
    Run(QStringLiteral("INSERT INTO TA_CONFIGURACION VALUES ('Pie  ', 'x')"));
    // The stored value 'Pie  ' ends in two blanks. The pattern "PIE " uses one of them and the
    // other is ignored, giving 1. "pie   " asks for three and finds two, giving 0. "año " asks for
    // one where 'Año' has none, giving 0.
    const struct { const char* pattern; int rows; } likes[] = {
        {"pie", 1}, {"PIE ", 1}, {"p_e", 1}, {"pie   ", 0}, {"año ", 0}};
    for (const auto& l : likes)
        EXPECT_EQ(Scalar(cn, QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE LIKE '%1'")
                                 .arg(QString::fromUtf8(l.pattern))).toInt(), l.rows) << l.pattern;
    // SQLite's built-in UPPER folds only ASCII letters and would leave the ñ as it is.
    EXPECT_EQ(Scalar(cn, QStringLiteral("SELECT UPPER('año')")).toString(), QStringLiteral("AÑO"));
}

// LIKE: "_", [set], [^set], the escape, case ignored, accents counted, the
// value's trailing blanks ignored; patterns of many "%"-words take linear time.
TEST_F(EmbeddedDb, LikeMatchesAsSqlServerInLinearTime) {
    // 200 letters and no "b", against eleven "a" words followed by a "b" word. A matcher that
    // backtracks over each "%" would try an enormous number of placements before giving up. There
    // is no timer here, so such a matcher would show as a test that does not end.
    const QString a200(200, u'a');
    const QString twelveWords = QStringLiteral("%a%a%a%a%a%a%a%a%a%a%a%b%");
    // The rows pair a match with its near miss: set against negated set, escaped "%" against a
    // plain character, words in order against words reversed. "%a%a%a%a" on "aaa" gives 0 because
    // each word must consume its own letter. An empty value matches "%" but not "_". The doubled
    // quote in O''Brien is there because the text is placed directly inside a SQL literal.
    const struct {
        QString value, pattern, escape;
        int matches;
    } cases[] = {
        {"abc", "a%c", "", 1},          {"ABC", "a_c", "", 1},        {"abc", "a_", "", 0},
        {"AÑO", "año", "", 1},          {"ano", "año", "", 0},        {"b1", "[a-c]1", "", 1},
        {"d1", "[a-c]1", "", 0},        {"d1", "[^a-c]1", "", 1},     {"x", "[xyz]", "", 1},
        {"10%", "10!%", "!", 1},        {"100", "10!%", "!", 0},      {"a_b", "a!_b", "!", 1},
        {"abc  ", "abc", "", 1},        {"abc", "abc ", "", 0},       {"abc  ", "%c", "", 1},
        {"a b ", "%b", "", 1},          {"a b  ", "a_b", "", 1},      {"xaxbx", "%a%b%", "", 1},
        {"xbxax", "%a%b%", "", 0},      {"abcabd", "%abd", "", 1},    {"aaa", "%a%a%a%a", "", 0},
        {"", "%", "", 1},               {"", "_", "", 0},             {"abab", "%ab%ab", "", 1},
        {a200, twelveWords, "", 0},     {a200 + u'b', twelveWords, "", 1},
        {a200, QStringLiteral("%b%"), "", 0},
        // The list lookup's filters: quotes doubled, blanks turned into "%".
        {"O''Brien e hijos", "O''Brien%", "", 1}, {"CAÑERIA central", "%cañ%%%central%", "", 1},
        {"CANERIA", "cañ%", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.value.left(20) + QStringLiteral(" LIKE ") + c.pattern).toStdString());
        QString sql = QStringLiteral("SELECT CASE WHEN '%1' LIKE '%2'").arg(c.value, c.pattern);
        // ESCAPE takes a single character, so an empty field leaves the clause out altogether.
        if (!c.escape.isEmpty()) sql += QStringLiteral(" ESCAPE '%1'").arg(c.escape);
        EXPECT_EQ(Scalar(cn, sql + QStringLiteral(" THEN 1 ELSE 0 END")).toInt(), c.matches);
    }
}

// What SQL Server reads in a statement is what the engine runs: nested
// comments, a comment ended by a lone CR, "]]" in a bracketed name, two
// N'' literals side by side, a dropped owner or hint with no blank after it,
// and a "+" of hundreds of texts.
TEST_F(EmbeddedDb, StatementsMeanWhatTheyMeanOnSqlServer) {
    // The column is named b]c; inside brackets the closing one is written twice.
    Run(QStringLiteral("CREATE TABLE T ([b]]c] INTEGER, ID INTEGER)"));
    Run(QStringLiteral("INSERT INTO T VALUES (7, 1)"));
    // Joins the fields of the first row with "|", so the number of columns is checked along with
    // their values. Null appears as empty text, and a statement without a recordset or without
    // rows gives an empty string.
    const auto row = [&](const QString& sql) {
        QStringList values;
        auto rs = cn.Execute(sql);
        for (int i = 0; rs && !rs->Eof() && i < rs->FieldCount(); ++i) values << rs->Fields(i).Value().toString();
        return values.join(u'|');
    };
    EXPECT_EQ(row(QStringLiteral("SELECT 1 /* x /* y */ + 1 -- */ , 5")), QStringLiteral("1|5"));
    // The carriage return ends the comment, so ", 2" counts. Passed through unchanged, SQLite
    // would go on to the line feed and return 1|3.
    EXPECT_EQ(row(QStringLiteral("SELECT 1 -- c\r, 2\n, 3")), QStringLiteral("1|2|3"));
    // Dropping the owner and the hint without leaving a blank would fuse the words around them
    // into FROMT and TWHERE.
    EXPECT_EQ(row(QStringLiteral("SELECT [b]]c] FROM[dbo].T WITH(NOLOCK)WHERE ID = 1")), QStringLiteral("7"));
    // The second literal serves as the column's alias, so there is one value. Removing only the N
    // prefixes would leave 'a''b', which reads as the single text a'b.
    EXPECT_EQ(row(QStringLiteral("SELECT N'a'N'b'")), QStringLiteral("a"));
    // One text and 299 additions, so the result must be exactly 300 letters. It shows that a long
    // chain survives the rewrite with no term lost.
    QString plus = QStringLiteral("SELECT 'x'");
    for (int i = 1; i < 300; ++i) plus += QStringLiteral(" + 'x'");
    EXPECT_EQ(row(plus), QString(300, u'x'));
    // A number in the chain makes "+" an addition and converts '3', so 1 + 2 + 3 + 4 is 10. Text
    // joined with Null is Null, which the helper shows as nothing after the "|".
    EXPECT_EQ(row(QStringLiteral("SELECT 1 + 2 + '3' + 4, 'a' + 'b' + NULL")), QStringLiteral("10|"));
}

// Every letter folds, Z as much as A; a letter with a tilde folds with its
// own capital and stays apart from the plain letter.
TEST_F(EmbeddedDb, TextComparisonTable) {
    // The sign is that of a compared with b: -1, 0 or 1. "a" before "Z" and "Zeta" after "alfa"
    // rule out byte order, in which capitals come first.
    const struct { const char* a; const char* b; int sign; } cases[] = {
        {"zona", "ZONA", 0}, {"Z", "z", 0}, {"azar", "AZAR", 0}, {"Ñandú", "ñandú", 0}, {"Ñ", "ñ", 0},
        {"Ñ", "N", 1}, {"ñ", "n", 1}, {"año", "ano", 1}, {"Zeta", "alfa", 1}, {"a", "Z", -1},
        {"abc  ", "ABC", 0}, {"b", "A", 1},
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        // The collation is named in the statement because two literals have none of their own.
        const QString sql = QStringLiteral("SELECT CASE WHEN '%1' COLLATE SQLSERVER_CI = '%2' THEN 0 "
                                           "WHEN '%1' COLLATE SQLSERVER_CI < '%2' THEN -1 ELSE 1 END");
        EXPECT_EQ(Scalar(cn, sql.arg(a, b)).toInt(), c.sign) << c.a << " / " << c.b;
        // Swapping the operands must give the opposite sign. An ordering without that symmetry
        // would corrupt index searches and sorting.
        EXPECT_EQ(Scalar(cn, sql.arg(b, a)).toInt(), -c.sign) << c.b << " / " << c.a;
    }
    Run(QStringLiteral("CREATE TABLE ZONAS (CLAVE VARCHAR(20) COLLATE SQLSERVER_CI PRIMARY KEY, N INTEGER)"));
    // 'Ñandú' and 'Nandu' can both be stored, since the key treats them as different.
    Run(QStringLiteral("INSERT INTO ZONAS VALUES ('ZONA', 1), ('alfa', 2), ('Ñandú', 3), ('Nandu', 4)"));
    EXPECT_EQ(Scalar(cn, QStringLiteral("SELECT N FROM ZONAS WHERE CLAVE = 'zona'")).toInt(), 1);
    EXPECT_EQ(Scalar(cn, QStringLiteral("SELECT N FROM ZONAS WHERE CLAVE = 'ñANDÚ'")).toInt(), 3);
    // These repeat ZONA and Ñandú with other capitals. The inserts have to fail, which also leaves
    // just four rows for the ordering check.
    for (const char* dup : {"Zona", "zona", "ñandú"})
        EXPECT_EQ(Thrown([&] { Run(QStringLiteral("INSERT INTO ZONAS VALUES ('%1', 5)").arg(QString::fromUtf8(dup))); })
                      .NativeError, 2627) << dup;
    auto rs = cn.Execute(QStringLiteral("SELECT CLAVE FROM ZONAS ORDER BY CLAVE"));
    QStringList order;
    for (; !rs->Eof(); rs->MoveNext()) order << rs->Fields(0).Value().toString();
    // Nandu and Ñandú stay next to each other, before ZONA. Byte order would give Nandu, ZONA,
    // alfa, Ñandú.
    EXPECT_EQ(order, (QStringList{QStringLiteral("alfa"), QStringLiteral("Nandu"), QStringLiteral("Ñandú"),
                                  QStringLiteral("ZONA")}));
}

TEST_F(EmbeddedDb, SqlServerDialectGivesSqlServerResults) {
    Run(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, NOMBRE VARCHAR(20), "
                       "A VARCHAR(5), B VARCHAR(5), FAMILIA INTEGER)"));
    // Identifiers run from 1 to 3. A is Null in the first row and B in the third, for ISNULL and
    // for joining with Null; family 20 appears twice, so the nested TOP has more than one
    // candidate.
    Run(QStringLiteral("INSERT INTO T (NOMBRE, A, B, FAMILIA) VALUES ('uno', NULL, 'b1', 10), "
                       "('dos', 'a2', 'b2', 20), ('tres', 'a3', NULL, 20)"));
    // Some values need working out. LEN skips trailing blanks. CHARINDEX from position 3 passes
    // over the "b" at 2 and returns 4, counted from the start. STR pads 12.35 to width 7. The date
    // between "#" is read day first, giving 1 February. A month after 31 January is cut to 29
    // February. DATEDIFF counts boundaries: from 28 February 23:59 to 1 March 00:01 two midnights
    // pass, so it gives 2 days for little more than one.
    struct Case {
        const char* sql;
        QVariant expected;
    } cases[] = {
        {"SELECT TOP 1 NOMBRE FROM T with(nolock) ORDER BY ID DESC", QStringLiteral("tres")},
        {"SELECT    TOP 1 NOMBRE FROM T WITH (NOLOCK) WHERE FAMILIA = (SELECT TOP 1 FAMILIA FROM T "
         "WHERE ID > 1 ORDER BY ID) ORDER BY ID", QStringLiteral("dos")},
        {"SELECT ISNULL(A, B) FROM T WHERE ID = 1", QStringLiteral("b1")},
        {"SELECT Len('ab  ')", 2},
        {"SELECT COUNT(*) FROM dbo.T", 3},
        {"SELECT 'a' + 'b'", QStringLiteral("ab")},
        {"SELECT 1 + 2", 3},
        {"SELECT A + B FROM T WHERE ID = 2", QStringLiteral("a2b2")},
        {"SELECT A + B FROM T WHERE ID = 3", QVariant()},
        {"SELECT #01/02/2024#", QStringLiteral("2024-02-01 00:00:00")},
        {"SELECT CHARINDEX('b', 'abcb')", 2},
        {"SELECT CHARINDEX('B', 'abcb', 3)", 4},
        {"SELECT SUBSTRING('abcdef', 2, 3)", QStringLiteral("bcd")},
        {"SELECT LEFT('abcdef', 2) + RIGHT('abcdef', 2)", QStringLiteral("abef")},
        {"SELECT REPLICATE('0', 3) + 'x'", QStringLiteral("000x")},
        {"SELECT SPACE(2) + 'x'", QStringLiteral("  x")},
        {"SELECT STR(12.345, 7, 2)", QStringLiteral("  12.35")},
        {"SELECT YEAR('2024-02-01 10:00:00') * 100 + MONTH('2024-02-01') ", 202402},
        {"SELECT DAY('2024-02-29')", 29},
        {"SELECT DATEADD(day, 1, '2024-02-28 10:00:00')", QStringLiteral("2024-02-29 10:00:00")},
        {"SELECT DATEADD(month, 1, '2024-01-31')", QStringLiteral("2024-02-29 00:00:00")},
        {"SELECT DATEDIFF(day, '2024-02-28 23:59:00', '2024-03-01 00:01:00')", 2},
        {"SELECT DATEDIFF(minute, '2024-02-28 23:59:00', '2024-02-29 00:01:00')", 2},
        {"SELECT CONVERT(varchar(10), '2024-02-01 10:30:00', 103)", QStringLiteral("01/02/2024")},
        {"SELECT CONVERT(datetime, '01/02/2024', 103)", QStringLiteral("2024-02-01 00:00:00")},
        {"SELECT CONVERT(int, '42') + 1", 43},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        // The error is caught inside the loop so that one failing statement is reported and the
        // rows after it still run.
        try {
            QVariant v = Scalar(cn, QString::fromUtf8(c.sql));
            // A null variant in the table means that Null is expected. Other values are compared
            // as text, so 3 matches whatever numeric type the engine returns.
            if (c.expected.isNull()) EXPECT_TRUE(v.isNull()) << v.toString().toStdString();
            else EXPECT_EQ(v.toString(), c.expected.toString());
        } catch (const runtime::Error& e) {
            ADD_FAILURE() << e.Description.toStdString();
        }
    }
}

// A function's result has no collation of its own: every comparison of it
// (=, <>, <, >, <=, >=, IN, BETWEEN, either side) compares as the server.
TEST_F(EmbeddedDb, FunctionResultsCompareAsTheServerWhateverTheOperator) {
    Run(QStringLiteral("CREATE TABLE C (ID INTEGER PRIMARY KEY, T VARCHAR(10) COLLATE SQLSERVER_CI, "
                       "U VARCHAR(10) COLLATE SQLSERVER_CI)"));
    // LTRIM leaves the trailing blanks of the first row, so equality with 'AÁ' depends on the
    // comparison ignoring them. The third row must sort before 'aá' although the code of "Á" is
    // above that of "a": base letters are weighed before accents.
    Run(QStringLiteral("INSERT INTO C VALUES (1, 'AÁ    ', 'aá'), (2, 'aá', 'aá'), (3, 'Á', 'aá'), (4, 'B', 'aá')"));
    // Each operator appears with its counterpart, and where they are complements the two lists
    // share out the four rows: = gives 1 and 2, <> gives 3 and 4. A comparison that fell back to
    // byte order would put rows in the wrong list.
    const struct {
        const char* condition;
        QList<int> ids;
    } cases[] = {
        {"LTRIM(T) = 'AÁ'", {1, 2}},
        {"LTRIM(T) <> 'AÁ'", {3, 4}},
        {"LTRIM(T) != 'AÁ'", {3, 4}},
        {"LTRIM(T) >= 'aá'", {1, 2, 4}},
        {"LTRIM(T) > 'aá'", {4}},
        {"LTRIM(T) < 'b'", {1, 2, 3}},
        {"LTRIM(T) <= 'aá  '", {1, 2, 3}},
        {"LTRIM(RTRIM(T)) <= LTRIM(RTRIM(U))", {1, 2, 3}},
        {"'aá' = RTRIM(T)", {1, 2}},
        {"LTRIM(T) IN ('aá', 'b')", {1, 2, 4}},
        {"LTRIM(T) NOT IN ('aá')", {3, 4}},
        {"LTRIM(T) BETWEEN 'aá' AND 'b'", {1, 2, 4}},
        {"LTRIM(T) NOT BETWEEN 'aá' AND 'b'", {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        // Ordered by ID because the lists are compared in sequence.
        auto rs = cn.Execute(QStringLiteral("SELECT ID FROM C WHERE %1 ORDER BY ID").arg(QString::fromUtf8(c.condition)));
        QList<int> ids;
        for (; !rs->Eof(); rs->MoveNext()) ids << rs->Fields(0).Value().toInt();
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_F(EmbeddedDb, IdentityGuardsAndUntouchedLiterals) {
    Run(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, TEXTO VARCHAR(80))"));
    Run(QStringLiteral("INSERT INTO T (TEXTO) VALUES ('primero')"));
    Run(QStringLiteral("INSERT INTO T (TEXTO) VALUES ('segundo')"));
    EXPECT_EQ(Scalar(cn, QStringLiteral("SELECT @@IDENTITY")).toInt(), 2);

    // The condition and the insert form one statement for the caller. It is run twice: the first
    // adds the row, the second finds it and does nothing, so the count stays at 1.
    const QString guarded = QStringLiteral("IF NOT EXISTS (SELECT * FROM T WHERE TEXTO = 'tercero') "
                                           "INSERT INTO T (TEXTO) VALUES ('tercero')");
    Run(guarded);
    Run(guarded);
    EXPECT_EQ(Scalar(cn, QStringLiteral("SELECT COUNT(*) FROM T WHERE TEXTO = 'tercero'")).toInt(), 1);

    // The stored text is full of things the rewrite changes elsewhere: TOP, a nolock hint, "+" and
    // an owner prefix. Inside a literal none of it may be touched.
    const QString literal = QStringLiteral("SELECT TOP 1 * FROM X with(nolock) WHERE a + b = '@Admin_' + 'dbo.'");
    Run(QStringLiteral("INSERT INTO T (TEXTO) VALUES ('%1')").arg(QString(literal).replace(u'\'', QStringLiteral("''"))));
    // The identity is usable inside a WHERE too, and picks out the row just inserted.
    EXPECT_EQ(Scalar(cn, QStringLiteral("SELECT TEXTO FROM T WHERE ID = @@IDENTITY")).toString(), literal);
}

TEST_F(EmbeddedDb, TransactionsSpanScriptsAndCalls) {
    Run(QStringLiteral("CREATE TABLE T (N INTEGER)"));
    // Statements are parted by lone carriage returns, with no semicolons. The sum shows that they
    // ran in order: (1 + 2) * 10 = 30.
    Run(QStringLiteral("BEGIN TRANSACTION \r\r\rINSERT INTO T VALUES (1)\rINSERT INTO T VALUES (2)\r"
                       "UPDATE T SET N = N * 10\rCOMMIT TRANSACTION"));
    EXPECT_EQ(Scalar(cn, QStringLiteral("SELECT SUM(N) FROM T")).toInt(), 30);
    EXPECT_EQ(cn.TransactionLevel(), 0);

    // If the rollback were lost, the sum would be 20 + 5 + 6 = 31 instead of 30.
    Run(QStringLiteral("BEGIN TRANSACTION\rINSERT INTO T VALUES (5)\rDELETE FROM T WHERE N = 10\r"
                       "INSERT INTO T VALUES (6)\rROLLBACK TRANSACTION"));
    EXPECT_EQ(Scalar(cn, QStringLiteral("SELECT SUM(N) FROM T")).toInt(), 30);

    // Begun in one call, ended in another; the API shares the count.
    Run(QStringLiteral("BEGIN TRANSACTION INSERT INTO T VALUES (7)"));
    EXPECT_EQ(cn.TransactionLevel(), 1);
    cn.BeginTrans();
    EXPECT_EQ(cn.TransactionLevel(), 2);
    cn.CommitTrans();  // the inner one: nothing is committed yet
    // The level is 1 again after the inner commit, so this ends the outer transaction and takes
    // row 7 with it.
    Run(QStringLiteral("ROLLBACK TRANSACTION"));
    EXPECT_EQ(cn.TransactionLevel(), 0);
    EXPECT_EQ(Scalar(cn, QStringLiteral("SELECT COUNT(*) FROM T WHERE N = 7")).toInt(), 0);

    // A failed statement inside keeps the transaction for the caller's rollback.
    Run(QStringLiteral("CREATE TABLE K (ID INTEGER PRIMARY KEY)"));
    // The second INSERT repeats the key on purpose, with the transaction already begun and one row
    // written.
    runtime::Error e = Thrown([&] {
        Run(QStringLiteral("BEGIN TRANSACTION\rINSERT INTO K VALUES (1)\rINSERT INTO K VALUES (1)"));
    });
    EXPECT_EQ(e.NativeError, 2627);
    // The level stays at 1: the failure undoes neither the BEGIN nor the first row. The caller
    // must end the transaction, as the next statement does.
    EXPECT_EQ(cn.TransactionLevel(), 1);
    Run(QStringLiteral("ROLLBACK TRANSACTION"));
    EXPECT_EQ(Scalar(cn, QStringLiteral("SELECT COUNT(*) FROM K")).toInt(), 0);

    // With no transaction open, SQL text gives SQL Server's native number, while the API call
    // gives the OLE DB one.
    EXPECT_EQ(Thrown([&] { Run(QStringLiteral("COMMIT TRANSACTION")); }).NativeError, 3902);
    EXPECT_EQ(Thrown([&] { cn.RollbackTrans(); }).Number, adoerr::XACT_E_NOTRANSACTION);
}

TEST_F(EmbeddedDb, GetDateUsesTheInjectedClock) {
    // A fixed time makes exact comparison possible. The date is the first of a month so that going
    // back one day also crosses into January.
    runtime::SetClock([] { return QDateTime(QDate(2024, 2, 1), QTime(14, 29, 32)); });
    EXPECT_EQ(Scalar(cn, QStringLiteral("SELECT GETDATE()")).toString(), QStringLiteral("2024-02-01 14:29:32"));
    EXPECT_EQ(Scalar(cn, QStringLiteral("SELECT DATEADD(day, -1, GETDATE())")).toString(),
              QStringLiteral("2024-01-31 14:29:32"));
}

TEST_F(EmbeddedDb, ExecuteReportsRowsAffected) {
    Run(QStringLiteral("CREATE TABLE T (N INTEGER)"));
    // Starts at a value that no row count can take, so the 3 below must have been written by
    // Execute.
    long n = -5;
    // A statement that yields no rows returns a null pointer and reports its count only through n.
    EXPECT_EQ(cn.Execute(QStringLiteral("INSERT INTO T VALUES (1), (2), (3)"), &n), nullptr);
    EXPECT_EQ(n, 3);
    // Only the rows holding 2 and 3 meet the condition, so the count is of rows changed and not of
    // rows in the table.
    cn.Execute(QStringLiteral("UPDATE T SET N = 0 WHERE N > 1"), &n);
    EXPECT_EQ(n, 2);
    auto rs = cn.Execute(QStringLiteral("SELECT * FROM T"), &n);
    // Stops the test before the pointer is used if the SELECT gave no recordset.
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->RecordCount(), 3);
}

TEST_F(EmbeddedDb, OpenSchemaListsTablesViewsAndColumns) {
    // The declared types are what the schema reports later. The four columns cover fixed and
    // variable text, money and a date.
    Run(QStringLiteral("CREATE TABLE MA_CUENTAS (CODIGO CHAR(10) COLLATE SQLSERVER_CI NOT NULL, "
                       "DESCRIPCION VARCHAR(60), SALDO MONEY, ALTA DATETIME)"));
    Run(QStringLiteral("CREATE VIEW SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS"));
    auto rs = cn.OpenSchema(adSchemaTables);
    QStringList seen;
    // One field is asked for in capitals and the other in lower case, so names are found without
    // regard to case.
    for (; !rs->Eof(); rs->MoveNext())
        seen << rs->Fields(QStringLiteral("TABLE_NAME")).Value().toString() + u'=' +
                    rs->Fields(QStringLiteral("table_type")).Value().toString();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("MA_CUENTAS=TABLE"), QStringLiteral("SS_MA_CUENTAS=VIEW")}));

    // Restrictions go by position: catalogue, schema, then table name. An empty variant leaves its
    // position unrestricted, and the name matches in another case.
    rs = cn.OpenSchema(adSchemaTables, {QVariant(), QVariant(), QStringLiteral("ss_ma_cuentas")});
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(QStringLiteral("TABLE_TYPE")).Value().toString(), QStringLiteral("VIEW"));

    rs = cn.OpenSchema(adSchemaColumns, {QVariant(), QVariant(), QStringLiteral("MA_CUENTAS")});
    ASSERT_EQ(rs->RecordCount(), 4);
    EXPECT_EQ(rs->Fields(QStringLiteral("COLUMN_NAME")).Value().toString(), QStringLiteral("CODIGO"));
    // The type comes from the declaration CHAR(10), which SQLite itself would reduce to a text
    // affinity, and the length is read from the same place.
    EXPECT_EQ(rs->Fields(QStringLiteral("DATA_TYPE")).Value().toInt(), adChar);
    EXPECT_EQ(rs->Fields(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).Value().toInt(), 10);
    EXPECT_FALSE(rs->Fields(QStringLiteral("IS_NULLABLE")).Value().toBool());
    // The last row is ALTA, so columns come in the order they were declared. A date has no
    // character length, and that is given as Null rather than 0.
    rs->MoveLast();
    EXPECT_EQ(rs->Fields(QStringLiteral("DATA_TYPE")).Value().toInt(), adDBTimeStamp);
    EXPECT_TRUE(rs->Fields(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).Value().isNull());

    // The fourth restriction is the column name. Asked through the view, SALDO still reports the
    // money type declared in the table beneath it.
    rs = cn.OpenSchema(adSchemaColumns, {QVariant(), QVariant(), QStringLiteral("ss_ma_cuentas"), QStringLiteral("saldo")});
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(QStringLiteral("DATA_TYPE")).Value().toInt(), adCurrency);
}
