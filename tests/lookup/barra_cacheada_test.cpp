// The cached scroll bar must look exactly like a plain one in every state
// it paints from the cache: a key that missed a property would show a
// picture of another state.
#include "lookup/barra_cacheada.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Estado {
    const char* nombre;
    Qt::Orientation orientacion;
    QSize tamanio;
    int minimo, maximo, valor, pagina;
    bool habilitada;
    QColor boton;  // invalid: the default palette
};

void Aplica(QScrollBar& b, const Estado& e) {
    b.resize(e.tamanio);
    b.setRange(e.minimo, e.maximo);
    b.setPageStep(e.pagina);
    b.setValue(e.valor);
    b.setEnabled(e.habilitada);
    QPalette p;  // the application's
    if (e.boton.isValid()) p.setColor(QPalette::Button, e.boton);
    b.setPalette(p);
}

QImage Imagen(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_ARGB32); }

TEST(BarraCacheada, PaintsWhatAPlainScrollBarPaintsInEveryState) {
    const Estado estados[] = {
        {"wide, long slider", Qt::Horizontal, {733, 14}, 0, 450, 0, 733, true, {}},
        {"same range, moved", Qt::Horizontal, {733, 14}, 0, 450, 300, 733, true, {}},
        {"no range", Qt::Horizontal, {733, 14}, 0, 0, 0, 733, true, {}},
        {"narrower", Qt::Horizontal, {400, 14}, 0, 450, 300, 733, true, {}},
        {"disabled", Qt::Horizontal, {400, 14}, 0, 450, 300, 733, false, {}},
        {"other colour", Qt::Horizontal, {400, 14}, 0, 450, 300, 733, true, QColor(200, 120, 40)},
        {"vertical, short slider", Qt::Vertical, {14, 237}, 0, 990, 0, 10, true, {}},
        {"vertical, at the end", Qt::Vertical, {14, 237}, 0, 990, 990, 10, true, {}},
    };
    // One cached bar goes through every state in turn (its key must follow
    // each change); a fresh one per state reads what the first one stored.
    BarraCacheada recorre(Qt::Horizontal);
    for (const Estado& e : estados) {
        SCOPED_TRACE(e.nombre);
        QScrollBar simple(e.orientacion);
        Aplica(simple, e);
        const QImage esperada = Imagen(simple);
        recorre.setOrientation(e.orientacion);
        Aplica(recorre, e);
        EXPECT_EQ(Imagen(recorre), esperada);
        BarraCacheada nueva(e.orientacion);
        Aplica(nueva, e);
        EXPECT_EQ(Imagen(nueva), esperada);
        EXPECT_EQ(Imagen(nueva), esperada);
    }
}

// A style sheet (the bar's own, its window's or the application's) and a
// style of the bar's own change the picture with nothing in the bar's values
// changing: a bar painted before each change must show the new look.
TEST(BarraCacheada, FollowsStyleSheetsAndStyles) {
    std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    ASSERT_NE(windows, nullptr);
    struct Paso {
        const char* nombre;
        QString hojaVentana, hojaBarra, hojaAplicacion;
        QStyle* estilo;  // null: the application's
    };
    const Paso pasos[] = {
        {"plain", {}, {}, {}, nullptr},
        {"window's sheet", QStringLiteral("QScrollBar { background: rgb(200, 0, 0); }"), {}, {}, nullptr},
        {"window's sheet changed", QStringLiteral("QScrollBar { background: rgb(0, 0, 200); }"), {}, {}, nullptr},
        {"bar's own sheet", {}, QStringLiteral("QScrollBar::handle { background: rgb(0, 150, 0); }"), {}, nullptr},
        {"application's sheet", {}, {}, QStringLiteral("QScrollBar { background: rgb(90, 90, 0); }"), nullptr},
        {"plain again", {}, {}, {}, nullptr},
        {"another style", {}, {}, {}, windows.get()},
        {"the application's style again", {}, {}, {}, nullptr},
    };
    QWidget ventanaCacheada, ventanaSimple;
    auto* cacheada = new BarraCacheada(Qt::Horizontal, &ventanaCacheada);
    auto* simple = new QScrollBar(Qt::Horizontal, &ventanaSimple);
    for (QScrollBar* b : {static_cast<QScrollBar*>(cacheada), simple}) {
        b->resize(400, 16);
        b->setRange(0, 450);
        b->setPageStep(300);
    }
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        qApp->setStyleSheet(p.hojaAplicacion);
        for (QWidget* v : {&ventanaCacheada, &ventanaSimple}) v->setStyleSheet(p.hojaVentana);
        for (QScrollBar* b : {static_cast<QScrollBar*>(cacheada), simple}) {
            b->setStyleSheet(p.hojaBarra);
            b->setStyle(p.estilo);
        }
        const QImage esperada = Imagen(*simple);
        EXPECT_EQ(Imagen(*cacheada), esperada);
        EXPECT_EQ(Imagen(*cacheada), esperada);
        BarraCacheada nueva(Qt::Horizontal, &ventanaCacheada);
        nueva.setGeometry(cacheada->geometry());
        nueva.setRange(0, 450);
        nueva.setPageStep(300);
        nueva.setStyleSheet(p.hojaBarra);
        nueva.setStyle(p.estilo);
        EXPECT_EQ(Imagen(nueva), esperada);
    }
    for (QScrollBar* b : {static_cast<QScrollBar*>(cacheada), simple}) b->setStyle(nullptr);

    // A rule that picks a bar by its name: two bars alike in every value
    // look different, and the one painted first must not lend its picture.
    qApp->setStyleSheet(QStringLiteral("QScrollBar#marcada { border: 3px solid rgb(0, 120, 120); }"));
    BarraCacheada marcada(Qt::Horizontal), otra(Qt::Horizontal);
    QScrollBar simpleOtra(Qt::Horizontal);
    marcada.setObjectName(QStringLiteral("marcada"));
    for (QScrollBar* b : {static_cast<QScrollBar*>(&marcada), static_cast<QScrollBar*>(&otra), &simpleOtra}) {
        b->resize(400, 16);
        b->setRange(0, 450);
        b->setPageStep(300);
    }
    const QImage conRegla = Imagen(marcada);
    const QImage sinRegla = Imagen(simpleOtra);
    EXPECT_NE(conRegla, sinRegla);
    EXPECT_EQ(Imagen(otra), sinRegla);
    qApp->setStyleSheet(QString());
}

}  // namespace
