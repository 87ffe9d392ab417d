/*
 * Exercises the tree form Lib_FrmCons3Tree, which turns the rows of a query into nodes under a
 * root, and the free functions that find parents, extend a query and split node text. Form_Load
 * reads sql and fills Nodos; typing in the box moves the selection, and F5 reloads the tree. Some
 * tests build the form directly and look at its nodes. Others open it through ClsCons3, whose
 * fields carry the request in and the result out, so they are set before the call.
 */
#include "fixture.h"

#include "data_access/db_dll.h"
#include "lookup/lib_frm_cons3_tree.h"
#include "platform/runtime/keys.h"
#include "support/growth.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace lookup_test {
namespace {

// Each result is the index of the parent, -1 for none or -2 for a repeated key. In the third case
// 010101 goes under index 0 (0101), a longer prefix than index 1 (01). Case is ignored, so a12
// hangs from A1.
TEST(PadresAutomaticos, LongestEarlierPrefixIsTheParent) {
    struct Caso {
        QStringList codigos;
        QList<int> padres;
    };
    const Caso casos[] = {
        {{"01", "0101", "010101", "02", "0201"}, {-1, 0, 1, -1, 3}},
        {{"1", "10", "2", "20"}, {-1, 0, -1, 2}},
        {{"0101", "01", "010101"}, {-1, -1, 0}},     // a later, shorter code is no parent of earlier ones
        {{"ab", "AB", "abc"}, {-1, -2, 0}},           // a repeated key (any case) hangs nowhere
        {{"A1", "a12"}, {-1, 0}},
        {{}, {}},
    };
    for (const Caso& c : casos) EXPECT_EQ(PadresAutomaticos(c.codigos), c.padres) << c.codigos.join(',').toStdString();
}

TEST(PadresAutomaticos, TwentyThousandCodesWithoutQuadraticCost) {
    QStringList codigos;
    for (int i = 0; i < 20000; ++i) codigos << QString::number(i);
    const QList<int> padres = PadresAutomaticos(codigos);
    // Each code equals its own index here, so the parent can be read off by dropping the last
    // digit.
    EXPECT_EQ(padres[12345], 1234);  // "12345" under "1234"
    EXPECT_EQ(padres[9], -1);
    // Eight times the codes cost about eight times as much; comparing each
    // code with every earlier one would cost sixty-four times as much.
    const QStringList octavo = codigos.mid(0, 2500);
    const double crece = testing_support::GrowthRatio(
        [&](int n) { EXPECT_EQ(PadresAutomaticos(n == 2500 ? octavo : codigos).size(), n); }, 2500, 20000);
    // 24 is three times the linear growth of 8, which leaves room for noise and still lies well
    // below 64.
    EXPECT_LT(crece, 24.0) << crece;
}

TEST(FiltroArbolConsulta, SearchesAccumulateBeforeTheOrderClause) {
    // Spaces count in these comparisons. The added clause starts and ends with a space and the
    // text before ORDER BY already ends in one, hence the two spaces before where.
    const QString uno = FiltroArbolConsulta(Q("SELECT Codigo, Descripcion FROM MA_CUENTAS ORDER BY Codigo"),
                                            Q("Descripcion"), Q("caja"));
    EXPECT_EQ(uno, Q("SELECT Codigo, Descripcion FROM MA_CUENTAS  where Descripcion like '%caja%' ORDER BY Codigo"));
    // A query that already has a where gets an and instead. The quote in D'A is doubled, or the
    // SQL literal would end after the D.
    EXPECT_EQ(FiltroArbolConsulta(uno, Q("Descripcion"), Q("D'A")),
              Q("SELECT Codigo, Descripcion FROM MA_CUENTAS  where Descripcion like '%caja%'  and Descripcion "
                "like '%D''A%' ORDER BY Codigo"));
    // Without an order clause the whole query is the base.
    EXPECT_EQ(FiltroArbolConsulta(Q("SELECT Codigo, Descripcion FROM MA_CUENTAS"), Q("Descripcion"), Q("x")),
              Q("SELECT Codigo, Descripcion FROM MA_CUENTAS where Descripcion like '%x%' "));
}

TEST(PartesTextoNodo, CodeAndDescription) {
    QString c, d;
    // The split is at the first separator, so later ones stay in the description.
    PartesTextoNodo(Q("0101 - Bulones - largos"), c, d);
    EXPECT_EQ(c, Q("0101"));
    EXPECT_EQ(d, Q("Bulones - largos"));
    // Without a separator the whole text is description and the code is empty. The root has such a
    // text, which is why the tests look it up under an empty code.
    PartesTextoNodo(Q("Consulta..."), c, d);
    EXPECT_EQ(c, QString());
    EXPECT_EQ(d, Q("Consulta..."));
}

// Families and accounts get five rows each, with codes whose prefixes form branches. A full tree
// therefore has six nodes, counting the root.
class ArbolTest : public LookupTest {
protected:
    void SetUp() override {
        LookupTest::SetUp();
        Abierto();
        base.exec(QStringLiteral("INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('01', 'Ferreteria'), "
                                 "('0101', 'Bulones'), ('010101', 'Bulones largos'), ('0102', 'Clavos'), "
                                 "('02', 'Pintureria')"));
        base.exec(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('1', 'Activo'), "
                                 "('11', 'Caja'), ('111', 'Caja chica'), ('2', 'Pasivo'), ('21', 'Proveedores')"));
        base.exec(QStringLiteral("INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('9', 'Centro')"));
    }
    // Three outcomes besides a parent's code: no such node, a node at the top, and an empty string
    // when the parent is the root.
    static QString Padre(Lib_FrmCons3Tree& f, const char* codigo) {
        QTreeWidgetItem* n = f.Nodo(Q(codigo));
        if (!n) return QStringLiteral("<sin nodo>");
        return n->parent() ? Lib_FrmCons3Tree::CodigoNodo(n->parent()) : QStringLiteral("<arriba>");
    }
    // Shows sql through the lookup class; `act` works the form.
    void Arbol(const QString& sql, const QString& campo, bool checks,
               const std::function<void(Lib_FrmCons3Tree&)>& act) {
        // Stands in for the modal loop, so it is registered before ConsultaSearch opens the form.
        // The value it returns is the dialog's result.
        op.Modal([act](QDialog& d) {
            // The cast is unchecked: a query passed to Arbol has to open the tree form and not
            // another dialog.
            auto& f = static_cast<Lib_FrmCons3Tree&>(d);
            f.show();
            act(f);
            const int r = f.result();
            f.hide();
            return r;
        });
        ClsCons3().CampoDevuelto = campo;
        ClsCons3().Checks = checks;
        QString busqueda, where;
        ClsCons3().ConsultaSearch(sql, nullptr, QString(), busqueda, where, QString(), true);
    }
    // Ordering by code puts a shorter code ahead of its extensions, as needed where a parent is
    // sought among earlier rows.
    const QString kCuentas = QStringLiteral("SELECT Codigo, Descripcion FROM MA_CUENTAS ORDER BY Codigo");
};

