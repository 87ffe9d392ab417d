#include "platform/runtime/folders.h"
#include "support/temp_program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <optional>

using namespace runtime;

namespace {

// Sets or clears environment variables for one test and restores them.
class EnvGuard {
public:
    void set(const char* name, const std::optional<QByteArray>& value) {
        saved_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        if (value) qputenv(name, *value); else qunsetenv(name);
    }
    ~EnvGuard() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->had) qputenv(it->name, it->value); else qunsetenv(it->name);
        }
    }

private:
    struct Saved { const char* name; bool had; QByteArray value; };
    std::vector<Saved> saved_;
};

}  // namespace

TEST(Folders, TempFolderRule) {
    const QString system = QDir::tempPath();
    struct Case {
        std::optional<QByteArray> temp, tmp;
        QString expected;
    } cases[] = {
        {QByteArray("/datos/temp"), QByteArray("/datos/tmp"), "/datos/temp/"},
        {QByteArray("/datos/temp/"), std::nullopt, "/datos/temp/"},
        {QByteArray("/datos/temp//"), std::nullopt, "/datos/temp/"},
        {std::nullopt, QByteArray("/datos/tmp"), "/datos/tmp/"},
        {QByteArray(""), QByteArray("/datos/tmp"), "/datos/tmp/"},
        {std::nullopt, std::nullopt, system + "/"},
    };
    for (const auto& c : cases) {
        EnvGuard env;
        env.set("TEMP", c.temp);
        env.set("TMP", c.tmp);
        EXPECT_EQ(TempFolder(), c.expected);
        EXPECT_TRUE(TempFolder().endsWith("/"));
        EXPECT_FALSE(TempFolder().endsWith("//"));
    }
}

TEST(Folders, ProgramFolderFromHomeElseExecutable) {
    {
        EnvGuard env;
        env.set("TRESQUEL_HOME", QByteArray("/opt/tresquel/"));
        EXPECT_EQ(ProgramFolder(), "/opt/tresquel");
    }
    {
        testing_support::TempProgramFolder folder;
        EXPECT_EQ(ProgramFolder(), folder.path());
        EXPECT_EQ(TempFolder(), folder.tempPath() + "/");
    }
    EnvGuard env;
    env.set("TRESQUEL_HOME", std::nullopt);
    EXPECT_EQ(ProgramFolder(), QCoreApplication::applicationDirPath());
    EXPECT_FALSE(ProgramFolder().endsWith("/"));
}

// An installed program runs from <prefix>/bin and keeps its forms and
// skins in <prefix>/share/tresquel; anywhere else the executable's folder
// is the program folder.
TEST(Folders, InstalledProgramFolderIsShareTresquelBesideBin) {
    testing_support::TempProgramFolder t;
    const QString root = t.path();
    for (const char* d : {"usr/bin", "usr/share/tresquel", "solo/bin", "build/bin", "opt/tresquel"})
        ASSERT_TRUE(QDir().mkpath(root + "/" + d));
    struct Case {
        QString executableFolder, expected;
    } cases[] = {
        {root + "/usr/bin", root + "/usr/share/tresquel"},
        {root + "/usr/bin/", root + "/usr/share/tresquel"},
        {root + "/solo/bin", root + "/solo/bin"},      // no share/tresquel beside it
        {root + "/build/bin", root + "/build/bin"},
        {root + "/opt/tresquel", root + "/opt/tresquel"},  // not a bin folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.executableFolder.toStdString());
        EXPECT_EQ(ProgramFolderOf(c.executableFolder), c.expected);
    }
}

TEST(Folders, SlashesAndLocalPaths) {
    EXPECT_EQ(AddSlash("/a/b"), "/a/b/");
    EXPECT_EQ(AddSlash("/a/b/"), "/a/b/");
    EXPECT_EQ(AddSlash("/a/b\\"), "/a/b/");
    EXPECT_EQ(AddSlash("/"), "/");
    EXPECT_EQ(AddSlash(""), "");
    EXPECT_EQ(LocalPath("C:\\Tresquel\\Reportes\\FC.RPT"), "C:/Tresquel/Reportes/FC.RPT");
    EXPECT_EQ(LocalPath("\\\\server\\share"), "//server/share");
    EXPECT_EQ(LocalPath("reportes/key.rpt"), "reportes/key.rpt");
}
