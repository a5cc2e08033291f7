// Start-up: the forms, the off-screen image and the engine as the program
// leaves them before the first command, the main window and its menu, and the
// small rules of the application: its title, the error box's text, colours.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <algorithm>

#include "forms_fixture.h"
#include "ui/colors.h"
#include "ui/error_box.h"
#include "ui/user_settings.h"

// Building TForms is enough here: nothing is shown, so what is checked is the state that
// construction alone leaves behind.
TEST(StartUp, CreatesTheFiveFormsInOrderAndBindsTheEngineToAWhiteImage)
{
    TForms forms;
    std::vector<QString> names;
    for (const auto& form : forms.InCreationOrder())
        names.push_back(form->objectName());
    // Comparing whole vectors makes a changed order fail as well as a missing or an added form.
    EXPECT_EQ(names, (std::vector<QString>{"BackGround", "AboutBox", "HelpBox", "SelectBox", "TestFormula"}));
    for (const auto& form : forms.InCreationOrder())
        EXPECT_FALSE(form->isVisible()) << form->objectName().toStdString();

    const TBackGround& main = *forms.BackGround;
    // An ASSERT, since the lines below dereference both pointers.
    ASSERT_TRUE(main.Fractal && main.Bitmap);
    EXPECT_EQ(main.Bitmap->Width(), 809);
    EXPECT_EQ(main.Bitmap->Height(), 638);
    // Stops at the first pixel that is not white; an EXPECT could report up to 809 x 638 = 516,142
    // failures.
    for (TPixel p : main.Bitmap->Pixels())
        ASSERT_EQ(p, 0x00FFFFFFu);
    const TFractal& engine = *main.Fractal;
    // Compares addresses: the engine must draw on the bitmap's own canvas, not on a copy of it.
    EXPECT_EQ(engine.Canvas, &main.Bitmap->Canvas);
    EXPECT_EQ(engine.Width, 809);
    EXPECT_EQ(engine.Height, 638);
    EXPECT_EQ(engine.BaseColor, 255);
    EXPECT_EQ(engine.FormulaIndex, 0);

    EXPECT_EQ(forms.SelectBox->CurrentColor, 255);
    // The choice counts from 1 but the buttons from 0, so choice 1 goes with RadioButton[0].
    EXPECT_EQ(forms.TestFormula->FormulaChoice, 1);
    EXPECT_TRUE(forms.TestFormula->RadioButton[0]->isChecked());
    EXPECT_EQ(main.SelectBox, forms.SelectBox);
    EXPECT_EQ(QApplication::applicationVersion(), "1.0.0.0");
}

