// Tresquel: the program's main window, the filter form of the report of
// the stock shortages registered by hand. Five from-to ranges (article
// code, category, supplier, article type, date), the report toolbar on top;
// the report goes to the screen, the printer or, saved, to the send form.
// Its load runs the program's start-up; its unload ends the program.
#pragma once

#include <QList>
#include <QString>
#include <QLabel>
#include <QWidget>
#include <functional>

class QGroupBox;
class QLineEdit;
class TBarRep;

// Opens the send form with a saved report attached: the attachment path,
// the subject ("Asunto") and whether the form shows itself before sending;
// it runs modally. The messaging layer installs it (it sits above this
// folder); null puts back the default, which tells the operator that mail
// cannot be sent and where the saved report is.
using EnvioCorreoReporte = std::function<void(const QString& adjunto, const QString& asunto, bool mostrarAntes)>;
void SetEnvioCorreoReporte(EnvioCorreoReporte envio);

class Tresquel : public QWidget {
    Q_OBJECT
public:
    explicit Tresquel(QWidget* parent = nullptr);

    // The runtime's load and unload events.
    void Form_Load();
    void Form_Unload();

    // The toolbar's button event (key in any case).
    void TBarRep1_Accion(const QString& clave);
    // Prints the report to the destination the toolbar handler chose.
    void GeneraReporte();
    // Opens the lookup of the current field.
    void ConsultarCampo();
    // Sets the height: 391 px when tall, else 333 px.
    void AjustaAlto(bool alto, int = 0, int = 0, int = 0, int = 0);

    // Field events, by the field's index.
    void txtFields_GotFocus(int index);
    void txtFields_LostFocus(int index);
    // Returns true when the key was used up (Enter, a toolbar key).
    bool txtFields_KeyDown(int index, int& keyCode, int shift);
    void txtFields_MouseDown(int index, int button);

    // For tests and scripts: fill a field by its name (any case), press a
    // key in a field as the keyboard does, press a toolbar key.
    void SetCampo(const QString& nombre, const QString& texto);
    QString Campo(const QString& nombre) const;
    void PulsaTecla(int index, int keyCode, int shift = 0);
    void PulsaBoton(const QString& clave);

    QLineEdit* txtFields(int index) const { return txtFields_.value(index); }
    int CantidadCampos() const { return static_cast<int>(txtFields_.size()); }
    TBarRep* TBarRep1() const { return tbar_; }
    QGroupBox* Marco(const QString& nombre) const;
    int CampoActual() const { return campoActual_; }
    // The status line (where a print to the PDF redirect went).
    QString Estado() const;
    // The attachment path of the last mail request.
    QString ArchivoReporteAdjunto() const { return archivoReporteAdjunto_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    QLineEdit* CampoPorNombre(const QString& nombre) const;
    // Each field as wide as its longest value; the "Hasta:" columns aligned.
    void AjustaAnchos();
    void GeneraReporteUnaVez();

    TBarRep* tbar_ = nullptr;
    QLabel* lblEstado_ = nullptr;
    QList<QGroupBox*> marcos_;
    QList<QLineEdit*> txtFields_;
    int campoActual_ = 0;
    QString vistaArticulos_;
    QString archivoReporteAdjunto_;
    bool descargado_ = false;
    // Start-up work the first paint does not need; it runs once the window
    // has painted.
    QList<std::function<void()>> trasPintar_;
};
