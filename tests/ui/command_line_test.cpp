// The program's command line: the picture to open, the texts it prints and
// the status it leaves with.
#include <gtest/gtest.h>

#include "ui/command_line.h"

namespace {

const QString Refusal = QStringLiteral("Utilisation : ondulix [IMAGE]\nLes options : ondulix --help\n");

TEST(CommandLine, NamesThePictureOrPrintsAndLeaves)
{
    const struct {
        QStringList arguments;
        QString picture;
        std::optional<int> status;
        QString text; // the whole text, or its first line for the help
    } cases[] = {
        {{}, {}, std::nullopt, {}},
        {{"vue.png"}, "vue.png", std::nullopt, {}},
        {{"/tmp/une vue.JPG"}, "/tmp/une vue.JPG", std::nullopt, {}},
        {{"--", "-vue.png"}, "-vue.png", std::nullopt, {}},
        {{"-"}, "-", std::nullopt, {}},
        {{"--help"}, {}, 0, "Utilisation : ondulix [IMAGE]"},
        {{"vue.png", "-h"}, {}, 0, "Utilisation : ondulix [IMAGE]"},
        {{"--version"}, {}, 0, "ondulix 1.0.0.0\n"},
        {{"--plein-ecran"}, {}, 2, "ondulix: option inconnue '--plein-ecran'\n" + Refusal},
        {{"-x", "vue.png"}, {}, 2, "ondulix: option inconnue '-x'\n" + Refusal},
        {{"a.png", "b.png"}, {}, 2, "ondulix: argument inattendu 'b.png' : une seule image s'ouvre à la fois\n" + Refusal},
        {{""}, {}, 2, "ondulix: le nom de l'image est vide\n" + Refusal},
    };
    for (const auto& c : cases) {
        const StartRequest request = ReadCommandLine(QStringList{"ondulix"} + c.arguments);
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(request.Picture, c.picture);
        EXPECT_EQ(request.ExitStatus, c.status);
        EXPECT_EQ(c.status == 0 && c.text.startsWith("Utilisation") ? request.Text.section('\n', 0, 0) : request.Text,
                  c.text);
    }
}

} // namespace