TEST_F(ArbolTest, FamilyTreeTakesItsParentsFromTheQuery) {
    Lib_FrmCons3Tree f;
    f.sql = QStringLiteral("SELECT * FROM V_TA_FAMILIAS");
    f.Form_Load();
    EXPECT_EQ(f.Nodos().size(), 6u);
    EXPECT_EQ(Padre(f, ""), Q("<arriba>"));
    EXPECT_EQ(f.Nodo(Q(""))->text(0), Q("Consulta..."));
    EXPECT_EQ(Padre(f, "01"), QString());  // a Null relative: under the root
    EXPECT_EQ(Padre(f, "02"), QString());
    EXPECT_EQ(Padre(f, "0101"), Q("01"));
    EXPECT_EQ(Padre(f, "010101"), Q("0101"));
    EXPECT_EQ(Padre(f, "0102"), Q("01"));
    EXPECT_EQ(f.Nodo(Q("0102"))->text(0), Q("0102 - Clavos"));
    // F5 on the family tree brings the whole tree back.
    f.CmbSearch[0]->setEditText(Q("Clav"));
    // Clav would fit 0102 alone, so six nodes show that the text was not used as a filter.
    f.CmbSearch_KeyDown(runtime::vbKeyF5, 0);
    EXPECT_EQ(f.Nodos().size(), 6u);
    EXPECT_EQ(f.CmbSearch[0]->currentText(), QString());
}

