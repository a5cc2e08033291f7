// The picture's colours in the window: the colour dialog's palettes recolour
// the picture at once from what the drawing kept, without drawing again; the
// rows of a drawing arrive in the colouring in force; the colours cycle; the
// colouring is remembered, saved with the picture, brought back by Charger
// and written by Exporter….
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <atomic>

#include "engine/colouring/gpl_palette.h"
#include "engine/colouring/recolour.h"
#include "engine/deep/deep_draw.h"
#include "engine/draw.h"
#include "engine/export.h"
#include "engine/start_up.h"
#include "engine/view_scaling.h"
#include "engine/view_text.h"
#include "forms_fixture.h"
#include "platform/codecs/picture_format.h"
#include "ui/colour_settings.h"
#include "ui/palette_panel.h"
#include "ui/picture_colours.h"
#include "ui/picture_preview.h"
#include "ui/status_line.h"

// Colourings in failure messages, as the view line writes them.
void PrintTo(const Colouring& colouring, std::ostream* out) { *out << ColouringText(colouring); }

namespace {

Colouring ThroughPalette(const char* key)
{
    Colouring c;
    c.Source = ColourSource::Palette;
    c.Colours = FindBuiltInPalette(key)->Colours;
    return c;
}

// The pixels of the tests' area of a picture.
PixelBuffer Area(const TBitmap& bitmap, std::int32_t width, std::int32_t height)
{
    PixelBuffer area;
    for (std::int32_t y = 0; y < height; ++y)
        area.insert(area.end(), bitmap.ScanLine(y), bitmap.ScanLine(y) + width);
    return area;
}

// The mean of the pixels that the top-left pixel of a preview of `size`
// covers.
TPixel MeanOfCorner(const TBitmap& picture, QSize size)
{
    const int columns = std::max(1, picture.Width() / size.width()), rows = std::max(1, picture.Height() / size.height());
    int red = 0, green = 0, blue = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const TPixel p = picture.ScanLine(y)[x];
            red += static_cast<int>((p >> 16) & 0xFF);
            green += static_cast<int>((p >> 8) & 0xFF);
            blue += static_cast<int>(p & 0xFF);
        }
    const int count = rows * columns;
    return static_cast<TPixel>((red / count) << 16 | (green / count) << 8 | (blue / count));
}

// What the user does on the palette side of the colour dialog.
using PanelAction = std::function<void(TPalettePanel& panel)>;

// Opens a list and clicks one of its items, as a user does.
void PickIn(QComboBox* list, const QString& item)
{
    const int wanted = list->findText(item);
    ASSERT_GE(wanted, 0) << item.toStdString();
    list->showPopup();
    QAbstractItemView* items = list->view();
    const QRect place = items->visualRect(items->model()->index(wanted, 0));
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, place.center());
    EXPECT_EQ(list->currentIndex(), wanted);
}

PanelAction PickPalette(const QString& name)
{
    return [name](TPalettePanel& panel) { PickIn(panel.PaletteList, name); };
}

void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2)); }

// Replaces a spin box's text as a user types it.
void TypeInto(QDoubleSpinBox* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

class ColouringTest : public FormsTest {
protected:
    TPalettePanel& Panel() { return *forms.TestFormula->Palettes; }
    QString Said() { return Main().Status->Message->text(); }
    PixelBuffer Shown() { return Area(*Main().Bitmap, AreaWidth, AreaHeight); }
    // The screen's pixels over the area.
    PixelBuffer OnScreen()
    {
        PixelBuffer area;
        for (int y = 0; y < AreaHeight; ++y)
            for (int x = 0; x < AreaWidth; ++x)
                area.push_back(SurfacePixel(x, y));
        return area;
    }

    // The colour dialog: the actions on its palette side, then a button.
    UserAction InColourDialog(std::vector<PanelAction> actions, const char* button = "OKButton")
    {
        return [this, actions = std::move(actions), button](QDialog& dialog) {
            for (const PanelAction& act : actions)
                act(Panel());
            ClickButton(&dialog, button);
        };
    }

    // The view on the screen drawn on a fresh engine at the area's size, its
    // samples kept, through `colouring` (the formula's: the drawing's own
    // pixels).
    static PixelBuffer Expected(const SessionView& view, const Colouring& colouring)
    {
        TBitmap bitmap(AreaWidth, AreaHeight);
        ColourSamples samples;
        DrawControl control;
        control.Samples = &samples;
        if (const DeepView* deep = std::get_if<DeepView>(&view)) {
            DrawDeep(*deep, {AreaWidth, AreaHeight}, bitmap, control);
        } else {
            TFractal fractal;
            BindAtStart(fractal, bitmap, AreaWidth, AreaHeight);
            ApplyView(fractal, std::get<View>(view));
            Draw(fractal, KindOf(view), control);
        }
        if (colouring.Source == ColourSource::Palette)
            Recolour(samples, colouring, bitmap);
        return Area(bitmap, AreaWidth, AreaHeight);
    }
    PixelBuffer Expected(const Colouring& colouring) { return Expected(*Main().Session.LastDrawn(), colouring); }

    // Counts the reports of every drawing the window starts from now on.
    void CountDrawings()
    {
        Main().Runner->OnWorkerProgress = [this](std::int64_t, std::int64_t) { ++reports; };
    }

    void ExpectShows(const Colouring& colouring)
    {
        EXPECT_EQ(Main().Colours().Current(), colouring);
        EXPECT_EQ(Shown(), Expected(colouring));
        EXPECT_EQ(OnScreen(), Shown());
    }

    std::atomic<int> reports{0};
};

} // namespace

