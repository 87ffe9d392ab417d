// The suite's helper library: text and number conversions, code padding,
// password encoding, the error report, form set-up, the session's identity,
// the settings-file reader and the control helper. Dialogs live in
// date_picker.h and file_dialog.h; the image-to-field loader in image_loader.h.
//
// Formats this library fixes (other code and stored data depend on them):
//   - Codes are stored right-aligned, padded with blanks on the left:
//     PadCode("3", 4) = "   3". Blanks around the code are dropped first, so
//     padding an already padded code gives it back. A code longer than the
//     width is not cut; an empty code stays empty; no width (or a width below
//     1) returns the text unchanged.
//   - Values as text (NullToText): Null -> ""; a date, or a date-time at
//     midnight -> "dd/MM/yyyy"; another date-time -> "dd/MM/yyyy HH:mm:ss";
//     a time -> "HH:mm:ss"; a Boolean -> "1"/"0" (a text every engine takes
//     for a bit column); numbers as the runtime turns them into text: the
//     regional decimal mark ("," in es_AR), no grouping, up to 15 significant
//     digits (2.5 -> "2,5", 1234 -> "1234"). TextToNumber and TextToCurrency
//     read that text back.
//   - The date term of report selection formulas: "Date(yyyy,mm,dd)"
//     ("01/06/2021" -> "Date(2021,06,01)"); a text that is not a date gives "".
//   - Encoded passwords: the UTF-8 bytes XOR a fixed key, then base64 with
//     the URL-safe alphabet and no padding: only A-Z a-z 0-9 "-" "_", so the
//     text never holds a comma, a quote, an apostrophe, "=", ";" or a line
//     break. Decoding a text that was not encoded here gives "".
//   - Paths use "/": AddBackslash ends a folder in exactly one "/".
#pragma once

#include "platform/runtime/currency.h"
#include "platform/runtime/error.h"
#include "platform/runtime/vb.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class QWidget;
namespace ado {
class Recordset;
}

namespace quortex2 {

// ---- Utility -------------------------------------------------------------

// A value (or a field's value) as text; see the formats above.
QString NullToText(const QVariant& value);
// The present row's field (found by name without regard to case) as
// NullToText gives its value: "" for Null.
QString FieldText(ado::Recordset& rs, const QString& name);

// The amount written in the text: "," or "." as the decimal mark (when both
// stand, the last one is the decimal mark and the other groups thousands);
// blanks around it ignored. "" or a text that does not start with a number
// gives 0; the leading number of "12,5 kg" is taken.
runtime::Currency TextToCurrency(const QString& text);
// The leading number of the text with the same rules; 0 when there is none.
double TextToNumber(const QString& text);
// The whole part of the leading number ("12,7" -> 12, "-3,9" -> -3); 0 when
// there is none. A whole part outside 32 bits raises error 6 (overflow).
int TextToInteger(const QString& text);

// The first `length` characters ("" for a length below 1).
QString CutToLength(const QString& text, int length);
// Words separated by white space; "" has 0.
int WordCount(const QString& text);
// The text without any of the characters of `chars`; with no characters,
// the text unchanged. Fixed-length file fields pass QChar(0) and QChar(0xFF).
QString CleanUp(const QString& text, const QString& chars = {});
// Every occurrence of find replaced by with (removed when with is omitted);
// case-insensitive when noCase. An empty find leaves the text unchanged.
inline QString Replace(const QString& text, const QString& find, const QString& with = {},
                       bool noCase = false) {
    return runtime::Replace(text, find, with, noCase);
}
// The statement with every occurrence of the table name oldName replaced by
// newName: without regard to case, only as a whole identifier (so
// STK_MA_ARTICULOS and V_MA_ARTICULOS_2 stay), qualifiers "old." included,
// never inside a quoted '...' literal.
QString ReplaceTableName(const QString& statement, const QString& oldName,
                         const QString& newName);
// The text without its trailing blanks and NUL characters.
QString FixedTrim(const QString& text);
// The code right-aligned in `width` characters (see the formats above).
QString PadCode(const QString& code, int width = -1);
// The folder ending in exactly one "/"; "" stays "".
QString AddBackslash(const QString& path);
// The text left-aligned in exactly `width` characters: cut, or padded with
// blanks on the right ("" for a width below 1). Both widths count
// characters as printed in Windows-1252 (runtime::CountCp1252).
QString FixedWidth(const QString& text, int width);
// The text right-aligned in `width` characters, padded with blanks on the
// left. A longer text comes back whole: amounts are never cut.
QString FixedWidthRight(const QString& text, int width);
// True when the text equals one of the codes, without regard to case; blanks
// count (nothing is trimmed).
bool InList(const QString& text, const QStringList& codes);
// The date term of a date text (d/M/yyyy, d/M/yy, ISO); "" when not a date.
QString DateTerm(const QString& dateText);
// Splits a path ("/" or "\" separators): folder ends in its separator ("" when
// the path has none); name is the file name before its first "."; ext what
// follows that "." (without it; "" when the name has none).
void SplitPath(const QString& path, QString* folder, QString* name, QString* ext);

QString EncodePassword(const QString& text);
QString DecodePassword(const QString& text);

// Shows the error in an Abort/Retry/Ignore box with the critical icon
// ("Error <number>: <description>", titled with the error's source or
// "Aviso al operador") and returns the answer (vbAbort 3, vbRetry 4, vbIgnore 5).
int ErrorReport(const runtime::Error& error);

// Form set-up: the common font and colours, nothing more. A null form is
// ignored. Tear-down changes nothing.
void FormSetup(QWidget* form, int flag = 0);
void FormSetup2(QWidget* form, const QString& text = {});
void FormTearDown(QWidget* form, const QString& text = {});

// ---- Session -------------------------------------------------------------

// The host name.
QString WorkstationName();
// The login user name (the password database's, else $USER, else "").
QString SecondIdentity();
// Tests stand in for the host's workstation name and login (nullopt gives
// the real value back).
void SetSessionIdentity(std::optional<QString> workstation, std::optional<QString> identity);
// Opens a file (or a URL such as "http://..." or "mailto:...") with its
// program. False when there is nothing to open or the desktop refuses.
bool OpenWithProgram(const QString& path);

// ---- Settings-file reader ------------------------------------------------

// The value of key in section of the INI file, or the default when the file,
// the section or the key is missing. Sections and keys without regard to case.
QString ReadIni(const QString& file, const QString& section, const QString& key,
                const QString& defaultValue = {});

// ---- Control helper ------------------------------------------------------

// Index of the control whose objectName is fieldName without regard to case;
// -1 when none is.
int ControlIndex(const QString& fieldName, const QList<QWidget*>& controls);
// Key-down handling of a data-entry field: Enter (13) moves the focus to the
// next field of the form and consumes the key (keyCode becomes 0).
void KeyDown(QWidget* field, int& keyCode);
// Key-press handling: the key passes through unchanged.
void KeyPress(QWidget* field, int& keyAscii);

}  // namespace quortex2
