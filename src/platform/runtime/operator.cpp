#include "operator.h"

#include "error.h"
#include "qt_operator.h"

namespace runtime {

namespace {
Operator* installed = nullptr;
}

Operator& op() {
    static QtOperator qtOperator;
    return installed ? *installed : qtOperator;
}

void SetOperator(Operator* o) { installed = o; }

int MsgBox(const QString& prompt, int style, const QString& title) {
    return op().MsgBox(prompt, style, title);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                 bool* cancelled) {
    bool c = false;
    QString r = op().InputBox(prompt, title, defaultText, &c);
    if (cancelled) *cancelled = c;
    return c ? QString() : r;
}

int RunModal(QDialog& form) { return op().RunModal(form); }

void DoEvents() { op().DoEvents(); }

void End() {
    op().End();
    throw ProgramEnded();
}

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
