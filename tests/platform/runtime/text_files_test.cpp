#include "platform/runtime/text_files.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#ifdef Q_OS_UNIX
#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace runtime;

namespace {

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

TEST(Cp1252, CodecIsAvailable) {
    // Everything below depends on Qt serving this code page (through ICU).
    ASSERT_TRUE(QStringEncoder("windows-1252").isValid());
    ASSERT_TRUE(QStringDecoder("windows-1252").isValid());
}

TEST(Cp1252, RoundTripOfText) {
    const QString text = QString::fromUtf8("Código ñandú ÁÉÍÓÚ üÜ ¿¡ º ª €");
    const QByteArray bytes = ToCp1252(text);
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_EQ(ToCp1252(QString::fromUtf8("Código")), QByteArray("C\xF3" "digo"));
    EXPECT_EQ(FromCp1252(bytes), text);
    EXPECT_EQ(ToCp1252(QString::fromUtf8("€")), QByteArray("\x80"));
}

TEST(Cp1252, RoundTripOfBytes80To9F) {
    // 0x81, 0x8D, 0x8F, 0x90 and 0x9D are undefined in the code page: they read
    // as the control characters of the same number and write back unchanged.
    const QList<int> undefined = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
    QByteArray all;
    for (int b = 0x80; b <= 0x9F; ++b) all += char(b);
    const QString text = FromCp1252(all);
    ASSERT_EQ(text.size(), 32);
    for (int b = 0x80; b <= 0x9F; ++b) {
        QChar c = text[b - 0x80];
        if (undefined.contains(b)) EXPECT_EQ(c.unicode(), b) << std::hex << b;
        else EXPECT_GT(c.unicode(), 0xFF) << std::hex << b;  // €, ‚, ƒ, „ ...
    }
    EXPECT_EQ(text[0], QChar(0x20AC));
    EXPECT_EQ(text[0x99 - 0x80], QChar(0x2122));
    EXPECT_EQ(ToCp1252(text), all);
    QByteArray high;
    for (int b = 0xA0; b <= 0xFF; ++b) high += char(b);
    EXPECT_EQ(ToCp1252(FromCp1252(high)), high);
}

TEST(Cp1252, UnmappableCharactersBecomeQuestionMarks) {
    EXPECT_EQ(ToCp1252(QString::fromUtf8("Ω")), QByteArray("?"));
    EXPECT_EQ(ToCp1252(QString::fromUtf8("aΩb€c")), QByteArray("a?b\x80" "c"));
    EXPECT_EQ(ToCp1252(QString::fromUtf8("x😀y")), QByteArray("x?y"));  // one character, one "?"
    EXPECT_EQ(ToCp1252(QString(QChar(0x1A))), QByteArray("\x1A"));  // a real SUB stays
    EXPECT_EQ(ToCp1252(QString()), QByteArray());
}

TEST(Cp1252, FixedFieldsCountBytes) {
    EXPECT_EQ(FixedCp1252(QString::fromUtf8("Código"), 8), QByteArray("C\xF3" "digo  "));
    EXPECT_EQ(FixedCp1252(QString::fromUtf8("Código"), 3), QByteArray("C\xF3" "d"));
    EXPECT_EQ(FixedCp1252("", 3), QByteArray("   "));
    EXPECT_EQ(FixedCp1252(QString::fromUtf8("ΩΩ"), 3), QByteArray("?? "));
    EXPECT_EQ(FixedCp1252("abc", 0), QByteArray());
    EXPECT_EQ(FixedCp1252("abc", -1), QByteArray());
}

TEST(Cp1252Files, ReadLinesTolerantly) {
    QTemporaryDir dir;
    struct Case { QByteArray bytes; QStringList lines; } cases[] = {
        {"uno\r\ndos\r\n", {"uno", "dos"}},
        {"uno\ndos\n", {"uno", "dos"}},
        {"uno\r\ndos", {"uno", "dos"}},
        {"uno\r\n\r\ndos\r\n", {"uno", "", "dos"}},
        {"uno\r\n\r\n", {"uno", ""}},
        {"\r\n", {""}},
        {"", {}},
        {"C\xF3" "digo\r\n", {QString::fromUtf8("Código")}},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath("lineas.txt");
        writeBytes(path, c.bytes);
        bool ok = false;
        EXPECT_EQ(ReadCp1252Lines(path, &ok), c.lines) << c.bytes.toStdString();
        EXPECT_TRUE(ok);
    }
    bool ok = true;
    EXPECT_TRUE(ReadCp1252Lines(dir.filePath("no_existe.txt"), &ok).isEmpty());
    EXPECT_FALSE(ok);
}

TEST(Cp1252Files, WriteAndAppendWithCrlf) {
    QTemporaryDir dir;
    const QString path = dir.filePath("BASES.TXT");
    ASSERT_TRUE(WriteCp1252Lines(path, {QString::fromUtf8("Código"), "", "fin"}));
    EXPECT_EQ(readBytes(path), QByteArray("C\xF3" "digo\r\n\r\nfin\r\n"));
    ASSERT_TRUE(WriteCp1252Lines(path, {"corto"}));  // replaces, does not keep the tail
    EXPECT_EQ(readBytes(path), QByteArray("corto\r\n"));
    ASSERT_TRUE(AppendCp1252Line(path, QString::fromUtf8("año Ω")));
    EXPECT_EQ(readBytes(path), QByteArray("corto\r\na\xF1o ?\r\n"));
    EXPECT_EQ(ReadCp1252Lines(path), QStringList({"corto", QString::fromUtf8("año ?")}));
    EXPECT_FALSE(WriteCp1252Lines(dir.filePath("no/existe/x.txt"), {"a"}));
    EXPECT_FALSE(AppendCp1252Line(dir.filePath("no/existe/x.txt"), "a"));
}

// A rewrite replaces the file whole: the old file's rights stay, nothing is
// left beside it, and a rewrite that cannot finish leaves the old contents.
TEST(Cp1252Files, RewritesReplaceTheFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("CONSULTASLEN.kvx");
    writeBytes(path, "viejo\r\n");
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(WriteCp1252Lines(path, {"nuevo"}));
    EXPECT_EQ(readBytes(path), QByteArray("nuevo\r\n"));
    const auto todos = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                       QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                       QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(path) & todos, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"CONSULTASLEN.kvx"});

    // The hook sees the target while the new contents wait beside it.
    QByteArray visto;
    SetBeforeReplaceHook([&](const QString& p) { visto = readBytes(p); });
    ASSERT_TRUE(WriteFileSafely(path, "otro\r\n"));
    SetBeforeReplaceHook(nullptr);
    EXPECT_EQ(visto, QByteArray("nuevo\r\n"));
    EXPECT_EQ(readBytes(path), QByteArray("otro\r\n"));
}

