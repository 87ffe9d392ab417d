// The ODBC manager (libodbc) loaded at its first use, not at the program's
// start: only a server connection needs it, and the embedded engine opens
// without it. This file defines the ODBC functions the engine calls; each
// forwards to the library opened once by name, the same one Qt's ODBC driver
// loads, so the handles the driver makes are the library's own. When the
// library cannot be opened every call fails with SQL_ERROR, as a failed ODBC
// call does.
#include "platform/runtime/biblioteca_diferida.h"

#include <sql.h>
#include <sqlext.h>

namespace {

void* Biblioteca() {
    static void* const h = runtime::AbreBiblioteca({"libodbc.so.2", "libodbc.so"});
    return h;
}

// The function `nombre` of the library, looked up once per call site.
#define ODBC_REAL(nombre) \
    static const auto real = runtime::FuncionDe<decltype(&nombre)>(Biblioteca(), #nombre); \
    if (!real) return SQL_ERROR

}  // namespace

extern "C" {

SQLRETURN SQL_API SQLAllocHandle(SQLSMALLINT tipo, SQLHANDLE entrada, SQLHANDLE* salida) {
    ODBC_REAL(SQLAllocHandle);
    return real(tipo, entrada, salida);
}

SQLRETURN SQL_API SQLFreeHandle(SQLSMALLINT tipo, SQLHANDLE h) {
    ODBC_REAL(SQLFreeHandle);
    return real(tipo, h);
}

SQLRETURN SQL_API SQLCancel(SQLHSTMT st) {
    ODBC_REAL(SQLCancel);
    return real(st);
}

SQLRETURN SQL_API SQLSetStmtAttr(SQLHSTMT st, SQLINTEGER atributo, SQLPOINTER valor, SQLINTEGER largo) {
    ODBC_REAL(SQLSetStmtAttr);
    return real(st, atributo, valor, largo);
}

SQLRETURN SQL_API SQLGetStmtAttr(SQLHSTMT st, SQLINTEGER atributo, SQLPOINTER valor, SQLINTEGER largo,
                                 SQLINTEGER* largoDevuelto) {
    ODBC_REAL(SQLGetStmtAttr);
    return real(st, atributo, valor, largo, largoDevuelto);
}

SQLRETURN SQL_API SQLExecDirectW(SQLHSTMT st, SQLWCHAR* texto, SQLINTEGER largo) {
    ODBC_REAL(SQLExecDirectW);
    return real(st, texto, largo);
}

SQLRETURN SQL_API SQLNumResultCols(SQLHSTMT st, SQLSMALLINT* columnas) {
    ODBC_REAL(SQLNumResultCols);
    return real(st, columnas);
}

SQLRETURN SQL_API SQLDescribeColW(SQLHSTMT st, SQLUSMALLINT columna, SQLWCHAR* nombre, SQLSMALLINT maximo,
                                  SQLSMALLINT* largoNombre, SQLSMALLINT* tipo, SQLULEN* tamanio,
                                  SQLSMALLINT* decimales, SQLSMALLINT* nulos) {
    ODBC_REAL(SQLDescribeColW);
    return real(st, columna, nombre, maximo, largoNombre, tipo, tamanio, decimales, nulos);
}

SQLRETURN SQL_API SQLColAttributeW(SQLHSTMT st, SQLUSMALLINT columna, SQLUSMALLINT campo, SQLPOINTER texto,
                                   SQLSMALLINT maximo, SQLSMALLINT* largoTexto, SQLLEN* numero) {
    ODBC_REAL(SQLColAttributeW);
    return real(st, columna, campo, texto, maximo, largoTexto, numero);
}

SQLRETURN SQL_API SQLFetch(SQLHSTMT st) {
    ODBC_REAL(SQLFetch);
    return real(st);
}

SQLRETURN SQL_API SQLGetData(SQLHSTMT st, SQLUSMALLINT columna, SQLSMALLINT tipo, SQLPOINTER destino, SQLLEN largo,
                             SQLLEN* indicador) {
    ODBC_REAL(SQLGetData);
    return real(st, columna, tipo, destino, largo, indicador);
}

SQLRETURN SQL_API SQLRowCount(SQLHSTMT st, SQLLEN* filas) {
    ODBC_REAL(SQLRowCount);
    return real(st, filas);
}

SQLRETURN SQL_API SQLMoreResults(SQLHSTMT st) {
    ODBC_REAL(SQLMoreResults);
    return real(st);
}

SQLRETURN SQL_API SQLGetDiagRecW(SQLSMALLINT tipo, SQLHANDLE h, SQLSMALLINT registro, SQLWCHAR* estado,
                                 SQLINTEGER* nativo, SQLWCHAR* mensaje, SQLSMALLINT maximo, SQLSMALLINT* largo) {
    ODBC_REAL(SQLGetDiagRecW);
    return real(tipo, h, registro, estado, nativo, mensaje, maximo, largo);
}

}  // extern "C"
