// The keyboard alone, as a user without a mouse: Alt enters the menu bar,
// the arrows walk it, Alt and a letter open a menu, the keys of the picture
// steer the view only when the picture has the keyboard. Every key goes in
// through the window system's door, as the desktop sends it.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QWindow>

#include "forms_fixture.h"
#include "engine/view_scaling.h"
#include "ui/picture_colours.h"
#include "ui/status_line.h"
#include "ui/user_settings.h"

namespace {

class KeyboardTest : public FormsTest {
protected:
    // A key as the desktop delivers it: to the open menu, which holds the
    // keyboard, else to the window that has it.
    static void Tap(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QWidget* popup = QApplication::activePopupWidget();
        const QWidget* active = QApplication::activeWindow();
        QWindow* target = popup != nullptr ? popup->windowHandle() : active != nullptr ? active->windowHandle() : nullptr;
        ASSERT_NE(target, nullptr) << "no window has the keyboard";
        QTest::keyClick(target, key, modifiers);
    }

    // A key typed into a dialog that a command shows. A desktop opens the
    // drawing dialog on OK, its default button, every time; the offscreen
    // platform moves the focus of a hidden dialog on, so it is put back.
    static UserAction PressInDialog(Qt::Key key)
    {
        return [key](QDialog& dialog) {
            ASSERT_NE(dialog.windowHandle(), nullptr);
            if (auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("OK")))
                ok->setFocus();
            QTest::keyClick(dialog.windowHandle(), key);
        };
    }

    // The main window active again, as the desktop makes it once a dialog
    // has closed.
    void BackToTheWindow()
    {
        Main().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    }

    QMenuBar* Bar() { return Main().menuBar(); }
    // The menu that the menu bar points at, opened or not.
    QString MenuPointed()
    {
        const QAction* action = Bar()->activeAction();
        return action != nullptr && action->menu() != nullptr ? action->menu()->objectName() : QString();
    }
    static QString MenuOpen()
    {
        const auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu != nullptr ? menu->objectName() : QString();
    }
    static QString ItemPointed()
    {
        const auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu != nullptr && menu->activeAction() != nullptr ? menu->activeAction()->objectName() : QString();
    }
};

} // namespace

TEST_F(KeyboardTest, AltAndTheArrowsWalkTheMenusAndReturnDrawsJulia)
{
    Run("DoMandelbrot", {Press("OK")});
    const View shown = LastView();
    BackToTheWindow();

    const QImage before = Bar()->grab().toImage();
    Tap(Qt::Key_Alt);
    EXPECT_EQ(MenuPointed(), "ImageItem");
    EXPECT_TRUE(Bar()->hasFocus());
    EXPECT_NE(Bar()->grab().toImage(), before) << "nothing shows where Alt has led";
    // In the menu bar the arrows are the menu bar's: the view stays.
    Tap(Qt::Key_Right);
    EXPECT_EQ(MenuPointed(), "FractalMenuItem");
    Tap(Qt::Key_Down);
    EXPECT_EQ(MenuOpen(), "FractalMenuItem");
    EXPECT_EQ(ItemPointed(), "DoJulia");
    Tap(Qt::Key_Down);
    Tap(Qt::Key_Up);
    EXPECT_EQ(ItemPointed(), "DoJulia");
    EXPECT_FALSE(Main().Drawing());
    EXPECT_EQ(LastView(), shown);

    // Return chooses Julia; in its dialog Return is OK.
    pending = {PressInDialog(Qt::Key_Return)};
    Tap(Qt::Key_Return);
    EXPECT_TRUE(pending.empty()) << "the Julia dialog did not come";
    WaitForDrawing();
    ASSERT_TRUE(errors.empty()) << errors.front().Text.toStdString();
    EXPECT_EQ(LastView().Kind, FractalKind::Julia);
    EXPECT_FALSE(BitmapAllWhite());
    EXPECT_EQ(SurfacePixel(7, 9), Main().Bitmap->ScanLine(9)[7]);
}

TEST_F(KeyboardTest, AltAndALetterOpenEachMenu)
{
    const struct {
        Qt::Key letter;
        const char* menu;
    } menus[] = {{Qt::Key_I, "ImageItem"},
                 {Qt::Key_F, "FractalMenuItem"},
                 {Qt::Key_V, "ViewMenu"},
                 {Qt::Key_P, "Parameters"},
                 {Qt::Key_A, "InformationMenuITem"}};
    for (const auto& m : menus) {
        SCOPED_TRACE(m.menu);
        BackToTheWindow();
        Tap(m.letter, Qt::AltModifier);
        EXPECT_EQ(MenuOpen(), m.menu);
        Tap(Qt::Key_Escape);
        Tap(Qt::Key_Escape);
        EXPECT_EQ(MenuOpen(), "");
    }

    // Alt+F, then the letter of Mandelbrot.
    pending = {PressInDialog(Qt::Key_Return)};
    Tap(Qt::Key_F, Qt::AltModifier);
    Tap(Qt::Key_M);
    EXPECT_TRUE(pending.empty()) << "the Mandelbrot dialog did not come";
    WaitForDrawing();
    EXPECT_EQ(LastView().Kind, FractalKind::Mandelbrot);
}