TEST(StartUp, MainWindowCaptionFrameAndBlackCanvas)
{
    // Declared before the forms, so that it is in place when ShowAtStart runs and is destroyed
    // only after them.
    const EmptySettings firstRun;
    TForms forms;
    TBackGround& main = *forms.BackGround;
    EXPECT_EQ(main.windowTitle(), "Ondulix - © 2026 Ondulix");
    // The missing hint takes away the title bar's button only; the program can still maximise the
    // window, as ShowAtStart does below.
    EXPECT_FALSE(main.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(main.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(main.windowFlags() & Qt::WindowCloseButtonHint);
    for (const auto& form : forms.InCreationOrder())
        EXPECT_FALSE(form->windowIcon().isNull()) << form->objectName().toStdString();

    main.ShowAtStart();
    EXPECT_TRUE(main.windowState() & Qt::WindowMaximized);
    // Un-maximised, the whole 809 x 638 picture with the menu and the status
    // bar, as far as the screen allows.
    const QSize room = main.screen()->availableGeometry().size();
    // The screen caps each dimension separately: with 800 pixels available the width is min(809,
    // 800) = 800, whatever the height comes to.
    EXPECT_EQ(main.normalGeometry().width(), std::min(809, room.width()));
    EXPECT_EQ(main.normalGeometry().height(),
              std::min(638 + main.menuBar()->sizeHint().height() + main.statusBar()->sizeHint().height(),
                       room.height()));
    // Renders the widget itself, so no real display is needed. The canvas must be black although
    // the off-screen image starts out white.
    const QImage shown = main.Canvas->grab().toImage();
    ASSERT_FALSE(shown.isNull());
    // The mask drops the alpha byte: opaque black reads 0xFF000000 and becomes 0. The last point
    // is the bottom right corner, hence the - 1 on each side.
    for (const QPoint p : {QPoint(0, 0), QPoint(400, 300), QPoint(shown.width() - 1, shown.height() - 1)})
        EXPECT_EQ(shown.pixel(p) & 0xFFFFFFu, 0u) << p.x() << "," << p.y();
}

// The window opens as it last closed, maximised or not; settings that do not
// read back as a window's leave it as on a first run.
TEST(StartUp, TheWindowOpensAsItLastClosed)
{
    const EmptySettings firstRun;
    // A size unlike the 809-pixel-wide picture of a first run, so that finding it again shows that
    // it was restored.
    const QRect normal(40, 50, 520, 400);
    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised);
        {
            // These forms are destroyed at the end of the block, so the next ones can know the
            // geometry only through the settings.
            TForms closed;
            closed.BackGround->setGeometry(normal);
            closed.BackGround->show();
            // Maximised after the normal geometry is set and shown, so that the window has a
            // normal geometry to keep beside its maximised state.
            if (maximised)
                closed.BackGround->showMaximized();
            // close() returns false when the window refuses to close, and the rest of the round
            // would then have nothing to check.
            ASSERT_TRUE(closed.BackGround->close());
        }
        TForms forms;
        forms.BackGround->ShowAtStart();
        EXPECT_EQ(forms.BackGround->isMaximized(), maximised);
        EXPECT_EQ(forms.BackGround->normalGeometry(), normal);
    }
    // A setting that does not read back opens the window as a first run does.
    QSize firstRunSize;
    {
        // Empty settings again, because the rounds above have left a geometry behind. The size is
        // measured instead of written out since it depends on the screen and on the heights of the
        // bars.
        const EmptySettings none;
        TForms forms;
        forms.BackGround->ShowAtStart();
        firstRunSize = forms.BackGround->normalGeometry().size();
    }
    // A value of the right type whose bytes are no window geometry. The key has to stay the one
    // that ShowAtStart reads, or this case no longer tests anything.
    UserSettings().setValue(QStringLiteral("fenetre/geometrie"), QByteArray("pas une fenêtre"));
    TForms forms;
    forms.BackGround->ShowAtStart();
    EXPECT_TRUE(forms.BackGround->isMaximized());
    // The maximised state alone would prove little, as the last round above also closed maximised;
    // the size tells a first run from the 520 x 400 saved there.
    EXPECT_EQ(forms.BackGround->normalGeometry().size(), firstRunSize);
}

namespace {
// The caption as the menu shows it: the '&' before a mnemonic only
// underlines its letter.
QString Visible(QString text) { return text.remove(QLatin1Char('&')); }
} // namespace

