// The operator that shows real Qt boxes and forms.
#pragma once

#include "operator.h"

namespace runtime {

// Qt's own texts (the print dialog, the print preview's toolbar, the file
// dialogs) in Spanish: Qt's catalogue qtbase_es (Debian's
// qt6-translations-l10n) installed on the application. False when it is
// missing; those texts then stay in English.
bool InstalaTextosQtEnCastellano();

class QtOperator : public Operator {
public:
    int MsgBox(const QString& prompt, int style, const QString& title) override;
    QString InputBox(const QString& prompt, const QString& title,
                     const QString& defaultText, bool* cancelled) override;
    int RunModal(QDialog& form) override;
    void EsperaNoModal(QDialog& form, std::function<bool()> listo) override;
    void End() override;
};

}  // namespace runtime
