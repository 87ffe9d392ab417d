// FormaConsulta: what the two lookup pickers (the list and the tree) share:
// the values the lookup class hands in and reads back, the button row
// (Frame1 holding "&Aceptar", "&Cancelar" and "&Nueva Busqueda") with its
// signals, and cancel, which returns nothing. Each picker builds the row
// where its own layout puts it and places the buttons itself.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QFrame;
class QPushButton;

class FormaConsulta : public QDialog {
public:
    // ---- Public members the lookup class sets and reads ----------------------
    QString sql;
    QString CampoDevuelto;
    QStringList CmpsDevueltos;   // further columns returned in single mode (the list only)
    bool CheckBoxes = false;
    QString gConnString;         // kept for the suite; neither form uses it
    QString ValorDevuelto;
    QString FiltroInicial;       // read by the list only
    QString CampoBusqueda;       // kept for the suite; neither form reads it
    bool OrdenarPorLwv = false;  // read by the list only
    QStringList Valores;
    QStringList Cantidades;      // filled by the list only
    bool UsaCantidades = false;  // read by the list only

    // ---- The button row ----------------------------------------------------------
    virtual void CmdAceptar_Click() = 0;
    // Empties what the form returns and closes it rejected.
    void CmdCancelar_Click();
    virtual void CmdNueva_Click() = 0;
    void reject() override;  // Escape and the title bar's close cancel

    QFrame* Frame1 = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;
    QPushButton* CmdNueva = nullptr;

protected:
    explicit FormaConsulta(QWidget* parent);

    // A button named as the system names it.
    static QPushButton* Boton(const QString& nombre, const QString& texto, QWidget* padre);
    // Frame1 and its three buttons, "&Aceptar" the default. The caller
    // builds them at their place in its tab order and lays them out.
    void ArmaFilaBotones();
    // The three buttons' clicks, each through the event boundary.
    void ConectaBotones();
};