TEST_F(ColouringTest, EachChangeOfThePaletteSideRecoloursThePictureWithoutDrawingAgain)
{
    for (const char* command : {"DoMandelbrot", "DoLyapounov"}) {
        SCOPED_TRACE(command);
        Run(command, {Press("OK")});
        ASSERT_TRUE(errors.empty());
        const PixelBuffer formula = Shown();
        ASSERT_EQ(formula, Expected(Colouring{}));
        CountDrawings();

        Colouring c = Main().Colours().Current();
        c.Source = ColourSource::Palette;
        const struct {
            const char* what;
            PanelAction act;
            std::function<void(Colouring&)> expected;
        } changes[] = {
            {"the palette on", [](TPalettePanel& p) { Click(p.ThroughPalette); },
             [](Colouring&) {}},
            {"a palette", PickPalette(QStringLiteral("Feu")),
             [](Colouring& e) { e.Colours = FindBuiltInPalette("feu")->Colours; }},
            {"the density", [](TPalettePanel& p) { TypeInto(p.Density, QStringLiteral("3.5")); },
             [](Colouring& e) { e.Density = 3.5; }},
            {"the scale", [](TPalettePanel& p) { PickIn(p.Scale, QStringLiteral("logarithmique")); },
             [](Colouring& e) { e.Scale = ColourScale::Logarithmic; }},
            {"the offset", [](TPalettePanel& p) { TypeInto(p.Offset, QStringLiteral("40.5")); },
             [](Colouring& e) { e.Offset = 40.5; }},
            {"the slider", [](TPalettePanel& p) { p.OffsetSlider->triggerAction(QSlider::SliderSingleStepAdd); },
             [](Colouring& e) { e.Offset = 41; }},
            {"smooth or banded colours", [](TPalettePanel& p) { Click(p.Smooth); },
             [](Colouring& e) { e.Smooth = !e.Smooth; }},
            {"the inside colour", [](TPalettePanel& p) {
                 p.ExecuteColorDialog = [](const QColor&, QWidget*) { return QColor(0x20, 0x40, 0x60); };
                 Click(p.InsideButton);
             },
             [](Colouring& e) { e.Inside = 0x204060; }},
        };
        for (const auto& change : changes) {
            SCOPED_TRACE(change.what);
            change.expected(c);
            Run("Formula", {InColourDialog({change.act})});
            ASSERT_TRUE(errors.empty()) << errors.front().Text.toStdString();
            ExpectShows(c);
        }
        // Back to the formula: the drawing's own pixels, exactly.
        Run("Formula", {InColourDialog({[](TPalettePanel& p) { Click(p.ThroughPalette); }})});
        c.Source = ColourSource::Formula;
        EXPECT_EQ(Main().Colours().Current(), c);
        EXPECT_EQ(Shown(), formula);
        EXPECT_EQ(reports, 0) << "a drawing ran";
        Main().Runner->OnWorkerProgress = nullptr;
    }
}

