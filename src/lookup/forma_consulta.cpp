#include "forma_consulta.h"

#include "platform/runtime/evento.h"

#include <QFrame>
#include <QList>
#include <QPalette>
#include <QPushButton>

namespace {

// The shared palette with the colours of `colores`. Qt gives each widget
// under a window with a palette of its own a palette key of its own, and
// the style keeps its painted pictures (buttons, headers, combo boxes,
// arrows) under that key: every new lookup painted all of them anew, about
// a millisecond. A palette that sets every colour is kept as given, key
// and all, so a widget given the shared copy keeps its key.
QPalette Compartida(const QPalette& colores) {
    static QList<QPalette> paletas;  // one per set of colours, a handful
    for (const QPalette& p : paletas)
        if (p == colores) return p;
    QPalette nueva = colores;
    for (int grupo = 0; grupo < QPalette::NColorGroups; ++grupo)
        for (int rol = 0; rol < QPalette::NColorRoles; ++rol)
            nueva.setBrush(QPalette::ColorGroup(grupo), QPalette::ColorRole(rol),
                           colores.brush(QPalette::ColorGroup(grupo), QPalette::ColorRole(rol)));
    if (paletas.size() < 32) paletas << nueva;
    return nueva;
}

}  // namespace

FormaConsulta::FormaConsulta(QWidget* parent) : QDialog(parent) {}

void FormaConsulta::CompartePaletas() {
    setPalette(Compartida(palette()));
    for (QWidget* w : findChildren<QWidget*>()) w->setPalette(Compartida(w->palette()));
}

QPushButton* FormaConsulta::Boton(const QString& nombre, const QString& texto, QWidget* padre) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    return b;
}

void FormaConsulta::ArmaFilaBotones() {
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    CmdAceptar = Boton(QStringLiteral("CmdAceptar"), QStringLiteral("&Aceptar"), Frame1);
    CmdCancelar = Boton(QStringLiteral("CmdCancelar"), QStringLiteral("&Cancelar"), Frame1);
    CmdNueva = Boton(QStringLiteral("CmdNueva"), QStringLiteral("&Nueva Busqueda"), Frame1);
    CmdAceptar->setDefault(true);
}

void FormaConsulta::ConectaBotones() {
    using runtime::Evento;
    connect(CmdAceptar, &QPushButton::clicked, this,
            Evento("CmdAceptar_Click", [this] { CmdAceptar_Click(); }));
    connect(CmdCancelar, &QPushButton::clicked, this,
            Evento("CmdCancelar_Click", [this] { CmdCancelar_Click(); }));
    connect(CmdNueva, &QPushButton::clicked, this, Evento("CmdNueva_Click", [this] { CmdNueva_Click(); }));
}

void FormaConsulta::CmdCancelar_Click() {
    ValorDevuelto.clear();
    CmpsDevueltos.clear();
    Valores.clear();
    QDialog::done(QDialog::Rejected);
}

void FormaConsulta::reject() { CmdCancelar_Click(); }
