/*
 * Forwards boxes, forms and program end to whichever operator is installed, falling back to one
 * that refuses with an exception. The free functions look the operator up through op() at the time
 * of the call, so a replacement takes effect from the next call on. The exit status travels beside
 * the operator, not through it: End stores it, and the operator reads it back with EndStatus().
 */
#include "operator.h"

#include "error.h"

#include <cstdio>
#include <cstdlib>

namespace runtime {

namespace {

// The operator of a program that installed none: it has no windows, so a
// box is an error that names the message (also written to the standard
// error stream, so that it is not lost when a caller passes over errors).
class WindowlessOperator : public Operator {
public:
    int MsgBox(const QString& prompt, int, const QString& title) override {
        Refuse(QStringLiteral("el mensaje"), prompt, title);
    }
    QString InputBox(const QString& prompt, const QString& title, const QString&, bool*) override {
        Refuse(QStringLiteral("el pedido de datos"), prompt, title);
    }
    int RunModal(QDialog&) override {
        Refuse(QStringLiteral("un formulario"), QString(), QString());
    }
    void EsperaNoModal(QDialog&, std::function<bool()>) override {
        Refuse(QStringLiteral("un formulario"), QString(), QString());
    }
    void End() override { std::exit(EndStatus()); }

private:
    // Being [[noreturn]], it lets the overrides above end without a return value. Title "A" and
    // prompt "B" add " (A: B)" to the text; forms pass neither and get no parentheses.
    [[noreturn]] static void Refuse(const QString& what, const QString& prompt, const QString& title) {
        QString text = QStringLiteral("No se puede mostrar ") + what +
                       QStringLiteral(": el programa no tiene operador instalado");
        if (!title.isEmpty() || !prompt.isEmpty())
            text += QStringLiteral(" (") + title + (title.isEmpty() ? QString() : QStringLiteral(": ")) +
                    prompt + QStringLiteral(")");
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        throw Error(err::E_FAIL, text, QStringLiteral("runtime"));
    }
};

Operator* installed = nullptr;
int endStatus = 0;

}  // namespace

Operator& op() {
    static WindowlessOperator windowless;
    return installed ? *installed : windowless;
}

void SetOperator(Operator* o) { installed = o; }

int MsgBox(const QString& prompt, int style, const QString& title) {
    return op().MsgBox(prompt, style, title);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                 bool* cancelled) {
    // A local flag lets callers pass a null `cancelled`, and an operator that leaves it untouched
    // counts as accepted.
    bool c = false;
    QString r = op().InputBox(prompt, title, defaultText, &c);
    if (cancelled) *cancelled = c;
    // On cancel the operator's text is dropped, so a default it may have returned cannot pass for
    // an answer.
    return c ? QString() : r;
}

int RunModal(QDialog& form) { return op().RunModal(form); }

void EsperaNoModal(QDialog& form, std::function<bool()> listo) { op().EsperaNoModal(form, std::move(listo)); }


int EndStatus() { return endStatus; }

void End(int status) {
    // Must come before op().End(), which takes the exit status from here.
    endStatus = status;
    op().End();
    // Reached when the operator returns, as a scripted one may; the throw keeps the [[noreturn]]
    // promise.
    throw ProgramEnded();
}

// These words are separate from the button captions: vbAbort is "Abortar" here but "Anular" on the
// Qt box.
QString AnswerText(int answer) {
    switch (answer) {
    case vbCancel: return QStringLiteral("Cancelar");
    case vbAbort: return QStringLiteral("Abortar");
    case vbRetry: return QStringLiteral("Reintentar");
    case vbIgnore: return QStringLiteral("Ignorar");
    case vbYes: return QStringLiteral("Sí");
    case vbNo: return QStringLiteral("No");
    }
    return QString();
}

}  // namespace runtime
