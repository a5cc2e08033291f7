#include "ui/colour_settings.h"

#include "ui/user_settings.h"

namespace {

const QString ColouringKey = QStringLiteral("couleurs/coloriage");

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
