#include "file_dialog.h"

#include "platform/runtime/operator.h"

#include <QFileDialog>

namespace quortex2 {

QStringList ConvertFilter(const QString& filter) {
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    if (filter.trimmed().isEmpty()) return result;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QStringList patterns;
        if (i + 1 < parts.size()) {
            for (QString p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                p = p.trimmed();
                if (p == QLatin1String("*.*")) p = QStringLiteral("*");
                if (!p.isEmpty() && !patterns.contains(p)) patterns << p;
            }
        }
        if (description.isEmpty() && patterns.isEmpty()) continue;  // "||" or a trailing "|"
        if (patterns.isEmpty()) patterns << QStringLiteral("*");
        const QString list = patterns.join(QLatin1Char(' '));
        result << QStringLiteral("%1 (%2)").arg(description.isEmpty() ? list : description, list);
    }
    return result;
}

void FileDialog::ShowOpen() {
    QFileDialog dialog(nullptr, DialogTitle);
    dialog.setObjectName(QStringLiteral("FileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Abrir"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Buscar en:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nombre:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    const QStringList filters = ConvertFilter(Filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int index = FilterIndex >= 1 && FilterIndex <= filters.size() ? FilterIndex - 1 : 0;
        dialog.selectNameFilter(filters[index]);
    }
    if (!FileName.trimmed().isEmpty()) dialog.selectFile(FileName.trimmed());

    const bool accepted = runtime::RunModal(dialog) == QDialog::Accepted;
    const QStringList chosen = accepted ? dialog.selectedFiles() : QStringList();
    if (chosen.isEmpty() || chosen.first().isEmpty()) {
        FileName.clear();
        Cancelled = true;
    } else {
        FileName = chosen.first();
        Cancelled = false;
    }
}

}  // namespace quortex2
