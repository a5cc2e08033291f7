#include "ui/user_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace {

const QString WindowKey = QStringLiteral("fenetre/geometrie");
const QString FolderKey = QStringLiteral("images/dossier");

} // namespace

QSettings UserSettings() { return QSettings(QStringLiteral("ondulix"), QStringLiteral("ondulix")); }

void RememberWindow(const QWidget& window) { UserSettings().setValue(WindowKey, window.saveGeometry()); }

bool RestoreWindow(QWidget& window)
{
    const QByteArray geometry = UserSettings().value(WindowKey).toByteArray();
    return !geometry.isEmpty() && window.restoreGeometry(geometry);
}

void RememberPictureFolder(const QString& file)
{
    UserSettings().setValue(FolderKey, QFileInfo(file).absolutePath());
}

QString RememberedPictureFolder()
{
    const QString folder = UserSettings().value(FolderKey).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}