TEST_F(ColouringTest, ThePreviewFollowsEachChangeAndOnlyOkKeepsIt)
{
    Run("DoJulia", {Press("OK")});
    const PixelBuffer formula = Shown();
    const Colouring ocean = ThroughPalette("ocean");
    // While the dialog is open, each change shows on the picture and in the
    // preview; Quitter puts the colours offered back.
    Run("Formula", {[&](QDialog& dialog) {
            PickPalette(QString::fromUtf8("Océan"))(Panel());
            EXPECT_EQ(Shown(), Expected(ocean));
            EXPECT_EQ(OnScreen(), Shown());
            const auto* preview = dialog.findChild<TPicturePreview*>(QStringLiteral("Preview"));
            ASSERT_NE(preview, nullptr);
            // The picture as it shows now, scaled down: the colour of its
            // top-left corner.
            ASSERT_FALSE(preview->Shown().isNull());
            EXPECT_LE(preview->Shown().width(), preview->width());
            EXPECT_EQ(preview->Shown().pixel(0, 0) & 0xFFFFFFu, MeanOfCorner(*Main().Bitmap, preview->Shown().size()));
            EXPECT_EQ(Shown(), Expected(ocean));
            ClickButton(&dialog, "QuitButton");
        }});
    EXPECT_EQ(Main().Colours().Current(), Colouring{});
    EXPECT_EQ(Shown(), formula);
    EXPECT_EQ(RememberedColouring(), Colouring{});
    // The formula's choice keeps its own rule: remembered by the dialog,
    // taken with OK alone.
    EXPECT_EQ(Engine().FormulaIndex, 0);

    Run("Formula", {InColourDialog({PickPalette(QString::fromUtf8("Océan"))})});
    ExpectShows(ocean);
    EXPECT_EQ(RememberedColouring(), ocean);
}

// A drawing's rows arrive in the colouring in force; a recolouring while it
// runs changes the rows on the screen only, and the picture takes the
// colours in force when it ends.
TEST_F(ColouringTest, RowsArriveInTheColouringInForceAndARecolouringDuringADrawingTearsNothing)
{
    Run("DoMandelbrot", {Press("OK")});
    Run("Formula", {InColourDialog({PickPalette(QStringLiteral("Or"))})});
    Main().Runner->Threads = 1;
    gate.HoldAt(*Main().Runner, 6);
    Trigger("DoMandelbrot", {TypeAndPress({{"ZoomEdit", "20"}}, "OK")});
    gate.WaitUntilHeld();
    // The rows done so far come; the cycle turns them where they are.
    QElapsedTimer bound;
    bound.start();
    while (!Main().Colours().Arrived(AreaHeight - 4)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_LT(bound.elapsed(), 60000) << "the finished rows never came";
    }
    const PixelBuffer beforeCycle = OnScreen();
    Trigger("ColourCycling");
    Main().CycleColoursStep();
    Colouring turned = ThroughPalette("or");
    turned.Offset = 2;
    EXPECT_EQ(Main().Colours().Current(), turned);
    const PixelBuffer expected = Expected(CaptureView(Engine(), FractalKind::Mandelbrot), turned);
    const PixelBuffer screen = OnScreen();
    for (int y = 0; y < AreaHeight; ++y) {
        const auto row = static_cast<std::size_t>(y * AreaWidth);
        const bool arrived = Main().Colours().Arrived(y);
        for (int x = 0; x < AreaWidth; ++x) {
            const auto i = row + static_cast<std::size_t>(x);
            ASSERT_EQ(screen[i], arrived ? expected[i] : beforeCycle[i]) << x << ", " << y;
        }
    }
    gate.Release();
    WaitForDrawing();
    Trigger("ColourCycling");
    EXPECT_FALSE(Main().CyclingColours());
    ExpectShows(turned);
}

TEST_F(ColouringTest, CyclingTurnsThePaletteInPlaceAndTurnsItOnFirst)
{
    Run("DoMandelbrot", {Press("OK")});
    CountDrawings();
    // With the formula's colours, the cycle colours through the palette.
    Trigger("ColourCycling");
    EXPECT_TRUE(Main().CyclingColours());
    EXPECT_EQ(Said(), QString::fromUtf8("Coloriage par la palette « Classique » pour le cycle des couleurs"));
    Colouring c = ThroughPalette("classique");
    ExpectShows(c);
    for (const double offset : {2.0, 4.0, 6.0}) {
        Main().CycleColoursStep();
        c.Offset = offset;
        ExpectShows(c);
    }
    // Round the turn.
    for (int frame = 0; frame < 127; ++frame)
        Main().CycleColoursStep();
    c.Offset = 4;
    ExpectShows(c);
    // Off: the offset reached stays, and is remembered.
    Trigger("ColourCycling");
    EXPECT_FALSE(Main().CyclingColours());
    EXPECT_EQ(RememberedColouring(), c);
    EXPECT_EQ(reports, 0) << "a drawing ran";

    // Back to the formula's colours, the cycle stops.
    Trigger("ColourCycling");
    Run("Formula", {InColourDialog({[](TPalettePanel& p) { Click(p.ThroughPalette); }})});
    EXPECT_FALSE(Main().CyclingColours());
}

