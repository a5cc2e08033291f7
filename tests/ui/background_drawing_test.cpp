// Drawings in the background: while one runs the window shows its rows and
// its progress, greys what would touch the engine or the picture, and stops
// it on request or when it closes.
#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <string_view>

#include "engine/draw.h"
#include "engine/start_up.h"
#include "forms_fixture.h"
#include "platform/codecs/picture_format.h"
#include "platform/float_env.h"
#include "ui/status_line.h"

namespace {

class BackgroundTest : public FormsTest {
protected:
    bool Enabled(const char* name) { return Main().findChild<QAction*>(QString::fromLatin1(name))->isEnabled(); }
    QString Said() { return Main().Status->Message->text(); }

    // The picture of `view` drawn on a fresh engine as the main window's,
    // by the reference drawing stopped after `rows` rows of its scan (all of
    // them by default); the fields it leaves in `fields`.
    PixelBuffer Reference(const View& view, std::int64_t rows = INT64_MAX, TFractal* fields = nullptr)
    {
        TBitmap bitmap;
        TFractal f;
        BindAtStart(f, bitmap);
        f.Width = AreaWidth;
        f.Height = AreaHeight;
        ApplyView(f, view);
        std::atomic<bool> stop{false};
        DrawControl control;
        control.Reference = true;
        control.Stop = &stop;
        control.Progress = [&](std::int64_t done, std::int64_t) {
            if (done >= rows)
                stop = true;
        };
        try {
            Draw(f, view.Kind, control);
        } catch (const DrawingStopped&) {
        }
        if (fields)
            *fields = f;
        return bitmap.Pixels();
    }

    // The surface shows row y as the picture has it.
    bool Shows(const PixelBuffer& picture, int y)
    {
        for (int x = 0; x < AreaWidth; ++x)
            if (SurfacePixel(x, y) != picture[static_cast<std::size_t>(y) * 809 + static_cast<std::size_t>(x)])
                return false;
        return true;
    }
};

// The commands that touch the engine or the picture: the drawing dialog's too.
std::vector<const char*> EngineCommands()
{
    std::vector<const char*> commands{"Load", "Save", "Export", "Clear", "Refresh", "Formula"};
    for (const char* command : DialogCommands())
        commands.push_back(command);
    return commands;
}

} // namespace

TEST_F(BackgroundTest, WhileADrawingRunsTheCommandsThatTouchTheEngineAreGreyed)
{
    Main().Runner->Threads = 1;
    Run("Refresh"); // the window shows the white image
    gate.HoldAt(*Main().Runner, 3);
    Trigger("DoMandelbrot", {TypeAndPress({{"ZoomEdit", "20"}}, "OK")});
    gate.WaitUntilHeld();
    ASSERT_TRUE(Main().Drawing());
    for (const char* name : EngineCommands())
        EXPECT_FALSE(Enabled(name)) << name;
    for (const char* name : {"HelpMenuItem", "AboutMenuItem", "Quit", "StopDrawing", "ZoomIn", "RedrawView"})
        EXPECT_TRUE(Enabled(name)) << name;
    // The wait cursor over the picture only; the progress bar shows.
    EXPECT_EQ(Main().Canvas->cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(Main().cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(Main().Status->Progress->isVisibleTo(&Main()));

    // The rows finished so far come on the screen while the drawing runs:
    // the scan's first three rows, from the bottom.
    ASSERT_TRUE(Main().Session.LastDrawn());
    const PixelBuffer picture = Reference(LastView());
    QElapsedTimer bound;
    bound.start();
    while (!(Shows(picture, 36) && Shows(picture, 35) && Shows(picture, 34))) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_LT(bound.elapsed(), 60000) << "the finished rows never came on the screen";
    }
    EXPECT_FALSE(Shows(picture, 20));
    EXPECT_GT(Main().Status->Progress->value(), 0);

    gate.Release();
    WaitForDrawing();
    for (const char* name : EngineCommands())
        EXPECT_TRUE(Enabled(name)) << name;
    EXPECT_FALSE(Enabled("StopDrawing"));
    EXPECT_FALSE(Main().Status->Progress->isVisibleTo(&Main()));
    EXPECT_TRUE(CursorIsDefault());
    EXPECT_EQ(Main().Bitmap->Pixels(), picture);
    EXPECT_TRUE(errors.empty());
}

TEST_F(BackgroundTest, EscapeLeavesTheRowsOfAReferenceDrawingStoppedAtTheSameRow)
{
    Main().Runner->Threads = 1;
    // Lyapunov first: it leaves alone the row and column beyond the area
    // that the escape-time scans draw, so both start from a white image.
    for (const char* command : {"DoLyapounov", "DoMandelbrot"}) {
        SCOPED_TRACE(command);
        Run("Clear");
        gate.HoldAt(*Main().Runner, 3);
        Trigger(command, {TypeAndPress({{"ZoomEdit", std::string_view(command) == "DoMandelbrot" ? "20" : "400"}}, "OK")});
        gate.WaitUntilHeld();
        Key(Qt::Key_Escape);
        gate.Release();
        WaitForDrawing();

        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(Said(), "Dessin interrompu");
        TFractal fields;
        const PixelBuffer reference = Reference(LastView(), 3, &fields);
        EXPECT_EQ(Main().Bitmap->Pixels(), reference);
        EXPECT_NE(Main().Bitmap->Pixels(), Reference(LastView()));
        // The fields of this kind of drawing are those the reference leaves.
        const FractalKind kind = LastView().Kind;
        EXPECT_EQ(CaptureView(Engine(), kind), CaptureView(fields, kind));
        EXPECT_EQ(Engine().ZRe, fields.ZRe);
        EXPECT_EQ(Engine().CIm, fields.CIm);
        // The command went on: the cursor, the image redraw.
        EXPECT_TRUE(CursorIsDefault());
        EXPECT_EQ(SurfacePixel(5, 35), Main().Bitmap->ScanLine(35)[5]);
        EXPECT_EQ(SurfacePixel(5, 2), Main().Bitmap->ScanLine(2)[5]);
    }
}

TEST_F(BackgroundTest, EscapeStopsALyapunovDrawingOfTheLongestOrbits)
{
    // Each pixel takes 2^31 steps: only a stop inside the orbits ends it.
    Trigger("DoLyapounov", {TypeAndPress({{"ZoomEdit", "2147483647"}}, "OK")});
    ASSERT_TRUE(Main().Drawing());
    EXPECT_TRUE(Main().Status->Progress->isVisibleTo(&Main()));
    Key(Qt::Key_Escape);
    WaitForDrawing();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Said(), "Dessin interrompu");
    EXPECT_TRUE(BitmapAllWhite());
    EXPECT_EQ(Engine().WarmupIterations, 2147483647);
    EXPECT_TRUE(CursorIsDefault());
    for (const char* name : {"RInput", "IInput", "XInput", "YInput", "CenterButton"})
        EXPECT_FALSE(Select().findChild<QWidget*>(name)->isHidden()) << name; // shown again
    // The menu item does the same.
    Trigger("DoLyapounov", {TypeAndPress({{"ZoomEdit", "2147483647"}}, "OK")});
    Main().findChild<QAction*>(QStringLiteral("StopDrawing"))->trigger();
    WaitForDrawing();
    EXPECT_EQ(Said(), "Dessin interrompu");
}

