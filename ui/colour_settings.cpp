#include "ui/colour_settings.h"

#include <QSettings>

namespace {

const QString ColouringKey = QStringLiteral("couleurs/coloriage");

QSettings UserSettings() { return QSettings(QStringLiteral("ondulix"), QStringLiteral("ondulix")); }

} // namespace

Colouring RememberedColouring()
{
    const QByteArray text = UserSettings().value(ColouringKey).toString().toUtf8();
    try {
        return ParseColouringText(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    } catch (const AppError&) {
        return {};
    }
}

void RememberColouring(const Colouring& colouring)
{
    UserSettings().setValue(ColouringKey, QString::fromStdString(ColouringText(colouring)));
}
