// The cached scroll bar must look exactly like a plain one in every state
// it paints from the cache: a key that missed a property would show a
// picture of another state.
#include "lookup/barra_cacheada.h"

#include <QImage>
#include <QPalette>
#include <QScrollBar>
#include <gtest/gtest.h>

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

}  // namespace
