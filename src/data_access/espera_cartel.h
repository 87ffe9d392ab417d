// EsperaConCartel: how the program waits for blocking work (runtime::RunBlocking).
// The other windows take no click or key from the first moment; the
// "Procesando Datos" banner (Lbf_CtrlDisplay) comes up when the work lasts
// beyond a short moment, with its Cancelar, which asks the work to stop.
#pragma once

#include "platform/runtime/blocking_job.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

class Lbf_CtrlDisplay;

class EsperaConCartel : public QObject, public runtime::Waiter {
    Q_OBJECT
public:
    explicit EsperaConCartel(int demoraMs = 300);
    ~EsperaConCartel() override;

    void Begin(const QString& text, std::function<void()> cancel) override;
    void End() override;

    // The banner of the present wait (nullptr when none); for tests.
    Lbf_CtrlDisplay* Ventana() const { return ventana_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CmdDisplayCancelar_Click();

    int demoraMs_;
    std::unique_ptr<Lbf_CtrlDisplay> ventana_;
    QTimer demora_;
    struct Espera {
        QString texto;
        std::function<void()> cancelar;
    };
    std::vector<Espera> esperas_;  // one per nested wait, the innermost last
};

namespace data_access {
// Installs the program's waiter (made on first use, kept to the end), and
// the question Reintentar/Cancelar on a database another program holds.
void InstalaEsperaConCartel();
}  // namespace data_access