TEST_F(ArbolTest, FamilyTreeReadsTheSecuredViewUnlessAdministrator) {
    base.exec(QStringLiteral("DROP VIEW SS_V_TA_FAMILIAS"));
    // The view now leaves out 02, so that node tells which source was read: it appears for the
    // administrator and is missing otherwise.
    base.exec(QStringLiteral("CREATE VIEW SS_V_TA_FAMILIAS AS SELECT * FROM V_TA_FAMILIAS WHERE IdFamilia <> '02'"));
    for (const bool admin : {false, true}) {
        DBPrincipal().gEsAdmin = admin;
        Lib_FrmCons3Tree f;
        f.sql = QStringLiteral("SELECT * FROM V_TA_FAMILIAS");
        f.Form_Load();
        EXPECT_EQ(f.Nodo(Q("02")) != nullptr, admin);
        EXPECT_EQ(Padre(f, "010101"), Q("0101"));
    }
}

TEST_F(ArbolTest, AutomaticTreeSearchAndFilter) {
    Lib_FrmCons3Tree f;
    f.sql = kCuentas;
    f.Form_Load();
    EXPECT_EQ(Padre(f, "111"), Q("11"));
    EXPECT_EQ(Padre(f, "21"), Q("2"));
    // Changing the text searches at once, without F5 and ignoring case: cons finds the root's
    // Consulta...
    f.CmbSearch[0]->setEditText(Q("cons"));
    EXPECT_EQ(f.TreeV->currentItem(), f.Nodo(QString()));
    f.CmbSearch[0]->setEditText(Q("caja"));
    // Caja and Caja chica both match; the earlier node is selected.
    EXPECT_EQ(f.TreeV->currentItem(), f.Nodo(Q("11")));
    f.CmbSearch[0]->setEditText(Q("2"));
    EXPECT_EQ(f.TreeV->currentItem(), f.Nodo(Q("2")));
    f.CmbSearch[0]->setEditText(Q("zzz"));
    EXPECT_EQ(f.TreeV->currentItem(), f.Nodo(Q("2")));  // no match: nothing changes
    // Two F5 searches combine.
    f.CmbSearch[0]->setEditText(Q("a"));
    f.CmbSearch_KeyDown(runtime::vbKeyF5, 0);
    f.CmbSearch[0]->setEditText(Q("caja"));
    f.CmbSearch_KeyDown(runtime::vbKeyF5, 0);
    // F5 rewrites sql itself, so the second search narrows the result of the first.
    EXPECT_TRUE(f.sql.contains(Q("where Descripcion like '%a%'  and Descripcion like '%caja%' ORDER BY")))
        << f.sql.toStdString();
    EXPECT_EQ(f.Nodos().size(), 3u);  // root, 11, 111
    EXPECT_EQ(Padre(f, "111"), Q("11"));
    // Account 1 is filtered out, so 11 has no parent left and moves up to the root.
    EXPECT_EQ(Padre(f, "11"), QString());
}

TEST_F(ArbolTest, RepeatedCodeIsReportedAndIgnoreSkipsIt) {
    op.Answer(runtime::vbIgnore, Q("no es única"), Q("TreeView - ArmarTreeVAutomatico Aviso al operador!!! - 2 "));
    Lib_FrmCons3Tree f;
    // The union adds a second 11. Ignore drops that row alone: the five accounts and the root
    // remain, and 111 still finds its parent.
    f.sql = QStringLiteral("SELECT Codigo, Descripcion FROM MA_CUENTAS UNION ALL SELECT '11', 'Otra' ORDER BY 1");
    f.Form_Load();
    EXPECT_EQ(op.boxes.size(), 1);
    EXPECT_EQ(f.Nodos().size(), 6u);
    EXPECT_EQ(Padre(f, "111"), Q("11"));
}

