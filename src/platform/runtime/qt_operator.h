// The operator that shows real Qt boxes and forms.
#pragma once

#include "operator.h"

namespace runtime {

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
