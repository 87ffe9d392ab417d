// The plain functions under the FTP connection: listing lines, name
// patterns, remote paths and URLs.
#include "platform/inet/ftp_listing.h"

#include <gtest/gtest.h>

using namespace inet;

namespace {

// Expected times are built in UTC so the results do not shift with the time zone of the machine;
// hour and minute default to midnight, which suits listing lines that give a year but no time.
QDateTime Utc(int y, int mo, int d, int h = 0, int mi = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

// One listing line and what it must yield. For a line that must be refused the remaining fields
// are placeholders, since the loop moves on before comparing them.
struct ListCase {
    const char* line;
    bool parsed;
    // In the rows below 0x80 stands for a file, 0x10 for a directory, and 0x01 is added for a file
    // without write permission, so -r--r--r-- gives 0x81.
    quint32 attributes;
    // Directories are expected with size 0 even when the line says 4096. The type is 64 bits wide
    // because one row holds 12345678901, which would overflow 32 bits.
    qint64 size;
    const char* name;
    QDateTime when;
};

TEST(ListLine, ReadsUnixAndDosLines) {
    // A fixed clock makes the guessed year repeatable. Dec 12 19:00 equals this moment and stays
    // in 2026, while Dec 24 10:00 lies twelve days ahead and so becomes 2025.
    const QDateTime now = Utc(2026, 12, 12, 19, 0);
    const ListCase cases[] = {
        {"-rw-r--r--   1 root     root          510 Dec 12 19:00 a.txt", true, 0x80, 510, "a.txt",
         Utc(2026, 12, 12, 19, 0)},
        {"-r--r--r--   1 root     root          100 Dec 11 08:05 solo lectura.txt", true, 0x81, 100,
         "solo lectura.txt", Utc(2026, 12, 11, 8, 5)},
        {"drwxr-xr-x   2 root     root         4096 Jan  3  2025 sub", true, 0x10, 0, "sub",
         Utc(2025, 1, 3)},
        // A time without a year after tomorrow is last year's.
        {"-rw-r--r--   1 u g 7 Dec 24 10:00 navidad", true, 0x80, 7, "navidad", Utc(2025, 12, 24, 10, 0)},
        // No group column; a symbolic link keeps the name before the arrow.
        {"lrwxrwxrwx 1 u 3 Mar  5 2024 enlace -> destino", true, 0x80, 3, "enlace", Utc(2024, 3, 5)},
        {"-rw-r--r-- 1 u g 12345678901 Feb 28 2024  dos blancos", true, 0x80, 12345678901LL,
         " dos blancos", Utc(2024, 2, 28)},
        // The date is found by its whole shape: an owner or group named like
        // a month is no date, and without a group a one-word name is read.
        {"-rw-r--r-- 1 jan jan 510 Dec 12 19:00 a.txt", true, 0x80, 510, "a.txt", Utc(2026, 12, 12, 19, 0)},
        {"-rw-r--r-- 1 may may 12 Dec 12 2019 jan 5 2020", true, 0x80, 12, "jan 5 2020", Utc(2019, 12, 12)},
        {"-rw-r--r-- 1 1000 510 Dec 12 19:00 nogroup.txt", true, 0x80, 510, "nogroup.txt", Utc(2026, 12, 12, 19, 0)},
        {"-rw-r--r-- 1 dec 5 Dec 12 19:00 x", true, 0x80, 5, "x", Utc(2026, 12, 12, 19, 0)},
        {"-rw-r--r-- 1 u g 5 Dec 12 19:00", false, 0, 0, "", {}},
        {"-rw-r--r-- 1 u g 5 Dec 123 19:00 a", false, 0, 0, "", {}},
        {"12-12-26  07:00PM       <DIR>          Carpeta Nueva", true, 0x10, 0, "Carpeta Nueva",
         Utc(2026, 12, 12, 19, 0)},
        {"01-05-2024  12:15AM                  510 a.txt", true, 0x80, 510, "a.txt",
         Utc(2024, 1, 5, 0, 15)},
        {"12-12-26  12:30PM                    0 vacio.dat\r", true, 0x80, 0, "vacio.dat",
         Utc(2026, 12, 12, 12, 30)},
        {"total 12", false, 0, 0, "", {}},
        {"drwxr-xr-x   2 root root 4096 Dec 12 19:00 .", false, 0, 0, "", {}},
        {"drwxr-xr-x   2 root root 4096 Dec 12 19:00 ..", false, 0, 0, "", {}},
        {"-rw-r--r-- 1 u g xx Dec 12 19:00 a", false, 0, 0, "", {}},
        {"13-45-26  07:00PM  <DIR>  x", false, 0, 0, "", {}},
        {"", false, 0, 0, "", {}},
        {"garbage", false, 0, 0, "", {}},
        {"-rw-r--r-- 1 u g -5 Dec 12 19:00 a", false, 0, 0, "", {}},
        {"01-05-2024  12:15AM     -510 a.txt", false, 0, 0, "", {}},
        {"01-05-99999  12:15AM     510 lejos.txt", true, 0x80, 510, "lejos.txt", Utc(1601, 1, 1)},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.line);
        const auto d = ParseListLine(QString::fromUtf8(c.line), now);
        // A refused line must give an empty optional, not a half-filled entry. The assertion ends
        // the test at the first row that disagrees.
        ASSERT_EQ(d.has_value(), c.parsed);
        if (!d) continue;
        EXPECT_EQ(d->attributes, c.attributes);
        EXPECT_EQ(d->size, c.size);
        EXPECT_EQ(d->name, QString::fromUtf8(c.name));
        // The entry stores a file time number, so it is converted back before comparing. The row
        // with year 99999 is still accepted, but its date comes back as 1601-01-01, the moment
        // whose file time is 0.
        EXPECT_EQ(FromFileTime(d->lastWriteTime), c.when);
    }
}

TEST(MlsdLine, ReadsFactsAndDropsTheCurrentAndParentEntries) {
    // The name starts after the first blank, so the later blank and the semicolon in "a b;c.txt"
    // belong to it. The closing CR must be dropped.
    auto d = ParseMlsdLine("type=file;size=510;modify=20261212190001.250;perm=radfwMT; a b;c.txt\r");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->name, "a b;c.txt");
    EXPECT_EQ(d->attributes, 0x80u);
    EXPECT_EQ(d->size, 510);
    // The fraction in the modify fact counts: 190001.250 is 1250 milliseconds after 19:00.
    EXPECT_EQ(FromFileTime(d->lastWriteTime), Utc(2026, 12, 12, 19, 0).addMSecs(1250));
    // The line has no creation fact, so the modification time fills both fields.
    EXPECT_EQ(d->creationTime, d->lastWriteTime);

