#include "xlsx_writer.h"

#include "output_file.h"
#include "report_error.h"
#include "workbook_check.h"

#include "platform/runtime/vb.h"

#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cmath>
#include <cstdio>
#include <xlsxwriter.h>

namespace report {

namespace {

constexpr double kExact = 9007199254740992.0;  // 2^53: beyond it a sheet's number loses digits

// The runtime's mask as the sheet's number format: "nn" (minutes) becomes
// "mm", the named masks their digits.
QString SheetMask(const QString& mask) {
    if (mask.compare(u"Standard", Qt::CaseInsensitive) == 0) return QStringLiteral("#,##0.00");
    if (mask.compare(u"Currency", Qt::CaseInsensitive) == 0) return QStringLiteral("\"$ \"#,##0.00");
    QString out = mask;
    return out.replace(QStringLiteral("nn"), QStringLiteral("mm"), Qt::CaseInsensitive);
}

bool IsDateMask(const QString& mask) {
    for (const QChar c : mask)
        if (c.isLetter()) return mask.compare(u"Standard", Qt::CaseInsensitive) != 0 &&
                                 mask.compare(u"Currency", Qt::CaseInsensitive) != 0;
    return false;
}

// A sheet's name: at most 31 characters, none of []:*?/\.
QByteArray SheetName(const QString& title) {
    static const QRegularExpression bad(QStringLiteral("[\\[\\]:*?/\\\\]"));
    QString name = QString(title).replace(bad, QStringLiteral(" ")).trimmed().left(31).trimmed();
    if (name.startsWith(u'\'')) name = name.mid(1);
    if (name.endsWith(u'\'')) name.chop(1);
    return WorkbookText(name.isEmpty() ? QStringLiteral("Reporte") : name).toUtf8();
}

class Sheet {
public:
    Sheet(const PreparedReport& r, lxw_workbook* book) : r_(r), book_(book) {
        sheet_ = workbook_add_worksheet(book_, SheetName(r.definition.title).constData());
    }

    bool Fill() {
        if (!sheet_) return false;
        const QList<ColumnDef>& columns = r_.definition.columns;
        lxw_format* bold = workbook_add_format(book_);
        format_set_bold(bold);
        for (int c = 0; c < columns.size(); ++c) {
            // Twips to the sheet's width in characters (about 7 pixels each).
            worksheet_set_column(sheet_, lxw_col_t(c), lxw_col_t(c), std::max(2.0, columns[c].width / 15.0 / 7.0), nullptr);
            if (worksheet_write_string(sheet_, 0, lxw_col_t(c), WorkbookText(columns[c].caption).toUtf8().constData(),
                                       bold) != LXW_NO_ERROR)
                return false;
        }
        for (qsizetype i = 0; i < r_.rows.size(); ++i) {
            const lxw_row_t row = lxw_row_t(i + 1);
            if (row >= LXW_ROW_MAX) return false;
            for (int c = 0; c < columns.size(); ++c)
                if (!Cell(row, lxw_col_t(c), r_.rows[i].value(c), columns[c])) return false;
        }
        return true;
    }

private:
    lxw_format* Format(const QString& mask) {
        if (mask.isEmpty()) return nullptr;
        if (lxw_format* f = formats_.value(mask)) return f;
        lxw_format* f = workbook_add_format(book_);
        format_set_num_format(f, SheetMask(mask).toUtf8().constData());
        formats_.insert(mask, f);
        return f;
    }

    bool Text(lxw_row_t row, lxw_col_t col, const QString& text) {
        if (text.isEmpty()) return true;
        return worksheet_write_string(sheet_, row, col, WorkbookText(text).toUtf8().constData(), nullptr) == LXW_NO_ERROR;
    }

