// libxlsxwriter loaded at its first use, not at the program's start: only the
// spreadsheet file type writes with it, and it brings its zip and crypto
// libraries along. This file defines the library's functions the program
// calls; each forwards to the library opened once by name. When it cannot be
// opened no workbook is made (a null workbook, as the library's own failure
// gives) and the other calls fail, so the writer reports the file as not
// written.
#include "platform/runtime/biblioteca_diferida.h"

#include <xlsxwriter.h>

namespace {

void* Biblioteca() {
    static void* const h = runtime::AbreBiblioteca({"libxlsxwriter.so.4", "libxlsxwriter.so"});
    return h;
}

// The function `nombre` of the library, looked up once per call site; `falla`
// is what the call gives without it.
#define XLSX_REAL(nombre, falla) \
    static const auto real = runtime::FuncionDe<decltype(&nombre)>(Biblioteca(), #nombre); \
    if (!real) return falla

constexpr lxw_error kSinBiblioteca = LXW_ERROR_CREATING_XLSX_FILE;

}  // namespace

extern "C" {

lxw_workbook* workbook_new(const char* archivo) {
    XLSX_REAL(workbook_new, nullptr);
    return real(archivo);
}

lxw_workbook* workbook_new_opt(const char* archivo, lxw_workbook_options* opciones) {
    XLSX_REAL(workbook_new_opt, nullptr);
    return real(archivo, opciones);
}

lxw_error workbook_close(lxw_workbook* libro) {
    XLSX_REAL(workbook_close, kSinBiblioteca);
    return real(libro);
}

lxw_worksheet* workbook_add_worksheet(lxw_workbook* libro, const char* nombre) {
    XLSX_REAL(workbook_add_worksheet, nullptr);
    return real(libro, nombre);
}

lxw_format* workbook_add_format(lxw_workbook* libro) {
    XLSX_REAL(workbook_add_format, nullptr);
    return real(libro);
}

void format_set_bold(lxw_format* formato) {
    XLSX_REAL(format_set_bold, );
    real(formato);
}

void format_set_num_format(lxw_format* formato, const char* mascara) {
    XLSX_REAL(format_set_num_format, );
    real(formato, mascara);
}

lxw_error worksheet_set_column(lxw_worksheet* hoja, lxw_col_t primera, lxw_col_t ultima, double ancho,
                               lxw_format* formato) {
    XLSX_REAL(worksheet_set_column, kSinBiblioteca);
    return real(hoja, primera, ultima, ancho, formato);
}

lxw_error worksheet_set_row(lxw_worksheet* hoja, lxw_row_t fila, double alto, lxw_format* formato) {
    XLSX_REAL(worksheet_set_row, kSinBiblioteca);
    return real(hoja, fila, alto, formato);
}

lxw_error worksheet_write_string(lxw_worksheet* hoja, lxw_row_t fila, lxw_col_t col, const char* texto,
                                 lxw_format* formato) {
    XLSX_REAL(worksheet_write_string, kSinBiblioteca);
    return real(hoja, fila, col, texto, formato);
}

lxw_error worksheet_write_number(lxw_worksheet* hoja, lxw_row_t fila, lxw_col_t col, double numero,
                                 lxw_format* formato) {
    XLSX_REAL(worksheet_write_number, kSinBiblioteca);
    return real(hoja, fila, col, numero, formato);
}

lxw_error worksheet_write_boolean(lxw_worksheet* hoja, lxw_row_t fila, lxw_col_t col, int valor, lxw_format* formato) {
    XLSX_REAL(worksheet_write_boolean, kSinBiblioteca);
    return real(hoja, fila, col, valor, formato);
}

lxw_error worksheet_write_datetime(lxw_worksheet* hoja, lxw_row_t fila, lxw_col_t col, lxw_datetime* fecha,
                                   lxw_format* formato) {
    XLSX_REAL(worksheet_write_datetime, kSinBiblioteca);
    return real(hoja, fila, col, fecha, formato);
}

lxw_error worksheet_insert_image_buffer_opt(lxw_worksheet* hoja, lxw_row_t fila, lxw_col_t col,
                                            const unsigned char* imagen, size_t largo, lxw_image_options* opciones) {
    XLSX_REAL(worksheet_insert_image_buffer_opt, kSinBiblioteca);
    return real(hoja, fila, col, imagen, largo, opciones);
}

}  // extern "C"
