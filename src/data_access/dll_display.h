// Dll_Display: drives the "Procesando Datos" banner of a long task. Open it
// with CartelInicio, update its lines and ask whether the operator cancelled
// with CartelMostrar, close it with CartelCerrar. The window is made on
// first use by any member; a closed banner comes back as a new window, with
// the cancel state reset.
#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class Lbf_CtrlDisplay;

class Dll_Display {
public:
    Dll_Display();
    ~Dll_Display();
    Dll_Display(const Dll_Display&) = delete;
    Dll_Display& operator=(const Dll_Display&) = delete;

    // Sets the caption, shows the cancel button only when PermiteCancelar,
    // and shows the window without waiting. The window is application-modal:
    // until it closes, the other windows take no click or key.
    void CartelInicio(const QString& Titulo, bool PermiteCancelar);
    // Sets the lines that are given (a missing line keeps its text, a null
    // value empties it), repaints, and tells in Cancelado whether the cancel
    // button was pressed. It pumps no events: the cancel click reaches the
    // window through the event loop the caller waits in (a long task runs
    // through runtime::RunBlocking, or in steps driven by the event loop).
    void CartelMostrar(bool& Cancelado, const std::optional<QVariant>& L1 = std::nullopt,
                       const std::optional<QVariant>& l2 = std::nullopt,
                       const std::optional<QVariant>& l3 = std::nullopt);
    // Hides and drops the window.
    void CartelCerrar();
    // True keeps the window above all others; False back to normal stacking.
    void Siempre_Visible(bool vNewValue);

    // The present window (nullptr when none); for tests.
    Lbf_CtrlDisplay* Ventana() const { return ventana_.get(); }

private:
    Lbf_CtrlDisplay& Carga();
    static QString NuloAVacio(const QVariant& value);
    std::unique_ptr<Lbf_CtrlDisplay> ventana_;
};

// The program's one banner object, made on first use.
Dll_Display& DllDisplay();
