// The operator of a run nobody watches (no display, or a tool asked to
// show no window): every message is written to the standard error stream
// with its title, and each question gets the answer that changes nothing:
// Abort where it offers Abort, No on a Yes/No question, Cancel where
// there is one. A form cannot be shown: it is named on the stream and
// taken as cancelled (a form that waits for the user counts as a message;
// a modal one, such as a notice that closes by itself, does not). The
// caller reads Mensajes() to end the run non-zero.
#pragma once

#include "operator.h"

#include <cstdio>

namespace runtime {

class ConsoleOperator : public Operator {
public:
    // `programa` starts every line ("tresquel-comprobante: ..."); `salida`
    // is where the lines go (stderr unless a test gives another stream).
    explicit ConsoleOperator(QString programa, std::FILE* salida = stderr);

    int MsgBox(const QString& prompt, int style, const QString& title) override;
    QString InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                     bool* cancelled) override;
    int RunModal(QDialog& form) override;
    void EsperaNoModal(QDialog& form, std::function<bool()> listo) override;
    void End() override;

    // Message boxes, input boxes and waited-for forms met so far.
    int Mensajes() const { return mensajes_; }

    // The answer a box of this style gets when nobody can answer it.
    static int RespuestaSegura(int style);

private:
    void Escribe(const QString& linea);

    QString programa_;
    std::FILE* salida_;
    int mensajes_ = 0;
};

}  // namespace runtime