    // Here perm has neither a nor w, unlike the first line, and the read-only bit 0x01 joins 0x80.
    d = ParseMlsdLine("type=file;size=9;modify=20260101000000;perm=rdfMT; ro.txt");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->attributes, 0x81u);

    d = ParseMlsdLine("type=dir;size=4096;modify=20260101000000;perm=elcdfmpMT; sub");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->attributes, 0x10u);
    EXPECT_EQ(d->size, 0);
    // Fact names and the type value are read without regard to case. The short perm list makes
    // this directory read-only: 0x10 plus 0x01 is 0x11.
    d = ParseMlsdLine("Type=DIR;Modify=20260101000000;Perm=el; locked");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->attributes, 0x11u);

    EXPECT_FALSE(ParseMlsdLine("type=cdir;perm=el; /pub"));
    EXPECT_FALSE(ParseMlsdLine("type=pdir;perm=el; .."));
    // This entry is typed as a plain dir, so it has to be dropped by its name.
    EXPECT_FALSE(ParseMlsdLine("type=dir;perm=el; ."));
    EXPECT_FALSE(ParseMlsdLine("size=3; notype"));
    EXPECT_FALSE(ParseMlsdLine("nofacts"));
    EXPECT_FALSE(ParseMlsdLine(""));
}

TEST(Pattern, MatchesLikeTheFindCallsWithoutRegardToCase) {
    struct Case { const char* name; const char* pattern; bool match; };
    // As in the Windows find calls, *.* also matches a name without a dot, and an empty pattern
    // matches too. A question mark stands for exactly one character, so a?.txt takes ab.txt but
    // not a.txt. An asterisk inside a name is an ordinary character.
    const Case cases[] = {
        {"a.txt", "*.*", true},        {"sin_punto", "*.*", true},  {"x", "", true},
        {"A.TXT", "*.txt", true},      {"a.txt.bak", "*.txt", false}, {"ab.txt", "a?.txt", true},
        {"a.txt", "a?.txt", false},    {"año.txt", "AÑO*", true},   {"abc", "a*b*c*", true},
        {"acbd", "a*b", false},         {"a.txt", "a.txt", true},    {"b.txt", "a.txt", false},
        {"a*bc", "a*c", true},          {"****", "**", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesPattern(QString::fromUtf8(c.name), QString::fromUtf8(c.pattern)), c.match)
            << c.name << " ~ " << c.pattern;
}

TEST(RemotePath, ResolvesAgainstTheCurrentFolderAndBuildsTheUrl) {
    struct Case { const char* cwd; const char* path; const char* result; };
    // Climbing above the root stops at the root, so /a with ../../.. gives /. Doubled and trailing
    // slashes vanish, and an empty path means the current folder.
    const Case cases[] = {
        {"/", "a", "/a"},          {"/a", "b/c", "/a/b/c"}, {"/a/b", "..", "/a"},
        {"/a", "../../..", "/"},   {"/a", "/x//y/", "/x/y"}, {"/a", "./b/.", "/a/b"},
        {"/", "", "/"},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolvePath(c.cwd, c.path), c.result) << c.path;

    // The first slash of the path is written as %2F because a plain one just separates host and
    // path in an FTP URL; encoded, it makes the path start at the server's root.
    EXPECT_EQ(FtpUrl("127.0.0.1", 2121, "/a/b", false), "ftp://127.0.0.1:2121/%2Fa/b");
    EXPECT_EQ(FtpUrl("127.0.0.1", 21, "/a/b", true), "ftp://127.0.0.1:21/%2Fa/b/");
    // A folder gets a closing slash, but for the root the %2F already stands for the whole path.
    EXPECT_EQ(FtpUrl("h", 21, "/", true), "ftp://h:21/%2F");
    // Names are percent-encoded as UTF-8. A raw # or ? would otherwise begin a fragment or a query
    // and cut the name short.
    EXPECT_EQ(FtpUrl("h", 21, "/año 1/#x?.txt", false), "ftp://h:21/%2Fa%C3%B1o%201/%23x%3F.txt");
}

TEST(FileTime, GoesBothWays) {
    const QDateTime t = Utc(2026, 12, 12, 19, 0).addMSecs(7);
    EXPECT_EQ(FromFileTime(ToFileTime(t)), t);
    EXPECT_EQ(ToFileTime(Utc(1601, 1, 1)), 0);
    // An invalid date also maps to 0, so a file time of 0 cannot be told apart from 1601-01-01.
    EXPECT_EQ(ToFileTime(QDateTime()), 0);
}

}  // namespace
