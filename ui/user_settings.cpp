#include "ui/user_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace {

const QString WindowKey = QStringLiteral("fenetre/geometrie");
const QString FolderKey = QStringLiteral("images/dossier");
const QString FillsWindowKey = QStringLiteral("fenetre/image-a-la-taille-de-la-fenetre");

} // namespace

QSettings UserSettings() { return QSettings(QStringLiteral("ondulix"), QStringLiteral("ondulix")); }

void RememberWindow(const QWidget& window) { UserSettings().setValue(WindowKey, window.saveGeometry()); }

bool RestoreWindow(QWidget& window)
{
    const QByteArray geometry = UserSettings().value(WindowKey).toByteArray();
    if (geometry.isEmpty() || !window.restoreGeometry(geometry))
        return false;
    // A run that ended in full screen starts again in a window, maximised
    // if it was before: full screen is asked for each time (F11).
    window.setWindowState(window.windowState() & ~Qt::WindowFullScreen);
    return true;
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

bool RememberedFillsWindow()
{
    const QVariant value = UserSettings().value(FillsWindowKey);
    return value.typeId() == QMetaType::Bool ? value.toBool() : value.toString() == QStringLiteral("true");
}

void RememberFillsWindow(bool fills) { UserSettings().setValue(FillsWindowKey, fills); }
