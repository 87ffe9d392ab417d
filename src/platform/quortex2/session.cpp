// The session object (who and where the program runs), the settings-file
// reader and the control helper.
#include "quortex2.h"

#include "platform/runtime/folders.h"
#include "platform/runtime/ini_reader.h"

#include <QDesktopServices>
#include <optional>
#include <QFileInfo>
#include <QSysInfo>
#include <QUrl>
#include <QWidget>

#include <pwd.h>
#include <unistd.h>

namespace quortex2 {

namespace {
std::optional<QString> g_workstation, g_identity;
}  // namespace

void SetSessionIdentity(std::optional<QString> workstation, std::optional<QString> identity) {
    g_workstation = std::move(workstation);
    g_identity = std::move(identity);
}

QString WorkstationName() { return g_workstation ? *g_workstation : QSysInfo::machineHostName(); }

QString SecondIdentity() {
    if (g_identity) return *g_identity;
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name) {
        return QString::fromLocal8Bit(pw->pw_name);
    }
    return qEnvironmentVariable("USER");
}

bool OpenWithProgram(const QString& path) {
    const QString target = path.trimmed();
    if (target.isEmpty()) return false;
    // "http:", "mailto:" ... are URLs; anything else (a one-letter scheme
    // would be a drive) is a file.
    const QUrl url(target);
    if (url.isValid() && url.scheme().size() > 1) return QDesktopServices::openUrl(url);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()));
}

QString ReadIni(const QString& file, const QString& section, const QString& key,
                const QString& defaultValue) {
    return runtime::ReadIni(file, section, key, defaultValue);
}

int ControlIndex(const QString& fieldName, const QList<QWidget*>& controls) {
    for (int i = 0; i < controls.size(); ++i) {
        if (controls[i] && controls[i]->objectName().compare(fieldName, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

void KeyDown(QWidget* field, int& keyCode) {
    if (keyCode != 13) return;
    keyCode = 0;
    if (!field) return;
    // The next widget of the form's tab order that can take the focus.
    QWidget* window = field->window();
    for (QWidget* w = field->nextInFocusChain(); w && w != field; w = w->nextInFocusChain()) {
        if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
            && w->isVisibleTo(window)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void KeyPress(QWidget* /*field*/, int& /*keyAscii*/) {}

}  // namespace quortex2
