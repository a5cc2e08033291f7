// The main window's own commands and its canvas.
#include <QTest>

#include "forms_fixture.h"

namespace {

using MainWindowTest = FormsTest;

QRgb Painted(const QImage& image, int x, int y) { return image.pixel(x, y) & 0x00FFFFFFu; }

} // namespace

TEST_F(MainWindowTest, ClearThenRefreshBringsTheImageBack)
{
    // Right after start the window is black; Rafraîchir shows the white image
    // at the top left of a black client area.
    EXPECT_EQ(SurfacePixel(0, 0), 0u);
    Run("Refresh");
    EXPECT_EQ(SurfacePixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(SurfacePixel(808, 637), 0xFFFFFFu);
    EXPECT_EQ(SurfacePixel(809, 637), 0u);
    EXPECT_EQ(SurfacePixel(808, 638), 0u);

    Run("DoMandelbrot", {Press("OK")});
    const PixelBuffer drawing = Main().Bitmap->Pixels();
    Run("Clear");
    for (const QPoint p : {QPoint(0, 0), QPoint(20, 20), QPoint(808, 637)})
        EXPECT_EQ(SurfacePixel(p.x(), p.y()), 0u);
    EXPECT_EQ(Main().Bitmap->Pixels(), drawing); // the image is kept
    Run("Refresh");
    for (int y = 0; y < AreaHeight; ++y)
        for (int x = 0; x < AreaWidth; ++x)
            ASSERT_EQ(SurfacePixel(x, y), Main().Bitmap->ScanLine(y)[x]) << x << "," << y;
}

TEST_F(MainWindowTest, TheWindowRepaintsWhatWasDrawnOnIt)
{
    Run("DoJulia", {Press("OK")});
    // A repaint, as after another window covered this one, shows the drawing.
    Main().Canvas->repaint();
    const QImage painted = Main().Canvas->grab().toImage();
    EXPECT_EQ(Painted(painted, 24, 18), Main().Bitmap->ScanLine(18)[24]);
    EXPECT_EQ(Painted(painted, 100, 100), 0xFFFFFFu);
    EXPECT_EQ(Painted(painted, 900, 100), 0u);

    // Growing the window keeps the drawing and adds black.
    Main().resize(WindowWidth + 200, WindowHeight + 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(SurfacePixel(24, 18), Main().Bitmap->ScanLine(18)[24]);
    EXPECT_EQ(SurfacePixel(WindowWidth + 150, 10), 0u);
}

TEST_F(MainWindowTest, LoadAndSaveEndWithTheImageRedraw)
{
    for (const char* item : {"Load", "Save"}) {
        Run("Clear");
        Run(item);
        EXPECT_EQ(SurfacePixel(0, 0), 0xFFFFFFu) << item;
    }
}

TEST_F(MainWindowTest, QuitReleasesTheEngineAndTheImageAndClosesTheWindow)
{
    Run("Quit");
    EXPECT_EQ(Main().Fractal, nullptr);
    EXPECT_EQ(Main().Bitmap, nullptr);
    EXPECT_FALSE(Main().isVisible());
    // Nothing is left to draw with: the commands do nothing.
    for (const char* item : DialogCommands())
        Run(item);
    for (const char* item : {"Formula", "Refresh"})
        Run(item);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(errors.empty());
}
