#include "ui/command_line.h"

#include <QCoreApplication>

#include "ondulix_version.h"

namespace {

QString Usage() { return QCoreApplication::translate("CommandLine", "Utilisation : ondulix [IMAGE]\n"); }

QString Help()
{
    return Usage() +
           QCoreApplication::translate("CommandLine",
                                       "\n"
                                       "Ouvre la fenêtre d'Ondulix ; avec IMAGE, une image PNG ou JPEG, l'ouvre\n"
                                       "comme « Image > Charger » : l'image, et la vue qu'elle porte.\n"
                                       "\n"
                                       "  -h, --help     affiche cette aide et quitte\n"
                                       "  --version      affiche la version et quitte\n"
                                       "  --             ce qui suit est le nom de l'image, même s'il\n"
                                       "                 commence par -\n");
}

StartRequest Refused(const QString& why)
{
    return {{}, 2,
            QStringLiteral("ondulix: %1\n").arg(why) + Usage() +
                QCoreApplication::translate("CommandLine", "Les options : ondulix --help\n")};
}

} // namespace

StartRequest ReadCommandLine(const QStringList& arguments)
{
    StartRequest request;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const bool option = !optionsEnded && argument.size() > 1 && argument.startsWith(QLatin1Char('-'));
        if (option && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (option && (argument == QLatin1String("-h") || argument == QLatin1String("--help"))) {
            return {{}, 0, Help()};
        } else if (option && argument == QLatin1String("--version")) {
            return {{}, 0, QStringLiteral("ondulix %1\n").arg(QString::fromLatin1(OndulixVersion))};
        } else if (option) {
            return Refused(QCoreApplication::translate("CommandLine", "option inconnue '%1'").arg(argument));
        } else if (argument.isEmpty()) {
            return Refused(QCoreApplication::translate("CommandLine", "le nom de l'image est vide"));
        } else if (!request.Picture.isEmpty()) {
            return Refused(
                QCoreApplication::translate("CommandLine", "argument inattendu '%1' : une seule image s'ouvre à la fois")
                    .arg(argument));
        } else {
            request.Picture = argument;
        }
    }
    return request;
}