    bool Cell(lxw_row_t row, lxw_col_t col, const QVariant& v, const ColumnDef& def) {
        if (runtime::IsNull(v)) return true;
        if (def.image.IsSet()) return Image(row, col, v.toByteArray(), def);
        switch (v.typeId()) {
        case QMetaType::QString:
        case QMetaType::QByteArray: return Text(row, col, CellText(v, def));
        case QMetaType::Bool: return worksheet_write_boolean(sheet_, row, col, v.toBool(), nullptr) == LXW_NO_ERROR;
        case QMetaType::QDate:
        case QMetaType::QDateTime: {
            const QDateTime dt = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
            if (!dt.isValid() || dt.date().year() < 1900 || dt.date().year() > 9999) return Text(row, col, CellText(v, def));
            QString mask = def.format;
            if (!IsDateMask(mask))
                mask = dt.time() == QTime(0, 0) ? QStringLiteral("dd/mm/yyyy") : QStringLiteral("dd/mm/yyyy hh:mm");
            lxw_datetime when = {dt.date().year(), dt.date().month(), dt.date().day(),
                                 dt.time().hour(), dt.time().minute(), dt.time().second() + dt.time().msec() / 1000.0};
            return worksheet_write_datetime(sheet_, row, col, &when, Format(mask)) == LXW_NO_ERROR;
        }
        default: break;
        }
        if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::ULongLong) {
            const double whole = v.toDouble();
            if (std::fabs(whole) > kExact) return Text(row, col, v.toString());
        }
        double d = 0;
        if (!runtime::NumberOf(v, &d)) return Text(row, col, CellText(v, def));
        const QString mask = IsDateMask(def.format) ? QString() : def.format;
        return worksheet_write_number(sheet_, row, col, d, Format(mask)) == LXW_NO_ERROR;
    }

    // The image scaled to the column's size in mm (at 96 pixels an inch).
    bool Image(lxw_row_t row, lxw_col_t col, const QByteArray& bytes, const ColumnDef& def) {
        if (bytes.isEmpty()) return true;
        const QImage image = QImage::fromData(bytes);
        if (image.isNull() || ImageMimeType(bytes).isEmpty())
            Fail(err::DatoBinario, QStringLiteral("El campo %1 del reporte %2 no tiene una imagen PNG ni JPEG (fila %3)")
                                       .arg(def.field, r_.name)
                                       .arg(row));
        lxw_image_options options = {};
        options.x_scale = def.image.width / 25.4 * 96.0 / image.width();
        options.y_scale = def.image.height / 25.4 * 96.0 / image.height();
        worksheet_set_row(sheet_, row, def.image.height / 25.4 * 72.0, nullptr);
        return worksheet_insert_image_buffer_opt(sheet_, row, col, reinterpret_cast<const unsigned char*>(bytes.constData()),
                                                 size_t(bytes.size()), &options) == LXW_NO_ERROR;
    }

    const PreparedReport& r_;
    lxw_workbook* book_;
    lxw_worksheet* sheet_ = nullptr;
    QHash<QString, lxw_format*> formats_;
};

}  // namespace

void WriteXlsx(const PreparedReport& r, const QString& path) {
    if (path.trimmed().isEmpty()) NotWritten(path);
    // Laid out first: what the PDF of the report refuses, the sheet refuses too.
    FilePlan(r);
    const QFileInfo target(path);
    // A unique name beside the file; the library's own scratch files there too,
    // on the same disk as the file.
    QTemporaryFile scratch(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!scratch.open()) NotWritten(path);
    scratch.close();
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    lxw_workbook_options options = {};
    options.tmpdir = const_cast<char*>(folder.constData());
    lxw_workbook* book = workbook_new_opt(QFile::encodeName(scratch.fileName()).constData(), &options);
    if (!book) NotWritten(path);
    bool filled = false;
    try {
        filled = Sheet(r, book).Fill();
    } catch (...) {
        workbook_close(book);
        throw;
    }
    const lxw_error closed = workbook_close(book);
    if (!filled || closed != LXW_NO_ERROR) NotWritten(path);
    QFile written(scratch.fileName());
    if (!written.open(QIODevice::ReadOnly) || !WholeWorkbook(written.readAll())) NotWritten(path);
    written.close();
    if (std::rename(QFile::encodeName(scratch.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        NotWritten(path);
    scratch.setAutoRemove(false);
}

}  // namespace report