// Out of the menu bar, the picture has the keyboard and its keys steer the
// view again.
TEST_F(KeyboardTest, ThePictureTakesTheViewKeysOnceTheMenuBarIsLeft)
{
    Run("DoMandelbrot", {Press("OK")});
    const View shown = LastView();
    BackToTheWindow();
    Tap(Qt::Key_Alt);
    Tap(Qt::Key_Escape);
    EXPECT_FALSE(Bar()->hasFocus());
    EXPECT_EQ(MenuPointed(), "");
    Tap(Qt::Key_Right);
    WaitForDrawing();
    EXPECT_EQ(LastView().EscapeTime.OffsetX, shown.EscapeTime.OffsetX + AreaWidth / 10);
    Tap(Qt::Key_Plus);
    WaitForDrawing();
    EXPECT_GT(LastView().EscapeTime.Zoom, shown.EscapeTime.Zoom);
}


// Alt+V, then C: the colours cycle, and the same keys stop them.
TEST_F(KeyboardTest, AltVAndCTurnTheColourCycleOnAndOff)
{
    Run("DoMandelbrot", {Press("OK")});
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        BackToTheWindow();
        Tap(Qt::Key_V, Qt::AltModifier);
        EXPECT_EQ(MenuOpen(), "ViewMenu");
        Tap(Qt::Key_C);
        EXPECT_EQ(MenuOpen(), "");
        EXPECT_EQ(Main().CyclingColours(), on);
    }
    EXPECT_EQ(Main().Colours().Current().Source, ColourSource::Palette);
}

// "Vue > Image à la taille de la fenêtre" by its letters: the picture takes
// the client area, and after each change of the window's size (once it has
// settled: the test settles it) the same region at the new size, from the
// view as first drawn; meanwhile the old picture is shown scaled. F11 shows
// the picture alone; Échap stops a drawing first, then leaves full screen.
// The choice is there again in the next run.
TEST_F(KeyboardTest, ThePictureFillsTheWindowAndFollowsItsSizeAndFullScreen)
{
    Main().resize(400, 220);
    QCoreApplication::processEvents();
    Run("DoJulia", {Press("OK")});
    const View first = LastView();
    const auto canvasArea = [&] { return PictureSize{Main().Canvas->width(), Main().Canvas->height()}; };
    // The status bar can take another line (a pointer's text wraps), which
    // the next settling follows: settled, the picture is the client area.
    const auto expectFilled = [&] {
        QCoreApplication::processEvents();
        Main().SettleSize();
        WaitForDrawing();
        const PictureSize area = canvasArea();
        EXPECT_EQ(Main().Session.Area(), area);
        EXPECT_EQ(Main().Bitmap->Width(), area.Width);
        EXPECT_EQ(Main().Bitmap->Height(), area.Height);
        EXPECT_EQ(LastView(), *ScaledView(first, {AreaWidth, AreaHeight}, area));
        EXPECT_FALSE(BitmapAllWhite());
    };

    BackToTheWindow();
    Tap(Qt::Key_V, Qt::AltModifier);
    Tap(Qt::Key_M);
    WaitForDrawing();
    ASSERT_TRUE(Main().FillsWindow());
    EXPECT_TRUE(RememberedFillsWindow());
    EXPECT_NE(Main().Session.Area(), (PictureSize{AreaWidth, AreaHeight})); // drawn at once
    expectFilled();

    // The progress bar coming and going leaves the client area as it is.
    const int statusHeight = Main().statusBar()->height();
    Main().Status->ShowProgress(1, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(Main().statusBar()->height(), statusHeight);
    Main().Status->HideProgress();

    const PictureSize before = Main().Session.Area();
    Main().resize(460, 260);
    QCoreApplication::processEvents();
    EXPECT_EQ(Main().Session.Area(), before); // not yet settled: the old picture, scaled
    EXPECT_EQ(Main().Canvas->ScaledPicture(), QSize(before.Width, before.Height));
    Main().SettleSize();
    WaitForDrawing();
    expectFilled();
    const PictureSize windowed = Main().Session.Area();

    // Full screen draws at the screen's size; the drawing is held, and Échap stops it.
    gate.HoldAt(*Main().Runner, 1);
    Tap(Qt::Key_F11);
    EXPECT_TRUE(Main().isFullScreen());
    EXPECT_TRUE(Main().menuBar()->isHidden());
    EXPECT_TRUE(Main().statusBar()->isHidden());
    QCoreApplication::processEvents();
    Main().SettleSize();
    EXPECT_EQ(Main().Session.Area(), canvasArea());
    EXPECT_NE(Main().Session.Area(), windowed);
    gate.WaitUntilHeld();
    Tap(Qt::Key_Escape);
    WaitForDrawing();
    EXPECT_TRUE(Main().isFullScreen());
    Tap(Qt::Key_Escape);
    EXPECT_FALSE(Main().isFullScreen());
    EXPECT_FALSE(Main().menuBar()->isHidden());
    EXPECT_FALSE(Main().statusBar()->isHidden());
    QCoreApplication::processEvents();
    Main().SettleSize();
    WaitForDrawing();
    expectFilled();
    ASSERT_TRUE(errors.empty()) << errors.front().Text.toStdString();

    TForms again;
    EXPECT_TRUE(again.BackGround->FillsWindow());
    // Off again: the picture's own size.
    BackToTheWindow();
    Tap(Qt::Key_V, Qt::AltModifier);
    Tap(Qt::Key_M);
    WaitForDrawing();
    EXPECT_FALSE(RememberedFillsWindow());
    EXPECT_EQ(Main().Session.Area(), (PictureSize{AreaWidth, AreaHeight}));
    EXPECT_EQ(LastView(), first);
}