// Effacer clears the screen for good: the cycle, whose next frame would
// show the picture again, stops, and Rafraîchir Ecran brings the picture back.
TEST_F(ColouringTest, EffacerStopsTheCycle)
{
    Run("DoMandelbrot", {Press("OK")});
    Trigger("ColourCycling");
    Main().CycleColoursStep();
    ASSERT_TRUE(Main().CyclingColours());
    const PixelBuffer turned = Shown();
    Run("Clear");
    EXPECT_FALSE(Main().CyclingColours());
    EXPECT_EQ(OnScreen(), PixelBuffer(turned.size(), 0));
    Run("Refresh");
    EXPECT_EQ(OnScreen(), turned);
}

TEST_F(ColouringTest, TheColouringIsRememberedBetweenRuns)
{
    Colouring c = ThroughPalette("glace");
    c.Density = 2;
    Run("Formula", {InColourDialog({PickPalette(QStringLiteral("Glace")),
                                    [](TPalettePanel& p) { TypeInto(p.Density, QStringLiteral("2")); }})});
    EXPECT_EQ(RememberedColouring(), c);
    {
        const TForms next;
        EXPECT_EQ(next.BackGround->Colours().Current(), c);
    }
    // Settings that do not read as a colouring give the formula's.
    QSettings(QStringLiteral("ondulix"), QStringLiteral("ondulix"))
        .setValue(QStringLiteral("couleurs/coloriage"), QStringLiteral("coloriage=palette densite=beaucoup"));
    EXPECT_EQ(RememberedColouring(), Colouring{});
    const TForms next;
    EXPECT_EQ(next.BackGround->Colours().Current(), Colouring{});
}

TEST_F(ColouringTest, SauvegarderWritesTheColouringAndChargerBringsItBack)
{
    QTemporaryDir folder;
    Run("DoMandelbrot", {Press("OK")});
    Colouring c = ThroughPalette("couchant");
    c.Offset = 100;
    Run("Formula", {InColourDialog({PickPalette(QStringLiteral("Couchant")),
                                    [](TPalettePanel& p) { TypeInto(p.Offset, QStringLiteral("100")); }})});
    const PixelBuffer picture = Shown();
    saveChoice = folder.filePath(QStringLiteral("couchant.png"));
    Run("Save");
    ASSERT_TRUE(errors.empty()) << errors.front().Text.toStdString();
    TBitmap file;
    EXPECT_EQ(FindViewText(LoadPicture(saveChoice.toStdString(), file, ImageFormat::Png)),
              ViewText(LastView(), AreaWidth, AreaHeight, c));
    EXPECT_EQ(Area(file, AreaWidth, AreaHeight), picture);

    // Other colours, another drawing; Charger brings the picture's back.
    Run("Formula", {InColourDialog({[](TPalettePanel& p) { Click(p.ThroughPalette); }})});
    Run("DoJulia", {Press("OK")});
    openChoice = saveChoice;
    Run("Load");
    ASSERT_TRUE(errors.empty()) << errors.front().Text.toStdString();
    EXPECT_EQ(Main().Colours().Current(), c);
    EXPECT_EQ(RememberedColouring(), c);
    EXPECT_EQ(Shown(), picture);
    // Saved again as it was loaded, it says the same.
    saveChoice = folder.filePath(QStringLiteral("encore.png"));
    Run("Save");
    EXPECT_EQ(FindViewText(LoadPicture(saveChoice.toStdString(), file, ImageFormat::Png)),
              ViewText(LastView(), AreaWidth, AreaHeight, c));
    // F5 draws it again in the same colours.
    Key(Qt::Key_F5);
    WaitForDrawing();
    EXPECT_EQ(Shown(), picture);

    // An older picture, without colouring: the formula's colours, the
    // palette's settings kept for the next time.
    const std::string older = folder.filePath(QStringLiteral("ancienne.png")).toStdString();
    SavePicture(older, file, ImageFormat::Png, ViewText(LastView(), AreaWidth, AreaHeight));
    openChoice = QString::fromStdString(older);
    Run("Load");
    Colouring formula = c;
    formula.Source = ColourSource::Formula;
    EXPECT_EQ(Main().Colours().Current(), formula);
    // What the picture shows is what a save says, until it is drawn again.
    Run("Formula", {InColourDialog({PickPalette(QStringLiteral("Gris"))})});
    EXPECT_EQ(Shown(), picture);
    saveChoice = folder.filePath(QStringLiteral("telle.png"));
    Run("Save");
    EXPECT_EQ(FindViewText(LoadPicture(saveChoice.toStdString(), file, ImageFormat::Png)),
              ViewText(LastView(), AreaWidth, AreaHeight));
}

