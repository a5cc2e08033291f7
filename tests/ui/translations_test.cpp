// The language of the interface: a translation for the first of the user's
// languages that has one, French (the sources' texts) otherwise. The tests'
// own translation (translations/ondulix_en.ts) renames two entries of the
// Image menu and, from the table of kinds, the Lyapounov command.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include "forms_fixture.h"
#include "ui/translations.h"

namespace {

struct LanguageCase {
    const char* User;
    QLocale::Language Spoken;
    const char* Menu;      // the Image menu's title
    const char* Load;      // its first command
    const char* Lyapounov; // the Fractale menu's command
};

constexpr LanguageCase LanguageCases[] = {
    {"en_US", QLocale::English, "&Picture", "&Load", "&Lyapunov"},
    {"en_GB", QLocale::English, "&Picture", "&Load", "&Lyapunov"},
    {"fr_FR", QLocale::French, "&Image", "&Charger", "&Lyapounov"},
    {"de_DE", QLocale::French, "&Image", "&Charger", "&Lyapounov"},
    {"C", QLocale::French, "&Image", "&Charger", "&Lyapounov"},
};

} // namespace

TEST(Translations, TheInterfaceSpeaksTheUsersTranslatedLanguageOrFrench)
{
    for (const LanguageCase& c : LanguageCases) {
        SCOPED_TRACE(c.User);
        QObject owner; // the translations stay installed while it lives
        const QLocale spoken =
            InstallTranslations(owner, QLocale(QString::fromLatin1(c.User)), QStringLiteral(":/test-i18n"));
        EXPECT_EQ(spoken.language(), c.Spoken);
        TForms forms;
        const auto* menu = forms.BackGround->menuBar()->findChild<QMenu*>(QStringLiteral("ImageItem"));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->title(), QString::fromUtf8(c.Menu));
        const auto* load = menu->findChild<QAction*>(QStringLiteral("Load"));
        ASSERT_NE(load, nullptr);
        EXPECT_EQ(load->text(), QString::fromUtf8(c.Load));
        // The rest, untranslated, keeps its French.
        const auto* save = menu->findChild<QAction*>(QStringLiteral("Save"));
        ASSERT_NE(save, nullptr);
        EXPECT_EQ(save->text(), QStringLiteral("&Sauvegarder"));
        const auto* lyapounov = forms.BackGround->findChild<QAction*>(QStringLiteral("DoLyapounov"));
        ASSERT_NE(lyapounov, nullptr);
        EXPECT_EQ(lyapounov->text(), QString::fromUtf8(c.Lyapounov));
        const auto* julia = forms.BackGround->findChild<QAction*>(QStringLiteral("DoJulia"));
        ASSERT_NE(julia, nullptr);
        EXPECT_EQ(julia->text(), QStringLiteral("&Julia"));
    }
}