// The menus of the original program have no shortcuts; the Vue menu, added
// after Fractale, has the keys that steer the view. Every menu and every item
// has a mnemonic of its own, so that the keyboard reaches them all.
TEST(StartUp, MenuBarCaptionsOrderSeparatorsAndShortcuts)
{
    // Shortcuts defaults to an empty list, so an entry that names none also checks that the item
    // has none. The lists are compared in order, the main key first.
    struct Item {
        QString Name, Caption; // a separator has the caption "-"
        QList<QKeySequence> Shortcuts = {};
    };
    // Mnemonic is the full key combination: a title "&Image" gives Alt+I.
    struct Menu {
        QString Name, Caption;
        std::vector<Item> Items;
        QKeySequence Mnemonic;
    };
    // Captions are written without their '&'. The plus and minus keys appear twice because Qt
    // marks those of the keypad with a modifier, which makes them different sequences.
    const std::vector<Menu> expected = {
        {"ImageItem",
         "Image",
         {{"Load", "Charger"},
          {"Save", "Sauvegarder"},
          {"Export", "Exporter…"},
          {"N1", "-"},
          {"Clear", "Effacer"},
          {"Refresh", "Rafraîchir Ecran"},
          {"N2", "-"},
          {"Quit", "Quitter"}},
         Qt::ALT | Qt::Key_I},
        {"FractalMenuItem",
         "Fractale",
         {{"DoJulia", "Julia"}, {"DoMandelbrot", "Mandelbrot"}, {"DoLyapounov", "Lyapounov"}},
         Qt::ALT | Qt::Key_F},
        {"ViewMenu",
         "Vue",
         {{"PreviousView", "Vue précédente", {QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::CTRL | Qt::Key_Z)}},
          {"NextView", "Vue suivante",
           {QKeySequence(Qt::ALT | Qt::Key_Right), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}},
          {"N3", "-"},
          {"ZoomIn", "Zoom avant", {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::KeypadModifier | Qt::Key_Plus)}},
          {"ZoomOut", "Zoom arrière", {QKeySequence(Qt::Key_Minus), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus)}},
          {"RedrawView", "Redessiner la vue", {QKeySequence(Qt::Key_F5)}},
          {"Iterations", "Itérations…"},
          {"ColourCycling", "Cycle des couleurs"},
          {"N5", "-"},
          {"FillWindow", "Image à la taille de la fenêtre"},
          {"FullScreen", "Plein écran", {QKeySequence(Qt::Key_F11)}},
          {"N4", "-"},
          {"StopDrawing", "Arrêter le dessin", {QKeySequence(Qt::Key_Escape)}}},
         Qt::ALT | Qt::Key_V},
        {"Parameters",
         "Paramètres",
         {{"Formula", "Formule Couleur"}, {"InitLyapounov", "Extra Lyapounov"}},
         Qt::ALT | Qt::Key_P},
        {"InformationMenuITem",
         "Aide",
         {{"HelpMenuItem", "Information Algorithmes"}, {"AboutMenuItem", "A propos de Ondulix"}},
         Qt::ALT | Qt::Key_A},
    };

    TForms forms;
    const QList<QAction*> menus = forms.BackGround->menuBar()->actions();
    // The loop indexes the real menus by the positions in the table, so a different count must end
    // the test here.
    ASSERT_EQ(menus.size(), static_cast<qsizetype>(expected.size()));
    for (std::size_t m = 0; m < expected.size(); ++m) {
        const QMenu* menu = menus[static_cast<qsizetype>(m)]->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), expected[m].Name);
        EXPECT_EQ(Visible(menu->title()), expected[m].Caption);
        // Read from the raw title, since Visible removes the '&' that marks the letter.
        EXPECT_EQ(QKeySequence::mnemonic(menu->title()), expected[m].Mnemonic) << expected[m].Name.toStdString();
        const QList<QAction*> items = menu->actions();
        // Starts afresh for each menu: a letter must be unique within its menu but may serve again
        // in another.
        QList<QKeySequence> mnemonics;
        ASSERT_EQ(items.size(), static_cast<qsizetype>(expected[m].Items.size())) << expected[m].Name.toStdString();
        for (std::size_t i = 0; i < expected[m].Items.size(); ++i) {
            const QAction* item = items[static_cast<qsizetype>(i)];
            const Item& want = expected[m].Items[i];
            EXPECT_EQ(item->objectName(), want.Name);
            EXPECT_EQ(item->isSeparator() ? QStringLiteral("-") : Visible(item->text()), want.Caption);
            EXPECT_EQ(item->shortcuts(), want.Shortcuts) << want.Name.toStdString();
            // A separator has no caption to carry a mnemonic, so it must leave before the checks
            // below.
            if (item->isSeparator())
                continue;
            const QKeySequence mnemonic = QKeySequence::mnemonic(item->text());
            EXPECT_FALSE(mnemonic.isEmpty()) << want.Name.toStdString();
            // Looked up before it is appended, or each item would clash with itself. Two captions
            // marked on C, for instance, would both give Alt+C.
            EXPECT_FALSE(mnemonics.contains(mnemonic)) << want.Name.toStdString() << " shares its letter";
            mnemonics.append(mnemonic);
        }
    }
}