TEST_F(ColouringTest, AnExportThroughAPaletteIsTheWindowsPictureRecolouredAtItsSize)
{
    QTemporaryDir folder;
    Run("DoLyapounov", {Press("OK")});
    Colouring c = ThroughPalette("electrique");
    Run("Formula", {InColourDialog({PickPalette(QString::fromUtf8("Électrique"))})});
    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        const std::int32_t width = scale * AreaWidth, height = scale * AreaHeight;
        const std::string path = folder.filePath(QStringLiteral("export%1.png").arg(scale)).toStdString();
        Main().ExportDialog = [&]() -> std::optional<ExportRequest> {
            return ExportRequest{width, height, *WindowPictureFile(path)};
        };
        Run("Export");
        ASSERT_TRUE(errors.empty()) << errors.front().Text.toStdString();
        TBitmap written;
        const auto comments = LoadPicture(path, written, ImageFormat::Png);
        const auto view = ScaledView(LastView(), {AreaWidth, AreaHeight}, {width, height});
        ASSERT_TRUE(view);
        EXPECT_EQ(FindViewText(comments), ViewText(*view, width, height, c));
        if (scale == 1) {
            EXPECT_EQ(written.Pixels(), Shown());
            continue;
        }
        TBitmap drawn;
        TFractal fractal;
        BindAtStart(fractal, drawn, width, height);
        ApplyView(fractal, *view);
        ColourSamples samples;
        DrawControl control;
        control.Samples = &samples;
        Draw(fractal, view->Kind, control);
        Recolour(samples, c, drawn);
        EXPECT_EQ(written.Pixels(), drawn.Pixels());
    }
}

TEST_F(ColouringTest, ADeepViewIsRecolouredWithoutDrawingAgain)
{
    Run("DoMandelbrot", {TypeAndPress({{"ZoomEdit", "2e7"}, {"XInput", "6200000"}}, "OK")});
    QWheelEvent wheel(QPointF(10, 30), QPointF(Main().Canvas->mapToGlobal(QPoint(10, 30))), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Main().Canvas, &wheel);
    WaitForDrawing();
    ASSERT_TRUE(IsDeep(*Main().Session.LastDrawn()));
    CountDrawings();
    Colouring c = ThroughPalette("arc-en-ciel");
    c.Scale = ColourScale::Logarithmic;
    Run("Formula", {InColourDialog({PickPalette(QStringLiteral("Arc-en-ciel")),
                                    [](TPalettePanel& p) { PickIn(p.Scale, QStringLiteral("logarithmique")); }})});
    ExpectShows(c);
    EXPECT_EQ(reports, 0) << "a drawing ran";
}

