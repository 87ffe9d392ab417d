// Text and number conversions of the utility object.
#include "quortex2.h"

#include "platform/ado/recordset.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/text_files.h"
#include "platform/runtime/vb.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <limits>

namespace quortex2 {

namespace {

// A double as the runtime writes it: up to 15 significant digits, the
// regional decimal mark, no grouping, "E" for an exponent.
QString DoubleText(double v) {
    if (!std::isfinite(v)) return QString();
    if (v == 0) return QStringLiteral("0");
    // A whole number below 10^15 reads the same in 'g' with 15 digits; the
    // integer conversion is many times cheaper.
    if (std::fabs(v) < 1e15 && v == std::trunc(v)) return QString::number(qint64(v));
    QString text = QString::number(v, 'g', 15);
    text.replace(QLatin1Char('e'), QLatin1Char('E'));
    text.replace(QLatin1Char('.'), runtime::DecimalSeparator());
    return text;
}

// The leading number of the text as "[-]digits[.digits]", "." being the
// decimal point; "" when the text does not start with a number. "," and "."
// are both accepted as the decimal mark: when both stand, the last kind is the
// decimal mark and the other groups; one kind alone is the decimal mark when
// it stands once, grouping when it repeats. An exponent right after the
// digits ("5,55E-17", as NullToText writes a very small or large number)
// belongs to the number and comes back as "e-17".
QString LeadingNumber(const QString& text) {
    const QString s = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        negative = s[i] == QLatin1Char('-');
        ++i;
    }
    QString run;
    while (i < s.size() && ((s[i].isDigit() && s[i].unicode() < 128)
                            || s[i] == QLatin1Char('.') || s[i] == QLatin1Char(','))) {
        run += s[i++];
    }
    const int commas = run.count(QLatin1Char(','));
    const int dots = run.count(QLatin1Char('.'));
    QChar decimal;
    if (commas && dots) {
        decimal = run.lastIndexOf(QLatin1Char(',')) > run.lastIndexOf(QLatin1Char('.'))
                      ? QLatin1Char(',') : QLatin1Char('.');
    } else if (commas == 1) {
        decimal = QLatin1Char(',');
    } else if (dots == 1) {
        decimal = QLatin1Char('.');
    }
    QString number;
    bool digits = false;
    bool point = false;
    for (QChar c : run) {
        if (c.isDigit()) {
            number += c;
            digits = true;
        } else if (c == decimal) {
            if (point) break;  // a second decimal mark ends the number
            number += QLatin1Char('.');
            point = true;
        }
        // a grouping mark is skipped
    }
    if (!digits) return QString();
    if (i < s.size() && (s[i] == QLatin1Char('E') || s[i] == QLatin1Char('e'))) {
        int j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < s.size() && (s[j] == QLatin1Char('-') || s[j] == QLatin1Char('+'))) exponent += s[j++];
        const int first = j;
        while (j < s.size() && j - first < 4 && s[j].isDigit() && s[j].unicode() < 128) exponent += s[j++];
        if (j > first) number += exponent;  // "12E" or "3 e5" keep the plain number
    }
    return negative ? QLatin1Char('-') + number : number;
}

// The value of a LeadingNumber text that holds an exponent; Currency and the
// whole part read the others digit by digit.
bool HasExponent(const QString& number) { return number.contains(QLatin1Char('e')); }

bool IsIdentifierChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#')
           || c == QLatin1Char('@') || c == QLatin1Char('$');
}

}  // namespace

QString NullToText(const QVariant& value) {
    if (runtime::IsNull(value)) return QString();
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        return DoubleText(value.toDouble());
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QByteArray:
        return runtime::FromCp1252(value.toByteArray());
    case QMetaType::QString:
        return value.toString();
    default:
        break;
    }
    if (value.metaType() == QMetaType::fromType<runtime::Currency>()) {
        QString text = value.value<runtime::Currency>().toString();
        text.replace(QLatin1Char('.'), runtime::DecimalSeparator());
        return text;
    }
    return value.toString();
}

QString FieldText(ado::Recordset& rs, const QString& name) { return NullToText(rs.Fields(name).Value()); }