#ifdef Q_OS_UNIX
namespace {

// Runs `hijo` in a child process (its limits and identity stay there) and
// gives its exit code, -1 when it did not exit by itself.
int EnProcesoHijo(const std::function<int()>& hijo) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(hijo());
    int estado = 0;
    if (pid < 0 || ::waitpid(pid, &estado, 0) != pid || !WIFEXITED(estado)) return -1;
    return WEXITSTATUS(estado);
}

}  // namespace

// A rewrite whose new contents cannot take the file's place, in a folder
// made read-only before the rename or on a disk that fills up while the new
// contents are written, says so and leaves the old file as it was.
TEST(Cp1252Files, ARewriteThatCannotFinishFailsAndKeepsTheOldFile) {
    const bool root = ::geteuid() == 0;
    constexpr uid_t kOtro = 65534;  // root ignores a folder's rights: the child runs as another user
    struct Case {
        const char* what;
        QByteArray nuevo;
        std::function<void(const QString& carpeta)> enElHijo;
        bool quedaSoloElViejo;  // nothing else is left in the folder
    };
    const Case cases[] = {
        {"read-only folder", "nuevo\r\n",
         [root](const QString& carpeta) {
             if (root && (::setgroups(0, nullptr) != 0 || ::setresgid(kOtro, kOtro, kOtro) != 0 ||
                          ::setresuid(kOtro, kOtro, kOtro) != 0))
                 ::_exit(3);
             SetBeforeReplaceHook([carpeta](const QString&) {
                 if (::chmod(QFile::encodeName(carpeta).constData(), 0555) != 0) ::_exit(4);
             });
         },
         false},
        {"full disk", QByteArray(256 * 1024, 'x'),
         [](const QString&) {
             ::signal(SIGXFSZ, SIG_IGN);
             const rlimit limite{4096, 4096};
             if (::setrlimit(RLIMIT_FSIZE, &limite) != 0) ::_exit(3);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString carpeta = dir.filePath("datos");
        ASSERT_TRUE(QDir().mkpath(carpeta));
        const QString path = carpeta + "/Comanderas.cfg";
        writeBytes(path, "viejo\r\n");
        if (root) {
            ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
            ASSERT_EQ(::chown(QFile::encodeName(carpeta).constData(), kOtro, kOtro), 0);
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kOtro, kOtro), 0);
        }
        // 1: the write said it succeeded; 0: it said it failed.
        const int resultado = EnProcesoHijo([&] {
            c.enElHijo(carpeta);
            return WriteFileSafely(path, c.nuevo) ? 1 : 0;
        });
        ::chmod(QFile::encodeName(carpeta).constData(), 0755);
        EXPECT_EQ(resultado, 0);
        EXPECT_EQ(readBytes(path), QByteArray("viejo\r\n"));
        if (c.quedaSoloElViejo) {
            EXPECT_EQ(QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{"Comanderas.cfg"});
        }
    }
}
#endif