TEST_F(ColouringTest, PalettesAreLoadedFromAndSavedToFiles)
{
    QTemporaryDir folder;
    Run("DoJulia", {Press("OK")});
    const QString path = folder.filePath(QStringLiteral("trois.gpl"));
    GplPalette three{"Trois", 0, {{0xFF0000, ""}, {0x00FF00, ""}, {0x0000FF, ""}}};
    SaveGplPalette(path.toStdString(), PaletteFromGpl(three));
    QString opened = path;
    Panel().OpenPaletteDialog = [&] { return opened; };
    Colouring c;
    c.Source = ColourSource::Palette;
    c.Colours = PaletteFromGpl(three);
    Run("Formula", {InColourDialog({[](TPalettePanel& p) { Click(p.LoadButton); }})});
    ExpectShows(c);
    EXPECT_EQ(Panel().PaletteList->currentText(), QStringLiteral("Trois"));

    // Saved, the palette reads back the same.
    const QString saved = folder.filePath(QStringLiteral("copie.gpl"));
    Panel().SavePaletteDialog = [&] { return saved; };
    std::vector<QString> refused;
    Panel().ShowError = [&](const QString& message) { refused.push_back(message); };
    Run("Formula", {InColourDialog({[](TPalettePanel& p) { Click(p.SaveButton); }})});
    EXPECT_EQ(LoadGplPalette(saved.toStdString()), c.Colours);

    // A file that is no palette is refused; the colours stay.
    const QString bad = folder.filePath(QStringLiteral("faux.gpl"));
    SavePicture(bad.toStdString(), *Main().Bitmap, ImageFormat::Png);
    opened = bad;
    Run("Formula", {InColourDialog({[](TPalettePanel& p) { Click(p.LoadButton); }})});
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_TRUE(refused.front().contains(QStringLiteral("faux.gpl"))) << refused.front().toStdString();
    ExpectShows(c);
    // A palette of the user's own stays in the list after the built-in ones.
    Run("Formula", {InColourDialog({PickPalette(QStringLiteral("Feu")), PickPalette(QStringLiteral("Trois"))})});
    ExpectShows(c);
}

// Without a mouse: Alt and the underlined letter reach each control of the
// palette side. A button's letter clicks it once the button has shown itself
// pressed (the toolkit's animated click); a label's letter puts the keyboard
// in the control beside it.
TEST_F(ColouringTest, TheKeyboardAloneReachesThePaletteSide)
{
#if defined(__SANITIZE_THREAD__)
    // Making the dialog the active window has the toolkit hand work to its
    // thread pool: ThreadSanitizer then reports the toolkit's own objects,
    // made and freed across threads whose locks it cannot see in the
    // uninstrumented libraries.
    GTEST_SKIP() << "the toolkit's thread pool, out of ThreadSanitizer's sight";
#endif
    Run("DoMandelbrot", {Press("OK")});
    Colouring c = ThroughPalette("ocean");
    c.Density = 4;
    c.Smooth = false;
    Run("Formula", {[this](QDialog& dialog) {
            // The dialog has the keyboard, as the desktop gives it.
            dialog.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            TPalettePanel& panel = Panel();
            int opened = 0, saved = 0, inside = 0;
            panel.OpenPaletteDialog = [&] { return ++opened, QString(); };
            panel.SavePaletteDialog = [&] { return ++saved, QString(); };
            panel.ExecuteColorDialog = [&](const QColor&, QWidget*) { return ++inside, std::optional<QColor>(); };
            // Keys go to the control that has the keyboard, through the
            // toolkit's shortcuts first, as the desktop's do.
            const auto tap = [&dialog](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
                QWidget* focus = dialog.focusWidget();
                QTest::keyClick(focus != nullptr ? focus : &dialog, key, modifiers);
            };
            const auto alt = [&tap](Qt::Key key) { tap(key, Qt::AltModifier); };
            // Handles events until `done`; a generous bound turns a key
            // that never acts into a failure.
            const auto until = [](const std::function<bool()>& done) {
                QElapsedTimer bound;
                bound.start();
                while (!done() && bound.elapsed() < 60000)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                return done();
            };
            alt(Qt::Key_C);
            ASSERT_TRUE(until([&] { return panel.ThroughPalette->isChecked(); }));
            alt(Qt::Key_P);
            EXPECT_EQ(dialog.focusWidget(), panel.PaletteList);
            tap(Qt::Key_Down);
            tap(Qt::Key_Down);
            alt(Qt::Key_D);
            EXPECT_EQ(dialog.focusWidget(), panel.Density);
            panel.Density->selectAll();
            tap(Qt::Key_4);
            alt(Qt::Key_L);
            EXPECT_EQ(dialog.focusWidget(), panel.OffsetSlider);
            alt(Qt::Key_N);
            ASSERT_TRUE(until([&] { return !panel.Smooth->isChecked(); }));
            alt(Qt::Key_H);
            ASSERT_TRUE(until([&] { return opened == 1; }));
            alt(Qt::Key_E);
            ASSERT_TRUE(until([&] { return saved == 1; }));
            alt(Qt::Key_I);
            ASSERT_TRUE(until([&] { return inside == 1; }));
            ClickButton(&dialog, "OKButton");
        }});
    ExpectShows(c);
}