runtime::Currency TextToCurrency(const QString& text) {
    const QString number = LeadingNumber(text);
    if (number.isEmpty()) return runtime::Currency();
    try {
        if (HasExponent(number)) return runtime::Currency::FromDouble(number.toDouble());
        bool ok = false;
        const runtime::Currency c = runtime::Currency::Parse(number, &ok);
        return ok ? c : runtime::Currency();
    } catch (const runtime::Error&) {
        return runtime::Currency();  // out of the currency's range
    }
}

double TextToNumber(const QString& text) {
    const QString number = LeadingNumber(text);
    bool ok = false;
    const double v = number.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

int TextToInteger(const QString& text) {
    const QString number = LeadingNumber(text);
    if (number.isEmpty()) return 0;
    if (HasExponent(number)) return static_cast<int>(runtime::CLng(std::trunc(number.toDouble())));
    const QString whole = number.section(QLatin1Char('.'), 0, 0);
    if (whole.isEmpty() || whole == QLatin1String("-")) return 0;  // ",5" has no whole part
    bool ok = false;
    const double v = whole.toDouble(&ok);
    // CLng keeps the 32-bit range and raises the overflow outside it.
    return static_cast<int>(runtime::CLng(ok ? v : std::numeric_limits<double>::max()));
}

QString CutToLength(const QString& text, int length) {
    return length < 1 ? QString() : text.left(length);
}

int WordCount(const QString& text) {
    return static_cast<int>(text.split(QRegularExpression(QStringLiteral("\\s+")),
                                       Qt::SkipEmptyParts).size());
}

QString CleanUp(const QString& text, const QString& chars) {
    if (chars.isEmpty()) return text;
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (!chars.contains(c)) out += c;
    }
    return out;
}

QString ReplaceTableName(const QString& statement, const QString& oldName,
                         const QString& newName) {
    if (oldName.isEmpty()) return statement;
    const int n = static_cast<int>(oldName.size());
    QString out;
    out.reserve(statement.size());
    bool inLiteral = false;
    int i = 0;
    while (i < statement.size()) {
        const QChar c = statement[i];
        if (c == QLatin1Char('\'')) {
            inLiteral = !inLiteral;  // a doubled '' toggles twice
        } else if (!inLiteral && (i == 0 || !IsIdentifierChar(statement[i - 1]))
                   && QStringView(statement).mid(i, n).compare(oldName, Qt::CaseInsensitive) == 0
                   && (i + n == statement.size() || !IsIdentifierChar(statement[i + n]))) {
            out += newName;
            i += n;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QString FixedTrim(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == QLatin1Char(' ') || text[end - 1].isNull())) --end;
    return text.left(end);
}

QString PadCode(const QString& code, int width) {
    if (width < 1) return code;
    const QString trimmed = runtime::Trim(code);
    if (trimmed.isEmpty()) return QString();
    if (trimmed.size() >= width) return trimmed;
    return trimmed.rightJustified(width, QLatin1Char(' '));
}

QString AddBackslash(const QString& path) { return runtime::AddSlash(path); }

// Widths count characters as they go out in the single-byte code page
// (tickets, fixed-width fields): a character outside the BMP is one.
QString FixedWidth(const QString& text, int width) {
    if (width < 1) return QString();
    const QString cut = runtime::MidCp1252(text, 0, width);
    return cut + QString(width - runtime::CountCp1252(cut), QLatin1Char(' '));
}

QString FixedWidthRight(const QString& text, int width) {
    const qsizetype n = runtime::CountCp1252(text);
    return n >= width ? text : QString(width - n, QLatin1Char(' ')) + text;
}

bool InList(const QString& text, const QStringList& codes) {
    for (const QString& code : codes)
        if (text.compare(code, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString DateTerm(const QString& dateText) {
    const QDate d = runtime::ParseDate(runtime::Trim(dateText));
    if (!d.isValid()) return QString();
    return QStringLiteral("Date(%1)").arg(d.toString(QStringLiteral("yyyy,MM,dd")));
}

void SplitPath(const QString& path, QString* folder, QString* name, QString* ext) {
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')),
                                     path.lastIndexOf(QLatin1Char('\\')));
    const QString file = path.mid(slash + 1);
    const qsizetype dot = file.indexOf(QLatin1Char('.'));
    if (folder) *folder = path.left(slash + 1);
    if (name) *name = dot < 0 ? file : file.left(dot);
    if (ext) *ext = dot < 0 ? QString() : file.mid(dot + 1);
}

}  // namespace quortex2
