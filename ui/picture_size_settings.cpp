#include "ui/picture_size_settings.h"

#include <QSettings>

namespace {

const QString FillsWindowKey = QStringLiteral("fenetre/image-a-la-taille-de-la-fenetre");

QSettings UserSettings() { return QSettings(QStringLiteral("ondulix"), QStringLiteral("ondulix")); }

} // namespace

bool RememberedFillsWindow()
{
    const QVariant value = UserSettings().value(FillsWindowKey);
    return value.typeId() == QMetaType::Bool ? value.toBool() : value.toString() == QStringLiteral("true");
}

void RememberFillsWindow(bool fills) { UserSettings().setValue(FillsWindowKey, fills); }
