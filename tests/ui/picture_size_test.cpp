// The picture that fills the window, for each kind of view: a Mandelbrot, a
// Lyapunov and a deep view drawn at the tests' area take the client area when
// "Vue > Image à la taille de la fenêtre" is checked, each the same region at
// that size (as an export scales it), and come back exactly as drawn when it
// is unchecked.
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWheelEvent>

#include "engine/deep/deep_draw.h"
#include "engine/session_view.h"
#include "forms_fixture.h"
#include "ui/status_line.h"

namespace {

class PictureSizeTest : public FormsTest {
protected:
    const SessionView& Drawn() { return *Main().Session.LastDrawn(); }
    PictureSize CanvasArea() { return {Main().Canvas->width(), Main().Canvas->height()}; }

    void Wheel(QPoint at, int notches)
    {
        QWheelEvent event(QPointF(at), QPointF(Main().Canvas->mapToGlobal(at)), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Main().Canvas, &event);
    }
};

} // namespace

TEST_F(PictureSizeTest, EachKindAndDeepViewsFillTheWindowAndComeBackAtTheirSize)
{
    enum class Case { Mandelbrot, Lyapunov, Deep };
    for (const Case c : {Case::Mandelbrot, Case::Lyapunov, Case::Deep}) {
        SCOPED_TRACE(static_cast<int>(c));
        if (c == Case::Lyapunov) {
            Run("DoLyapounov", {Press("OK")});
        } else if (c == Case::Mandelbrot) {
            Run("DoMandelbrot", {Press("OK")});
        } else {
            // At the depth where floats no longer tell pixels apart, a notch goes on deep.
            Run("DoMandelbrot",
                {TypeAndPress({{"ZoomEdit", "2e7"}, {"XInput", "6200000"}, {"YInput", "0"}}, "OK")});
            Wheel({24, 18}, 1);
            WaitForDrawing();
            ASSERT_TRUE(IsDeep(Drawn()));
        }
        ASSERT_TRUE(errors.empty()) << errors.front().Text.toStdString();
        const SessionView first = Drawn();
        Main().resize(460, 140); // a small picture, drawn quickly
        QCoreApplication::processEvents();

        Run("FillWindow");
        EXPECT_NE(Main().Session.Area(), (PictureSize{AreaWidth, AreaHeight}));
        // Settled again in case the status bar took another line meanwhile.
        QCoreApplication::processEvents();
        Main().SettleSize();
        WaitForDrawing();
        const PictureSize area = CanvasArea();
        EXPECT_EQ(Main().Session.Area(), area);
        EXPECT_EQ(Drawn(), *ScaledSessionView(first, {AreaWidth, AreaHeight}, area));
        EXPECT_EQ(Main().Bitmap->Width(), area.Width);
        EXPECT_EQ(Main().Bitmap->Height(), area.Height);
        if (c == Case::Deep) {
            TBitmap deep(area.Width, area.Height);
            DrawDeep(std::get<DeepView>(Drawn()), {area.Width, area.Height}, deep);
            EXPECT_EQ(Main().Bitmap->Pixels(), deep.Pixels());
            // The deep point's long text asks the status bar for one line
            // only, however narrow the window: the picture keeps its size.
            QTest::mouseMove(Main().Canvas, {area.Width / 2, area.Height / 2});
            const QLabel& pointer = *Main().Status->Pointer;
            ASSERT_FALSE(pointer.text().isEmpty());
            EXPECT_EQ(pointer.heightForWidth(pointer.width() / 4), pointer.heightForWidth(QWIDGETSIZE_MAX));
        }
        EXPECT_EQ(SurfacePixel(area.Width - 1, area.Height - 1),
                  Main().Bitmap->ScanLine(area.Height - 1)[area.Width - 1]); // no black band

        Run("FillWindow");
        EXPECT_EQ(Main().Session.Area(), (PictureSize{AreaWidth, AreaHeight}));
        EXPECT_EQ(Drawn(), first);
        EXPECT_TRUE(errors.empty());
    }
}