// The folder and the last extension go, then the first letter is raised and the rest lowered. Only
// one extension is dropped: "mon.programme.bin" keeps its inner dot and becomes "Mon.programme".
// An underscore does not start a new word.
TEST(ApplicationTitle, ExecutableNameWithLaterLettersInLowerCase)
{
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"/usr/bin/ondulix", "Ondulix"},
        {"/opt/ONDULIX.EXE", "Ondulix"},
        {"build/ui/OnDuLiX", "Ondulix"},
        {"ui_tests", "Ui_tests"},
        {"/tmp/mon.programme.bin", "Mon.programme"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TitleFromExecutable(QString::fromUtf8(c.path)), QString::fromUtf8(c.title)) << c.path;
}

// The rule looks at the last character's code against that of '.', 0x2E. The apostrophe (0x27) and
// the comma (0x2C) are lower and get nothing; '/' (0x2F), '?' (0x3F), letters and 'é' are higher
// and get a full stop. A final '.' is not doubled, and an empty text stays empty.
TEST(ErrorBoxText, AddsAFullStopAfterACharacterThatSortsAfterIt)
{
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Débordement en virgule flottante", "Débordement en virgule flottante."},
        {"'x' n'est pas une valeur entière correcte", "'x' n'est pas une valeur entière correcte."},
        {"Déjà un point.", "Déjà un point."},
        {"Une barre /", "Une barre /."}, // '/' comes right after '.'
        {"Une virgule,", "Une virgule,"}, // ',' comes before '.'
        {"Citation '", "Citation '"},
        {"Quoi ?", "Quoi ?."},     // '?' comes after '.'
        {"", ""},
        {"Accent é", "Accent é."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorBoxText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown)) << c.message;
}

// The bytes run blue, green, red from the high end: 0x00123456 has red 0x56, green 0x34 and blue
// 0x12. Each case is converted both ways, so the two functions must stay each other's inverse on
// these values.
TEST(Colors, ColorValuesKeepRedInTheLowByte)
{
    const struct {
        TColor value;
        QColor color;
    } cases[] = {
        {0x000000FF, QColor(255, 0, 0)},
        {0x0000FF00, QColor(0, 255, 0)},
        {0x00FF0000, QColor(0, 0, 255)},
        {0x00123456, QColor(0x56, 0x34, 0x12)},
        {0, QColor(0, 0, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToQColor(c.value), c.color) << std::hex << c.value;
        EXPECT_EQ(ToColorValue(c.color), c.value) << std::hex << c.value;
    }
    // A negative value names an element of the desktop and shows its colour.
    EXPECT_EQ(ToQColor(-2147483633), ToQColor(GetSystemColor(15)));
}

namespace {
// Kept outside the test because a Qt message handler is a plain function pointer and cannot
// capture a local list.
QStringList received;
void Record(QtMsgType, const QMessageLogContext&, const QString& message) { received << message; }
} // namespace

TEST(StartUp, DropsOnlyTheToolkitsNoiseOfANormalStart)
{
    // The list outlives the test, so a repeated run in the same process would otherwise start with
    // old messages.
    received.clear();
    const QtMessageHandler before = qInstallMessageHandler(Record);
    // Called once Record is installed, because the messages it lets through must reach the handler
    // that was there before it.
    QuietStartUpNoise();
    qWarning("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'");
    qWarning("a real warning");
    // Puts the first handler back before the check, which takes both Record and the filter out of
    // the way of later tests.
    qInstallMessageHandler(before);
    // The whole list is compared: the toolkit's message must be gone and the real one must arrive
    // exactly once.
    EXPECT_EQ(received, QStringList{QStringLiteral("a real warning")});
}