TEST_F(ArbolTest, CheckCoversTheWholeBranch) {
    base.exec(QStringLiteral("DELETE FROM MA_CUENTAS"));
    QString codigo;
    // Makes the codes 1, 12, 123 up to 123456789, each the parent of the next. The branch is nine
    // levels deep, so a check has to travel beyond direct children.
    for (int i = 1; i <= 9; ++i) {
        codigo += QString::number(i);
        base.exec(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('%1', 'n%1')").arg(codigo));
    }
    // 5 occurs inside longer codes but begins none of them, so it stays outside the branch.
    base.exec(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('5', 'aparte')"));
    Arbol(kCuentas, Q("CODIGO"), true, [](Lib_FrmCons3Tree& f) {
        f.Nodo(Q("1"))->setCheckState(0, Qt::Checked);
        EXPECT_EQ(f.Nodo(Q("123456789"))->checkState(0), Qt::Checked);
        EXPECT_EQ(f.Nodo(Q("5"))->checkState(0), Qt::Unchecked);
        // Unchecking clears everything below 12 but does not climb to 1, which remains the single
        // checked node and the one value returned.
        f.Nodo(Q("12"))->setCheckState(0, Qt::Unchecked);
        EXPECT_EQ(f.Nodo(Q("123456789"))->checkState(0), Qt::Unchecked);
        EXPECT_EQ(f.Nodo(Q("1"))->checkState(0), Qt::Checked);
        f.CmdAceptar_Click();
    });
    EXPECT_EQ(ClsCons3().Valores, QStringList{Q("1")});
    // Checks is back to false after the call, so a caller who wants check boxes sets it each time.
    EXPECT_FALSE(ClsCons3().Checks);
}

TEST_F(ArbolTest, AcceptFindsTheCodeInTheAccountsAndCancelReturnsNothing) {
    // A marker: accepting without check boxes must leave Cantidades untouched.
    ClsCons3().Cantidades = QStringList{Q("q")};
    Arbol(kCuentas, Q("CODIGO"), false, [](Lib_FrmCons3Tree& f) {
        f.TreeV->setCurrentItem(f.Nodo(Q("111")));
        f.CmdAceptar_Click();
    });
    EXPECT_EQ(ClsCons3().ValorDevuelto, Q("111"));
    EXPECT_EQ(ClsCons3().Cantidades, QStringList{Q("q")});

    Arbol(kCuentas, Q("CODIGO"), true, [](Lib_FrmCons3Tree& f) {
        f.Nodo(Q("2"))->setCheckState(0, Qt::Checked);
        f.CmdCancelar_Click();
    });
    // The previous call left 111 here, so an empty value proves that cancelling clears it. The
    // checked 2 is dropped as well.
    EXPECT_EQ(ClsCons3().ValorDevuelto, QString());
    EXPECT_TRUE(ClsCons3().Valores.isEmpty());

    // A code that no table holds gives "".
    Arbol(QStringLiteral("SELECT '77', 'Nada'"), Q("CODIGO"), false, [](Lib_FrmCons3Tree& f) {
        // The node exists, since its row comes from literals, but the returned value depends on
        // finding the code in a table and is not copied from the node.
        f.TreeV->setCurrentItem(f.Nodo(Q("77")));
        f.CmdAceptar_Click();
    });
    EXPECT_EQ(ClsCons3().ValorDevuelto, QString());
    // The family tree returns the family.
    Arbol(QStringLiteral("SELECT * FROM V_TA_FAMILIAS"), Q("IDFAMILIA"), false, [](Lib_FrmCons3Tree& f) {
        f.TreeV->setCurrentItem(f.Nodo(Q("0102")));
        f.CmdAceptar_Click();
    });
    EXPECT_EQ(ClsCons3().ValorDevuelto, Q("0102"));
}

TEST_F(ArbolTest, AcceptWithoutSelectionDoesNothing) {
    Lib_FrmCons3Tree f;
    f.sql = kCuentas;
    f.CampoDevuelto = QStringLiteral("CODIGO");
    f.Form_Load();
    f.show();
    // Clears whatever the load may have selected. Accept must then neither close the form nor show
    // a message.
    f.TreeV->setCurrentItem(nullptr);
    f.CmdAceptar_Click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(op.boxes.isEmpty());
}

TEST_F(ArbolTest, Keys) {
    // F5 in the box, Down to the tree, Enter accepts.
    Arbol(kCuentas, Q("CODIGO"), false, [](Lib_FrmCons3Tree& f) {
        QLineEdit* caja = f.CmbSearch[0]->lineEdit();
        caja->setFocus();
        QTest::keyClicks(caja, Q("caja"));
        QTest::keyClick(caja, Qt::Key_F5);
        EXPECT_EQ(f.Nodos().size(), 3u);
        // F2 and F12 must not reload or filter the tree.
        QTest::keyClick(caja, Qt::Key_F2);
        QTest::keyClick(caja, Qt::Key_F12);
        EXPECT_EQ(f.Nodos().size(), 3u);
        // Relies on F5 having emptied the box, since keyClicks adds to what is there. The new text
        // fits 111 alone, and Down keeps that selection while moving the focus.
        QTest::keyClicks(caja, Q("caja ch"));
        QTest::keyClick(caja, Qt::Key_Down);
        EXPECT_EQ(f.focusWidget(), f.TreeV);
        QTest::keyClick(f.TreeV, Qt::Key_Return);
    });
    EXPECT_EQ(ClsCons3().ValorDevuelto, Q("111"));
    // Escape cancels.
    Arbol(kCuentas, Q("CODIGO"), false, [](Lib_FrmCons3Tree& f) {
        f.TreeV->setCurrentItem(f.Nodo(Q("1")));
        QTest::keyClick(f.TreeV, Qt::Key_Escape);
    });
    EXPECT_EQ(ClsCons3().ValorDevuelto, QString());
}

TEST_F(ArbolTest, AMissingTableLeavesTheRootAlone) {
    op.AnswerAllWith(runtime::vbIgnore);
    Lib_FrmCons3Tree f;
    f.sql = QStringLiteral("SELECT Codigo, Descripcion FROM NO_EXISTE ORDER BY Codigo");
    f.Form_Load();
    EXPECT_FALSE(op.boxes.isEmpty());
    // The failed query costs the rows but not the root.
    ASSERT_EQ(f.Nodos().size(), 1u);
    EXPECT_EQ(f.Nodos()[0]->text(0), Q("Consulta..."));
}

TEST_F(ArbolTest, TwentyThousandNodes) {
    base.exec(QStringLiteral("DELETE FROM MA_CUENTAS"));
    // Twenty inserts of a thousand rows each give the codes 0 to 19999 without one huge statement.
    for (int lote = 0; lote < 20; ++lote) {
        QStringList filas;
        for (int i = lote * 1000; i < (lote + 1) * 1000; ++i) filas << QStringLiteral("('%1', 'c%1')").arg(i);
        base.exec(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ") + filas.join(','));
    }
    Lib_FrmCons3Tree f;
    f.sql = QStringLiteral("SELECT Codigo, Descripcion FROM MA_CUENTAS ORDER BY Codigo");
    f.Form_Load();
    EXPECT_EQ(f.Nodos().size(), 20001u);
    // Codes sort as text, so 1234 comes before 12345 and is there to be its parent.
    EXPECT_EQ(Padre(f, "12345"), Q("1234"));
    // Eight times the rows cost about eight to sixteen times as much (the
    // sort, the tree's own bookkeeping); a load comparing every row with
    // every other would cost sixty-four times as much. The wide gap keeps a
    // loaded machine's noise from deciding.
    const double crece = testing_support::GrowthRatio(
        [&](int n) {
            Lib_FrmCons3Tree g;
            // Codigo holds text, and the cast makes the comparison numeric. Compared as text,
            // 10000 would sort below 2500 and the count would no longer be n.
            g.sql = QStringLiteral("SELECT Codigo, Descripcion FROM MA_CUENTAS WHERE CAST(Codigo AS INTEGER) < %1 "
                                   "ORDER BY Codigo")
                        .arg(n);
            g.Form_Load();
            EXPECT_EQ(g.Nodos().size(), size_t(n) + 1);
        },
        2500, 20000, 3);
    EXPECT_LT(crece, 28.0) << crece;
}

}  // namespace
}  // namespace lookup_test
