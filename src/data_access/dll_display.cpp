#include "dll_display.h"

#include "lbf_ctrl_display.h"
#include "platform/quortex2/quortex2.h"

#include <QLabel>
#include <QPushButton>

Dll_Display::Dll_Display() = default;
Dll_Display::~Dll_Display() = default;

Lbf_CtrlDisplay& Dll_Display::Carga() {
    if (!ventana_) ventana_ = std::make_unique<Lbf_CtrlDisplay>();
    return *ventana_;
}

QString Dll_Display::NuloAVacio(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QString();
    return quortex2::NullToText(value);
}

void Dll_Display::CartelInicio(const QString& Titulo, bool PermiteCancelar) {
    Lbf_CtrlDisplay& v = Carga();
    v.setWindowTitle(Titulo);
    v.CmdDisplayCancelar->setVisible(PermiteCancelar);
    v.adjustSize();
    v.show();
}

void Dll_Display::CartelMostrar(bool& Cancelado, const std::optional<QVariant>& L1,
                                const std::optional<QVariant>& l2,
                                const std::optional<QVariant>& l3) {
    Lbf_CtrlDisplay& v = Carga();
    const std::optional<QVariant>* lineas[3] = {&L1, &l2, &l3};
    for (int i = 0; i < 3; ++i)
        if (lineas[i]->has_value()) v.LblCtrol[i]->setText(NuloAVacio(**lineas[i]));
    v.repaint();
    Cancelado = v.Abortado();
}

void Dll_Display::CartelCerrar() {
    Carga().hide();
    ventana_.reset();
}

void Dll_Display::Siempre_Visible(bool vNewValue) {
    Lbf_CtrlDisplay& v = Carga();
    const bool visible = v.isVisible();
    const QPoint lugar = v.pos();
    // Changing a window flag hides the window: show it again where it was.
    v.setWindowFlag(Qt::WindowStaysOnTopHint, vNewValue);
    if (visible) {
        v.move(lugar);
        v.show();
    }
}

Dll_Display& DllDisplay() {
    // Kept to the end of the process and never destroyed: a window must not
    // outlive the application object in a static destructor.
    static Dll_Display* display = new Dll_Display;
    return *display;
}
