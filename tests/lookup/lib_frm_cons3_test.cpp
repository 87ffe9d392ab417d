/*
 * Checks the list form Lib_FrmCons3 from query to screen: a query goes into sql, Form_Load fills a
 * model and a row of search boxes, and the tests read back titles, rows, colours and column
 * widths. Cargado does this loading, so a test chooses the query and the properties to set before
 * it. Form_Unload is called separately where the width file CONSULTASLEN.kvx is at stake.
 * NivelStock, ColorBGR and CalculaMedidas are tested as plain functions, without a form.
 */
#include "fixture.h"

#include "lookup/anchos_consulta.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

namespace lookup_test {
namespace {

class ListaConsulta : public LookupTest {
protected:
    void SetUp() override {
        LookupTest::SetUp();
        Preparado();
    }
    // A form loaded with the query.
    std::unique_ptr<Lib_FrmCons3> Cargado(const QString& sql,
                                          const std::function<void(Lib_FrmCons3&)>& ajusta = {}) {
        auto f = std::make_unique<Lib_FrmCons3>();
        f->sql = sql;
        // Runs before Form_Load so that properties such as MuestraStock are in place when the load
        // starts. Calling an empty std::function would throw, hence the condition.
        if (ajusta) ajusta(*f);
        f->Form_Load();
        return f;
    }
    static QStringList Columna(Lib_FrmCons3& f, int c) {
        QStringList l;
        for (int r = 0; r < f.Modelo().rowCount(); ++r) l << f.Modelo().Texto(r, c);
        return l;
    }
    // Expected widths are counted in capital X of the form's own font, so they hold whatever font
    // the machine has.
    static int AnchoX(const Lib_FrmCons3& f, int n) {
        return f.fontMetrics().horizontalAdvance(QString(n, QLatin1Char('X')));
    }
};

TEST_F(ListaConsulta, OneBoxPerFieldAndTheRowsInOrder) {
    auto f = Cargado(QStringLiteral(
        "SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS  with(nolock)  WHERE SUSPENDIDO = 0 "
        "ORDER BY DESCRIPCION"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Consulta..."));
    EXPECT_EQ(f->objectName(), QStringLiteral("Lib_FrmCons3"));
    ASSERT_EQ(f->Modelo().columnCount(), 2);
    EXPECT_EQ(f->Modelo().Titulos(), (QStringList{QStringLiteral("DESCRIPCION"), QStringLiteral("IDARTICULO")}));
    ASSERT_GE(f->CmbSearch.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(f->CmbSearch[i]->toolTip(), QStringLiteral("F5 realiza nueva busqueda"));
        EXPECT_EQ(f->CmbSearch[i]->property("Campo").toString(), f->Modelo().Titulos()[i]);
    }
    EXPECT_EQ(Columna(*f, 0), (QStringList{QStringLiteral("Arandela"), QStringLiteral("Bulon"), QStringLiteral("Clavo"),
                                           QStringLiteral("Destornillador"), QStringLiteral("Escuadra")}));
    EXPECT_EQ(f->Modelo().Texto(1, 1), Codigo(QStringLiteral("A2")));  // stored padding kept
    EXPECT_EQ(f->NombreTablaActual(), QStringLiteral("VT_MA_ARTICULOS"));
    // The query passed in has no space at its end; after the load sql has one.
    EXPECT_TRUE(f->sql.endsWith(QLatin1String("DESCRIPCION ")));
    EXPECT_TRUE(f->Valores.isEmpty());
    EXPECT_TRUE(f->Cantidades.isEmpty());
}

TEST_F(ListaConsulta, StockLevelColoursRowsOnlyWhenAsked) {
    const QString sql = QStringLiteral(
        "SELECT IdArticulo, Descripcion, PuntoPedido, Stock FROM V_MA_ARTICULOS WHERE Suspendido = 0 "
        "ORDER BY IdArticulo");
    auto niveles = [](Lib_FrmCons3& f) {
        f.StkNivel1 = QString::number(kNivel1);
        f.StkNivel2 = QString::number(kNivel2);
        f.StkNivel3 = QString::number(kNivel3);
        f.StkNivel4 = QString::number(kNivel4);
    };
    auto f = Cargado(sql, [&](Lib_FrmCons3& x) {
        niveles(x);
        // Lower-case si switches the colours on just as SI would.
        x.MuestraStock = QStringLiteral("si");
    });
    // (PP, S): (0,5) (10,12) (10,3) (10,10) (0,0)
    const QColor esperado[] = {Qt::red, QColor(0, 0x80, 0), Qt::blue, QColor(0x80, 0x80, 0x80),
                               QColor(0x80, 0x80, 0x80)};
    ASSERT_EQ(f->Modelo().rowCount(), 5);
    // Rows follow IdArticulo, so row r meets esperado[r]. Row 2 has order point 10 and stock 3,
    // which is level 3, hence blue.
    for (int r = 0; r < 5; ++r) {
        const QModelIndex i = f->Modelo().index(r, 1);
        EXPECT_EQ(f->Modelo().data(i, Qt::ForegroundRole).value<QColor>(), esperado[r]) << r;
        EXPECT_TRUE(f->Modelo().data(i, Qt::FontRole).value<QFont>().bold()) << r;
    }
    // Three ways to get no colour: the switch is off, the query lacks the Stock column, or the
    // levels are blank. An invalid variant leaves the view its normal text colour.
    auto sinMostrar = Cargado(sql, [&](Lib_FrmCons3& x) {
        niveles(x);
        x.MuestraStock = QStringLiteral("NO");
    });
    auto sinCampo = Cargado(QStringLiteral("SELECT IdArticulo, PuntoPedido FROM V_MA_ARTICULOS"),
                            [&](Lib_FrmCons3& x) {
                                niveles(x);
                                x.MuestraStock = QStringLiteral("SI");
                            });
    auto sinColor = Cargado(sql, [&](Lib_FrmCons3& x) {
        x.StkNivel1 = x.StkNivel2 = x.StkNivel3 = x.StkNivel4 = QStringLiteral(" ");
        x.MuestraStock = QStringLiteral("SI");
    });
    for (Lib_FrmCons3* x : {sinMostrar.get(), sinCampo.get(), sinColor.get()})
        for (int r = 0; r < x->Modelo().rowCount(); ++r)
            EXPECT_FALSE(x->Modelo().data(x->Modelo().index(r, 0), Qt::ForegroundRole).isValid());
}

// Level 1 is stock with order point zero, level 2 stock above the order point, level 3 stock below
// it. Level 4 takes the rest: equal amounts such as (10, 10), and a negative order point even with
// a stock of 5.
TEST(NivelStock, FollowsOrderPointAndStock) {
    struct C { double pp, s; int nivel; };
    for (const C& c : {C{0, 5, 1}, C{10, 12, 2}, C{10, 3, 3}, C{10, 10, 4}, C{0, 0, 4}, C{-1, 5, 4}})
        EXPECT_EQ(NivelStock(c.pp, c.s), c.nivel) << c.pp << "," << c.s;
    // The lowest byte is red and the highest blue, the reverse of the usual RGB order.
    EXPECT_EQ(ColorBGR(0x112233), QColor(0x33, 0x22, 0x11));
}

TEST_F(ListaConsulta, ColumnWidthsCaptionsAndEmptyResults) {
    base.exec(QStringLiteral("CREATE TABLE T_ANCHOS (Importe DECIMAL(18,2), Nota VARCHAR(200), Corto VARCHAR(5))"));
    auto f = Cargado(QStringLiteral("SELECT Importe, Nota, Corto FROM T_ANCHOS"));
    auto* h = f->ListView1->horizontalHeader();
    // Default widths come from the field type: 12 characters for the decimal, the declared length
    // for text, held at 60 for VARCHAR(200).
    EXPECT_EQ(h->sectionSize(0), AnchoX(*f, 12));
    EXPECT_EQ(h->sectionSize(1), AnchoX(*f, 60));
    EXPECT_EQ(h->sectionSize(2), AnchoX(*f, 5));
    EXPECT_EQ(f->Modelo().rowCount(), 0);  // no rows: headers and boxes only
    EXPECT_TRUE(f->CmbSearch[2]->isVisibleTo(f.get()));

    auto g = Cargado(QStringLiteral("SELECT Importe, Nota, Corto FROM T_ANCHOS"),
                     [](Lib_FrmCons3& x) { x.ValoresDefault = QStringLiteral("@10"); });
    // @10 adds ten characters to text columns after the limit of 60 is applied, so 60 becomes 70
    // and 5 becomes 15. The decimal Precio3 below stays at 12.
    EXPECT_EQ(g->ListView1->horizontalHeader()->sectionSize(1), AnchoX(*g, 70));
    EXPECT_EQ(g->ListView1->horizontalHeader()->sectionSize(2), AnchoX(*g, 15));

    // The setting supplies the caption of Precio3. Precio4 has none set in this test and shows a
    // single space, not its field name.
    Ajuste(QStringLiteral("NOM_PCLASE3"), QStringLiteral("Lista 3"));
    auto a = Cargado(QStringLiteral("SELECT IdArticulo, Precio3, Precio4 FROM V_MA_ARTICULOS"),
                     [](Lib_FrmCons3& x) { x.ValoresDefault = QStringLiteral("@10"); });
    EXPECT_EQ(a->Modelo().Titulos(),
              (QStringList{QStringLiteral("IdArticulo"), QStringLiteral("Lista 3"), QStringLiteral(" ")}));
    EXPECT_EQ(a->ListView1->horizontalHeader()->sectionSize(1), AnchoX(*a, 12));

    auto vacio = Cargado(QString());
    EXPECT_EQ(vacio->Modelo().columnCount(), 0);
    EXPECT_TRUE(vacio->sql.isEmpty());
}

TEST(CalculaMedidas, PlacesBoxesAndSizesTheForm) {
    // Left positions are running sums of the widths, and each box is 50 narrower than its column.
    // The widths add up to 4500; the list takes 360 more and the form another 280, giving 5140.
    const MedidasConsulta m = CalculaMedidas({1000, 1500, 2000}, 20000);
    EXPECT_EQ(m.izquierdas, (QList<double>{0, 1000, 2500}));
    EXPECT_EQ(m.anchosCajas, (QList<double>{950, 1450, 1950}));
    EXPECT_EQ(m.anchoLista, 4860);
    EXPECT_EQ(m.anchoContenedor, 4860);
    EXPECT_EQ(m.anchoBarra, 4500);
    EXPECT_EQ(m.maximoBarra, 3204);
    EXPECT_EQ(m.anchoFormulario, 5140);
    // The form is held to the available width less 480: here 4740, which is under the 5140 it
    // would otherwise take.
    EXPECT_EQ(CalculaMedidas({1000, 1500, 2000}, 5220).anchoFormulario, 5220 - 480);

    const MedidasConsulta ancho = CalculaMedidas({20000, 20000}, 19200);
    EXPECT_EQ(ancho.maximoBarra, 32700);
    EXPECT_EQ(ancho.anchoFormulario, 19200 - 480);
}

TEST_F(ListaConsulta, BoxesStayOverTheirColumnsWhenScrolled) {
    auto f = Cargado(QStringLiteral("SELECT IdArticulo, Descripcion, CuentaProveedor, Precio1, Precio2, Precio3, "
                                    "Precio4, Precio5 FROM V_MA_ARTICULOS"));
    f->show();
    auto* h = f->ListView1->horizontalHeader();
    auto revisa = [&](const char* cuando) {
        for (int i = 0; i < f->Modelo().columnCount(); ++i) {
            // Box and header have different parents, so both positions are mapped to the form
            // before they are compared.
            const int xCaja = f->CmbSearch[i]->mapTo(f.get(), QPoint(0, 0)).x();
            const int xColumna = h->mapTo(f.get(), QPoint(h->sectionViewportPosition(i), 0)).x();
            EXPECT_EQ(xCaja, xColumna) << cuando << " column " << i;
            EXPECT_EQ(f->CmbSearch[i]->width(), h->sectionSize(i) - 3) << cuando << " column " << i;
        }
    };
    revisa("at rest");
    // A scroll bar clamps values to its range. With a maximum of 0, setValue(80) would move
    // nothing and the second check would repeat the first.
    ASSERT_GT(f->HScroll1->maximum(), 0);
    f->HScroll1->setValue(80);
    EXPECT_EQ(f->picFields->x(), -80);
    revisa("scrolled");
    f->hide();
}

TEST_F(ListaConsulta, SavedWidthsApplyToTheFirstColumns) {
    folder.write(QStringLiteral("CONSULTASLEN.kvx"), "\"vt_ma_articulos\",\"3000|\"\r\n");
    auto f = Cargado(QStringLiteral("SELECT Descripcion, IdArticulo FROM VT_MA_ARTICULOS"));
    // Stored widths are in fifteenths of a pixel, so 3000 gives 200. The table name matches in
    // either case, and a column without a stored width keeps its default.
    EXPECT_EQ(f->ListView1->horizontalHeader()->sectionSize(0), 200);
    EXPECT_EQ(f->ListView1->horizontalHeader()->sectionSize(1), AnchoX(*f, 25));
}

TEST_F(ListaConsulta, WidthsAreSavedOnlyWhenAsked) {
    const QByteArray antes("\"VT_MA_ARTICULOS\",\"3000|\"\r\n");
    folder.write(QStringLiteral("CONSULTASLEN.kvx"), antes);
    auto f = Cargado(QStringLiteral("SELECT Descripcion, IdArticulo FROM VT_MA_ARTICULOS"));
    // GrabarCfg was not set, so unloading must leave the file byte for byte as it was.
    f->Form_Unload();
    EXPECT_EQ(folder.read(QStringLiteral("CONSULTASLEN.kvx")), antes);

    // Stk_ma_articulos shares the entry of VT_MA_ARTICULOS: the first column starts from the
    // stored 3000, and the save replaces that entry instead of adding a second. The resized column
    // is written as 100 x 15 = 1500.
    auto g = Cargado(QStringLiteral("SELECT Descripcion, IdArticulo FROM Stk_ma_articulos"));
    g->GrabarCfg = true;
    g->ListView1->horizontalHeader()->resizeSection(1, 100);
    g->Form_Unload();
    EXPECT_EQ(folder.read(QStringLiteral("CONSULTASLEN.kvx")),
              QByteArray("\"VT_MA_ARTICULOS\",\"3000|1500|\"\r\n"));
}

TEST_F(ListaConsulta, UnwritableWidthFileIsToldAndTheFormStillGoes) {
    // A directory with the file's name cannot be opened for writing, which makes the save fail.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("CONSULTASLEN.kvx")));
    auto f = Cargado(QStringLiteral("SELECT Descripcion FROM VT_MA_ARTICULOS"));
    f->GrabarCfg = true;
    op.Answer(runtime::vbOK, QStringLiteral("CONSULTASLEN.kvx"), QStringLiteral("Aviso al Operador"));
    f->Form_Unload();
    ASSERT_EQ(op.boxes.size(), 1);
    EXPECT_EQ(op.boxes[0].style, runtime::vbCritical);
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("CONSULTASLEN.kvx"))).isDir());
}

TEST_F(ListaConsulta, RefusedQueryIsReportedAndTheFormKeepsWhatItBuilt) {
    op.AnswerAllWith(runtime::vbIgnore);
    auto f = Cargado(QStringLiteral("SELECT Nada FROM T_NO_EXISTE"));
    bool formLoad = false;
    // Other messages may appear too, so one title naming FORM_LOAD is enough.
    for (const auto& b : op.boxes) formLoad = formLoad || b.title.contains(QLatin1String("FORM_LOAD"));
    EXPECT_TRUE(formLoad);
    EXPECT_EQ(f->Modelo().rowCount(), 0);

    // A second operator receives the messages from here on, keeping them apart from those of f.
    // With Abort the form ends up without columns.
    testing_support::ScriptedOperator otro;
    otro.AnswerAllWith(runtime::vbAbort);
    auto g = Cargado(QStringLiteral("SELECT Nada FROM T_NO_EXISTE"));
    ASSERT_FALSE(otro.boxes.isEmpty());
    EXPECT_TRUE(otro.boxes.last().title.contains(QLatin1String("FORM_LOAD")));
    EXPECT_EQ(g->Modelo().columnCount(), 0);
}

}  // namespace
}  // namespace lookup_test
