// The workbook read-back on any bytes, and on workbooks the spreadsheet
// library writes around the input (its texts shared, or each sheet's own
// as the report's sheet writes them, row by row in constant memory). Properties: any bytes give an answer
// without a fault; a workbook the library wrote whole, whatever text its
// cells hold (as the report's sheet gives texts), is whole, and stays whole
// with its carriage returns as references; every strict prefix of it is not.
#include "fuzz_support.h"
#include "platform/report/workbook_check.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <xlsxwriter.h>

namespace {

QByteArray Written(const QByteArray& text, bool constantMemory) {
    static QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("libro.xlsx")));
    const QByteArray tmpdir = QFile::encodeName(dir.path());
    lxw_workbook_options options = {};
    options.tmpdir = const_cast<char*>(tmpdir.constData());
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* book = workbook_new_opt(path.constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    // The texts as the report's sheet gives them to the library.
    const QString string = report::WorkbookText(QString::fromUtf8(text));
    worksheet_write_string(sheet, 0, 0, string.toUtf8().constData(), nullptr);
    worksheet_write_string(sheet, 1, 1, string.left(string.size() / 2).toUtf8().constData(), nullptr);
    worksheet_write_number(sheet, 2, 0, text.size(), nullptr);
    if (workbook_close(book) != LXW_NO_ERROR) return {};
    QFile f(QString::fromLocal8Bit(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzz::Bytes(data, size);
    report::WholeWorkbook(bytes);
    if (size < 2 || size > 4096) return 0;
    // The text of the cells: the input up to its first NUL (a C string).
    const QByteArray text = bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0')).mid(2);
    const QByteArray book = Written(text, bytes[0] & 1);
    if (book.isEmpty()) return 0;
    if (!report::WholeWorkbook(book)) fuzz::Broken("a workbook written whole is not whole", fuzz::Text(data, size));
    // Its carriage returns as references: still whole, the same bytes when it has none.
    const QByteArray references = report::CarriageReturnsAsReferences(book);
    if (!report::WholeWorkbook(references))
        fuzz::Broken("a workbook with its carriage returns as references is not whole", fuzz::Text(data, size));
    if (!text.contains('\r') && references != book)
        fuzz::Broken("a workbook without carriage returns was changed", fuzz::Text(data, size));
    const qsizetype cut = (qsizetype(uchar(bytes[0])) << 8 | uchar(bytes[1])) % book.size();
    if (report::WholeWorkbook(book.left(cut)))
        fuzz::Broken("a workbook cut short is whole", fuzz::Text(data, size), QString::number(cut));
    return 0;
}
