// The demo database: a company's data that holds together.
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace {

// The checks read two ways: minimum counts show that the tables hold rows, and counts of 0 show
// that no row breaks a rule. The second kind would also pass on an empty table, so it leans on the
// first.
TEST(DemoTest, LoadsAsACompanysData) {
    testing_support::TestDatabase base;
    base.loadDemo();
    auto n = [&](const char* sql) { return base.value(QString::fromLatin1(sql)).toLongLong(); };
    EXPECT_GE(n("SELECT COUNT(*) FROM V_MA_ARTICULOS"), 100);
    EXPECT_EQ(n("SELECT COUNT(*) FROM V_TA_RUBROS"), 8);
    EXPECT_EQ(n("SELECT COUNT(*) FROM V_TA_TIPOARTICULO"), 4);
    EXPECT_GE(n("SELECT COUNT(*) FROM VT_PROVEEDORES"), 8);
    EXPECT_EQ(n("SELECT COUNT(*) FROM TA_USUARIOS"), 4);
    EXPECT_GE(n("SELECT COUNT(*) FROM V_MV_FALTANTES"), 300);
    // julianday counts in days, so the first and the last shortage lie at least 150 days apart.
    EXPECT_GE(n("SELECT julianday(MAX(FechaHora)) - julianday(MIN(FechaHora)) FROM V_MV_FALTANTES"), 150);
    // Dated back from today, on working days, within opening hours.
    EXPECT_EQ(n("SELECT COUNT(*) FROM V_MV_FALTANTES WHERE FechaHora > datetime('now', 'localtime')"), 0);
    // strftime gives the weekday as text, '0' for Sunday and '6' for Saturday.
    EXPECT_EQ(n("SELECT COUNT(*) FROM V_MV_FALTANTES WHERE strftime('%w', FechaHora) IN ('0', '6')"), 0);
    // The hour is two-digit text, so comparing strings orders it rightly: 08:00 and 19:59 pass,
    // 07:59 and 20:00 do not.
    EXPECT_EQ(n("SELECT COUNT(*) FROM V_MV_FALTANTES WHERE strftime('%H', FechaHora) < '08' "
                "OR strftime('%H', FechaHora) >= '20'"),
              0);
    // Every reference is there; codes are right-aligned to their width.
    EXPECT_EQ(n("SELECT COUNT(*) FROM V_MV_FALTANTES f LEFT JOIN V_MA_ARTICULOS a ON a.IdArticulo = f.IdArticulo "
                "WHERE a.IdArticulo IS NULL OR a.Descripcion <> f.Descripcion"),
              0);
    EXPECT_EQ(n("SELECT COUNT(*) FROM V_MV_FALTANTES f LEFT JOIN TA_USUARIOS u ON u.Nombre = f.Usuario "
                "WHERE u.Nombre IS NULL"),
              0);
    // A left join leaves NULL where the category, type or supplier is missing, so this counts the
    // articles with a dangling code.
    EXPECT_EQ(n("SELECT COUNT(*) FROM V_MA_ARTICULOS a LEFT JOIN V_TA_RUBROS r ON r.IDRUBRO = a.IdRubro "
                "LEFT JOIN V_TA_TIPOARTICULO t ON t.IDTIPO = a.IdTipo "
                "LEFT JOIN VT_PROVEEDORES p ON p.CODIGO = a.CuentaProveedor "
                "WHERE r.IDRUBRO IS NULL OR t.IDTIPO IS NULL OR p.CODIGO IS NULL"),
              0);
    // The leading blank means that no code fills the whole width.
    EXPECT_EQ(n("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE length(IdArticulo) <> 25 OR IdArticulo NOT LIKE ' %'"), 0);
    EXPECT_EQ(n("SELECT COUNT(*) FROM TA_TAREAS t LEFT JOIN TA_MENU m ON m.Clave = t.TAREA "
                "LEFT JOIN TA_USUARIOS u ON u.Nombre = t.USUARIO WHERE m.Clave IS NULL OR u.Nombre IS NULL"),
              0);
    // Some articles run out far more often than others.
    EXPECT_GE(n("SELECT MAX(c) FROM (SELECT COUNT(*) c FROM V_MV_FALTANTES GROUP BY IdArticulo)"), 20);
}

}  // namespace