#ifdef Q_OS_UNIX
// A log appended in a shared folder does not follow a link planted at its
// name: the append fails and the link's target keeps its bytes.
TEST(Cp1252Files, AppendDoesNotFollowALink) {
    QTemporaryDir dir;
    const QString victima = dir.filePath("victima.txt");
    writeBytes(victima, "intacto");
    const QString log = dir.filePath("KVERR.LOG");
    ASSERT_TRUE(QFile::link(victima, log));
    EXPECT_FALSE(AppendCp1252Line(log, "linea"));
    QFile f(log);
    EXPECT_FALSE(OpenForAppend(f));
    EXPECT_EQ(readBytes(victima), QByteArray("intacto"));
    // A plain file is created, then added to.
    const QString propio = dir.filePath("propio.log");
    ASSERT_TRUE(AppendCp1252Line(propio, "uno"));
    ASSERT_TRUE(AppendCp1252Line(propio, "dos"));
    EXPECT_EQ(readBytes(propio), QByteArray("uno\r\ndos\r\n"));
}
#endif

TEST(Cp1252Files, ResolveNoCase) {
    QTemporaryDir dir;
    writeBytes(dir.filePath("tv310hk.ini"), "x");
    writeBytes(dir.filePath("FC.RPT"), "x");
    writeBytes(dir.filePath("Key.rpt"), "x");
    writeBytes(dir.filePath("key.rpt"), "x");
    QDir(dir.path()).mkdir("Reportes");
    writeBytes(dir.filePath("Reportes/CpteCompras.RPT"), "x");
    const QString d = dir.path();
    EXPECT_EQ(ResolveNoCase(d, "TV310HK.INI"), d + "/tv310hk.ini");
    EXPECT_EQ(ResolveNoCase(d + "/", "TV310HK.INI"), d + "/tv310hk.ini");
    EXPECT_EQ(ResolveNoCase(d, "fc.rpt"), d + "/FC.RPT");
    EXPECT_EQ(ResolveNoCase(d, "key.rpt"), d + "/key.rpt");  // the exact name wins
    EXPECT_EQ(ResolveNoCase(d, "Key.rpt"), d + "/Key.rpt");
    EXPECT_EQ(ResolveNoCase(d, "KEY.RPT"), d + "/Key.rpt");  // else the first by name
    EXPECT_EQ(ResolveNoCase(d, "reportes/cptecompras.rpt"), d + "/Reportes/CpteCompras.RPT");
    EXPECT_EQ(ResolveNoCase(d, "Nada.txt"), d + "/Nada.txt");
    EXPECT_EQ(ResolveNoCase("", d + "/REPORTES/cptecompras.rpt"), d + "/Reportes/CpteCompras.RPT");
    EXPECT_EQ(ResolveNoCase(d + "/no_existe", "x.txt"), d + "/no_existe/x.txt");
}