TEST_F(BackgroundTest, ClosingTheWindowDuringADrawingStopsItAndQuits)
{
    Trigger("DoLyapounov", {TypeAndPress({{"ZoomEdit", "2147483647"}}, "OK")});
    ASSERT_TRUE(Main().Drawing());
    EXPECT_TRUE(Main().close());
    EXPECT_FALSE(Main().Drawing());
    EXPECT_FALSE(Main().isVisible());
    EXPECT_TRUE(errors.empty());
}

TEST_F(BackgroundTest, QuitDuringADrawingStopsItFirst)
{
    Trigger("DoLyapounov", {TypeAndPress({{"ZoomEdit", "2147483647"}}, "OK")});
    ASSERT_TRUE(Main().Drawing());
    Run("Quit");
    EXPECT_FALSE(Main().Drawing());
    EXPECT_EQ(Main().Fractal, nullptr);
    EXPECT_FALSE(Main().isVisible());
}

TEST_F(BackgroundTest, AnErrorInTheBackgroundEndsTheCommandWithTheErrorBox)
{
    // Julia far out: the first point's quotient overflows a float.
    Run("DoJulia", {TypeAndPress({{"ZoomEdit", "1e-45"}, {"XInput", "2000000000"}}, "OK")});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Text, "Débordement en virgule flottante.");
    EXPECT_EQ(errors[0].PictureCursor, Qt::WaitCursor);
    EXPECT_TRUE(CursorIsDefault());
    EXPECT_TRUE(fp::InvalidTrapArmed());
    EXPECT_EQ(SurfacePixel(0, 0), 0u); // no image redraw
    for (const char* name : EngineCommands())
        EXPECT_TRUE(Enabled(name)) << name;
}

TEST_F(BackgroundTest, ALargePictureLoadShowsItsProgress)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("large.jpg"));
    TBitmap picture(1600, 1200);
    for (std::int32_t y = 0; y < 1200; ++y)
        for (std::int32_t x = 0; x < 1600; ++x)
            picture.ScanLine(y)[x] = static_cast<TPixel>(x * 3 + y * 257);
    SavePicture(name.toStdString(), picture, ImageFormat::Jpeg);
    openChoice = name;
    gate.HoldAt(*Main().Runner, 1);
    Trigger("Load");
    gate.WaitUntilHeld();
    EXPECT_TRUE(Main().Status->Progress->isVisibleTo(&Main()));
    EXPECT_FALSE(Enabled("DoJulia"));
    gate.Release();
    WaitForDrawing();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Main().Bitmap->Width(), 1600);
    EXPECT_FALSE(Main().Status->Progress->isVisibleTo(&Main()));
    EXPECT_EQ(SurfacePixel(900, 700), Main().Bitmap->ScanLine(700)[900]);
}
