// The Julia, Mandelbrot, Lyapounov and Extra Lyapounov commands driven
// through the drawing dialog as a user drives them.
#include <QLabel>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/draw.h"
#include "engine/parameters.h"
#include "engine/start_up.h"
#include "forms_fixture.h"
#include "platform/float_env.h"
#include "ui/colors.h"

namespace {

using DrawingTest = FormsTest;

// The image the engine draws for the given texts, on an image of the main
// window's size with the test's small area.
PixelBuffer Expected(void (*draw)(TFractal&), TColor base = 255)
{
    // Declared before the fractal so that it is destroyed after it: Initialize hands the engine
    // this bitmap's canvas, and the engine draws there.
    TBitmap bitmap;
    bitmap.SetSize(809, 638);
    TFractal fractal;
    fractal.Initialize(bitmap.Canvas, base, 809, 638);
    fractal.SetFormula(0);
    // Narrowed after Initialize, so the drawing covers 48 x 36 points while the bitmap keeps its
    // 809 x 638. Comparing the full buffers therefore also checks that the pixels outside the area
    // were left as they were.
    fractal.Width = 48;
    fractal.Height = 36;
    // A plain function pointer, so the lambdas passed here can capture nothing. Each one stores
    // the dialog's texts in the engine first and then draws.
    draw(fractal);
    return bitmap.Pixels();
}

// The refused text comes back between quotes exactly as typed, so "1,5" in an integer field gives
// "'1,5' n'est pas une valeur entière correcte."
QString NotAnInteger(const char* text) { return QStringLiteral("'%1' n'est pas une valeur entière correcte.").arg(QString::fromUtf8(text)); }
QString NotAFloat(const char* text)
{
    return QStringLiteral("'%1' n'est pas une valeur en virgule flottante correcte.").arg(QString::fromUtf8(text));
}
// Expected for a well-formed number too large for its field: "1e39" for a float, whose largest
// value is about 3.4e38, or "1e400" for a double. A text that is no number gets the NotAFloat
// message instead.
const QString Overflow = QStringLiteral("Débordement en virgule flottante.");

// Zero in every field that a dialog stores; the tests type no zero.
void ClearStoredFields(TFractal& f)
{
    f.OffsetX = f.OffsetY = f.EscapeBound = f.WarmupIterations = f.ExponentIterations = 0;
    f.ZRe = f.ZIm = f.CRe = f.CIm = f.Zoom = 0;
    f.InitialX = f.BaseX = f.BaseY = f.StretchX = f.StretchY = 0;
}

} // namespace

// Each command runs with the dialog's own default texts, and the window's picture is compared with
// one that a separate engine draws from the same texts. Mandelbrot runs over what Julia left, so
// its comparison also shows that nothing of Julia remains in the picture.
TEST_F(DrawingTest, JuliaAndMandelbrotFromTheirDefaults)
{
    Run("DoJulia", {Press("OK")});
    // The drawing sets Z point by point and keeps C.
    EXPECT_EQ(Engine().CRe, 0.5f);
    EXPECT_EQ(Engine().CIm, -0.5f);
    EXPECT_EQ(Engine().Zoom, 200.0f);
    // The bound is stored squared: the default text "200" gives 200 * 200 = 40000.
    EXPECT_EQ(Engine().EscapeBound, 40000);
    EXPECT_EQ(Engine().OffsetX, 0);
    EXPECT_EQ(Engine().OffsetY, 0);
    EXPECT_EQ(Main().Bitmap->Pixels(), Expected([](TFractal& f) {
                  StoreTexts(f, DefaultTexts(JuliaFields));
                  f.DrawJulia();
              }));

    Run("DoMandelbrot", {Press("OK")});
    EXPECT_EQ(Main().Bitmap->Pixels(), Expected([](TFractal& f) {
                  StoreTexts(f, DefaultTexts(MandelbrotFields));
                  f.DrawMandelbrot();
              }));

    // The image redraw put the drawing on the window at (0, 0); beyond it the
    // window stays black.
    for (const QPoint p : {QPoint(0, 0), QPoint(24, 18), QPoint(47, 35), QPoint(808, 637)})
        EXPECT_EQ(SurfacePixel(p.x(), p.y()), Main().Bitmap->ScanLine(p.y())[p.x()]) << p.x() << "," << p.y();
    // Columns run from 0 to 808 and rows from 0 to 637, so x = 809 and y = 638 are the first
    // positions past the image.
    EXPECT_EQ(SurfacePixel(809, 0), 0u);
    EXPECT_EQ(SurfacePixel(0, 638), 0u);
    EXPECT_TRUE(CursorIsDefault());
    // Checked before the loop below, whose refused bounds each put up an error box.
    EXPECT_TRUE(errors.empty());

    // Both store the real part in ZRe and CRe and the imaginary part in ZIm
    // and CIm; a bad bound, read last, shows what was stored before drawing.
    const struct {
        const char* command;
        // Expected parts as floats. The decimal constants are long double, so each is rounded to
        // float once rather than passing through double on the way.
        float re, im;
    } pairs[] = {
        {"DoJulia", 0.5f, -0.5f},
        {"DoMandelbrot", static_cast<float>(0.31L), static_cast<float>(-0.002L)},
    };
    for (const auto& p : pairs) {
        // The unreadable bound ends the command before it draws. That matters for ZRe and ZIm,
        // which a Julia drawing overwrites at every point.
        Run(p.command, {TypeAndPress({{"SetSizeValue", "x"}}, "OK")});
        EXPECT_EQ(Engine().ZRe, p.re) << p.command;
        EXPECT_EQ(Engine().CRe, p.re) << p.command;
        EXPECT_EQ(Engine().ZIm, p.im) << p.command;
        EXPECT_EQ(Engine().CIm, p.im) << p.command;
    }
}

// System colours come from one fixed table, not the desktop's palette, so
// that a view gives the program's pixels in the renderer too. "Premier
// bizarre" with base colour 0 gives negative colour values.
TEST_F(DrawingTest, ViewDrawsTheSamePixelsWhateverTheDesktopTheme)
{
    // A copy of the current palette with four roles turned to a colour that the expected picture
    // does not take into account. If a system colour came from the desktop, the comparison at the
    // end would fail.
    QPalette themed = QApplication::palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::Text})
        themed.setColor(role, QColor(120, 30, 200));
    QApplication::setPalette(themed);
    // The whole designed area: its deep points reach the grey elements.
    Main().SetArea(DesignedWidth, DesignedHeight);
    // The answer the colour dialog will give when ColorSelection is clicked. Black becomes base
    // colour 0, which the view must report below.
    colorChoice = QColor(0, 0, 0);
    // The formula has to be chosen before the drawing command, since the drawing uses the one in
    // force. RadioButton7 must show up as FormulaIndex 7 in the view.
    Run("Formula", {[](QDialog& dialog) {
            dialog.findChild<QRadioButton*>(QStringLiteral("RadioButton7"))->setChecked(true);
            ClickButton(&dialog, "OKButton");
        }});
    Run("DoMandelbrot", {[](QDialog& dialog) {
            ClickButton(&dialog, "ColorSelection");
            ClickButton(&dialog, "OK");
        }});
    // The palette belongs to the whole application. It is put back before the first ASSERT,
    // because a failing ASSERT leaves the test at once and would pass the themed colours on to
    // later tests.
    QApplication::setPalette(QPalette());
    ASSERT_TRUE(Main().Session.LastDrawn());
    const View view = LastView();
    EXPECT_EQ(view.Kind, FractalKind::Mandelbrot);
    EXPECT_EQ(view.BaseColor, 0);
    EXPECT_EQ(view.EscapeTime.FormulaIndex, 7);

    // A second engine gets nothing but the view. BindAtStart is given no size here, so its default
    // has to match the area set above for the two buffers to be equal.
    TBitmap bitmap;
    TFractal fractal;
    BindAtStart(fractal, bitmap);
    ApplyView(fractal, view);
    Draw(fractal, view.Kind);
    EXPECT_EQ(Main().Bitmap->Pixels(), bitmap.Pixels());
    const TPixel classicGrey = 0x00808080; // elements 16 and 17, (128, 128, 128)
    // At least one grey pixel must be present. Without it the equality above could hold though no
    // system colour had been drawn, and the test would prove nothing about the theme.
    EXPECT_NE(std::count(bitmap.Pixels().begin(), bitmap.Pixels().end(), classicGrey), 0);
}

TEST_F(DrawingTest, TypedValuesLandInTheEngine)
{
    // Point and comma both serve as decimal separator: "0.25" and "-0,75" are read alike, and
    // "1,5e2" gives 150. The values chosen for the float fields are exact in binary, so they can
    // be compared for equality.
    Run("DoJulia", {TypeAndPress({{"XInput", "12"},
                                  {"YInput", "-7"},
                                  {"RInput", "0.25"},
                                  {"IInput", "-0,75"},
                                  {"ZoomEdit", "1,5e2"},
                                  {"SetSizeValue", "46341"}},
                                 "OK")});
    EXPECT_EQ(Engine().OffsetX, 12);
    EXPECT_EQ(Engine().OffsetY, -7);
    EXPECT_EQ(Engine().CRe, 0.25f);
    EXPECT_EQ(Engine().CIm, -0.75f);
    EXPECT_EQ(Engine().Zoom, 150.0f);
    // The square wraps to 32 bits: 46341 * 46341 = 2147488281 is above 2147483647, and taking off
    // 4294967296 leaves -2147479015. The negative bound is kept as it is.
    EXPECT_EQ(Engine().EscapeBound, static_cast<std::int32_t>(46341LL * 46341 - (1LL << 32)));

    Run("DoMandelbrot", {TypeAndPress({{"SetSizeValue", "0"}}, "OK")});
    // A squared bound of 0 is replaced by 1000.
    EXPECT_EQ(Engine().EscapeBound, 1000);
    Run("DoMandelbrot", {TypeAndPress({{"SetSizeValue", "65536"}}, "OK")});
    // 65536 * 65536 is exactly 2 to the power 32, which wraps to 0 and so ends at 1000 like a
    // typed 0.
    EXPECT_EQ(Engine().EscapeBound, 1000);

    Run("DoLyapounov", {TypeAndPress({{"ZoomEdit", "3"}, {"SetSizeValue", "0"}}, "OK")});
    EXPECT_EQ(Engine().WarmupIterations, 3);
    // The iteration counts are neither squared nor replaced: a typed 0 stays 0 here, unlike the
    // bound of the other two commands.
    EXPECT_EQ(Engine().ExponentIterations, 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(DrawingTest, LyapounovFromItsDefaultsShowsItsControlsAgain)
{
    Run("DoLyapounov", {Press("OK")});
    EXPECT_EQ(Engine().WarmupIterations, 400);
    EXPECT_EQ(Engine().ExponentIterations, 800);
    EXPECT_EQ(Main().Bitmap->Pixels(), Expected([](TFractal& f) {
                  StoreTexts(f, DefaultTexts(LyapunovCountFields));
                  f.DrawLyapunov();
              }));
    EXPECT_EQ(SurfacePixel(10, 10), Main().Bitmap->ScanLine(10)[10]);
    // The dialog is closed by now, so isVisible would be false for its children whatever their own
    // state. isHidden tells whether a control itself was hidden, which is what the next command
    // would inherit.
    for (const char* name :
         {"RDisplay", "IDisplay", "RInput", "IInput", "XInput", "YInput", "XDisplay", "YDisplay", "CenterButton"})
        EXPECT_FALSE(Select().findChild<QWidget*>(name)->isHidden()) << name;
}

// In this configuration the shared edit boxes feed the Lyapunov rates: SetSizeValue gives BaseY,
// here 50, and the other four fields come from the default texts.
TEST_F(DrawingTest, ExtraLyapounovStoresTheRatesAsTypedAndDrawsNothing)
{
    Run("InitLyapounov", {TypeAndPress({{"SetSizeValue", "50"}}, "OK")});
    EXPECT_EQ(Engine().InitialX, 0.5);
    // The rates are doubles. A value that had passed through a float on its way would not equal
    // 3.54 or 1.02 exactly.
    EXPECT_EQ(Engine().BaseX, 3.54);
    EXPECT_EQ(Engine().BaseY, 50.0);
    EXPECT_EQ(Engine().StretchX, 1.02);
    EXPECT_EQ(Engine().StretchY, 1.02);
    EXPECT_TRUE(BitmapAllWhite());
    EXPECT_EQ(SurfacePixel(0, 0), 0xFFFFFFu); // the image redraw
    for (const char* name : {"CenterButton", "ColorSelection", "ColorPick", "YDisplay", "YInput"})
        EXPECT_FALSE(Select().findChild<QWidget*>(name)->isHidden()) << name;
}

TEST_F(DrawingTest, EachConfigurationSetsItsCaptionsTextsAndVisibility)
{
    // Controls in rows; columns Julia, Mandelbrot, Lyapounov, Extra Lyapounov.
    const struct {
        const char* name;
        // One entry for each command, in the order of the commands array below. The word hidden
        // marks a control that the configuration does not show, as opposed to one that is shown
        // without text.
        const char* shown[4];
    } table[] = {
        {"ZoomLabel", {"Zoom", "Zoom", "Itérations X", "Base en X"}},
        {"ZoomEdit", {"200", "200", "400", "3,54"}},
        {"SetSize", {"Borne", "Borne", "Itérations Y", "Base en Y"}},
        {"SetSizeValue", {"200", "200", "800", "3,45"}},
        {"RDisplay", {"Partie réelle de Z", "Partie réelle de C", "hidden", "Etirement X"}},
        {"RInput", {"0,5", "0,31", "hidden", "1,02"}},
        {"IDisplay", {"Partie imaginaire de Z", "Partie imaginaire de C", "hidden", "Etirement Y"}},
        {"IInput", {"-0,5", "-0,002", "hidden", "1,02"}},
        {"XDisplay", {"Décalage en X", "Décalage en X", "hidden", "X initial"}},
        {"XInput", {"0", "0", "hidden", "0,5"}},
        {"YDisplay", {"Décalage en Y", "Décalage en Y", "hidden", "hidden"}},
        {"YInput", {"0", "0", "hidden", "hidden"}},
        {"CenterButton", {"Centrer", "Centrer", "hidden", "hidden"}},
        {"ColorSelection", {"Couleur", "Couleur", "Couleur", "hidden"}},
        {"ColorPick", {"", "", "", "hidden"}},
        {"OK", {"OK", "OK", "OK", "OK"}},
        {"Cancel", {"Annuler", "Annuler", "Annuler", "Annuler"}},
    };
    // The index is also the column in the table above, so the two must keep the same order.
    const char* const commands[] = {"DoJulia", "DoMandelbrot", "DoLyapounov", "InitLyapounov"};

    // Every configuration follows every other, each time over what the one
    // before left in the dialog.
    for (const int column : {3, 0, 2, 1, 3, 2, 0, 1, 2, 3, 1, 0}) {
        Run(commands[column], {[&](QDialog& dialog) {
                EXPECT_EQ(dialog.windowTitle(), "Choisir les paramètres de dessin");
                for (const auto& row : table)
                    EXPECT_EQ(Shown(dialog.findChild<QWidget*>(row.name)), QString::fromUtf8(row.shown[column]))
                        << commands[column] << ": " << row.name;
                // Cancelling stores and draws nothing, so what one pass hands to the next is the
                // state of the dialog itself.
                ClickButton(&dialog, "Cancel");
            }});
    }
}

TEST_F(DrawingTest, CancellingChangesNothingButRedrawsTheImage)
{
    for (const char* command : DialogCommands()) {
        // A copy of the engine's fields taken before the command, to be compared with the fields
        // after it.
        const EngineFields before(Engine());
        // Clearing leaves the window black over a white bitmap. The white pixel checked at the far
        // corner (808, 637) can then only come from the redraw that follows Annuler.
        Main().ClearClick();
        // ZoomEdit and SetSizeValue are shown in all four configurations, so the same two entries
        // serve whichever command is run. Both texts are valid numbers, so no error box would hide
        // a store made by mistake.
        Run(command, {TypeAndPress({{"ZoomEdit", "3"}, {"SetSizeValue", "4"}}, "Cancel")});
        EXPECT_EQ(EngineFields(Engine()), before) << command;
        EXPECT_TRUE(BitmapAllWhite()) << command;
        EXPECT_EQ(SurfacePixel(808, 637), 0xFFFFFFu) << command;
    }
    // The close box cancels too.
    Run("DoJulia", {[](QDialog& dialog) { dialog.close(); }});
    // Still the starting value: every command so far in this test was cancelled.
    EXPECT_EQ(Engine().Zoom, 0.0f);
    EXPECT_TRUE(errors.empty());
}

// For every case one entry gets a bad text and the others good ones. The fields read before it
// must hold their new values and those after it must still be 0, which pins down the order of
// reading and storing as well as the message.
TEST_F(DrawingTest, AConversionErrorEndsTheCommandAtItsRead)
{
    // Each command's entries in the order they are read, and the engine
    // fields in the order they are stored with the values the entries give.
    struct Read {
        const char* edit;
        const char* text;
    };
    struct Stored {
        const char* field;
        // A double holds each int32, float and double field without loss, so one comparison works
        // for all the fields.
        double (*get)(const TFractal&);
        double value;
    };
    const struct Command {
        const char* item;
        std::vector<Read> reads;
        // More fields than reads for Julia: RInput feeds ZRe and CRe, IInput feeds ZIm and CIm.
        // The values are exact as floats, and the bound is the square of the typed 10.
        std::vector<Stored> stored;
    } julia{"DoJulia",
            {{"XInput", "5"}, {"YInput", "6"}, {"RInput", "0,25"}, {"IInput", "0,75"}, {"ZoomEdit", "300"},
             {"SetSizeValue", "10"}},
            {{"OffsetX", [](const TFractal& f) -> double { return f.OffsetX; }, 5},
             {"OffsetY", [](const TFractal& f) -> double { return f.OffsetY; }, 6},
             {"ZRe", [](const TFractal& f) -> double { return f.ZRe; }, 0.25},
             {"ZIm", [](const TFractal& f) -> double { return f.ZIm; }, 0.75},
             {"CRe", [](const TFractal& f) -> double { return f.CRe; }, 0.25},
             {"CIm", [](const TFractal& f) -> double { return f.CIm; }, 0.75},
             {"Zoom", [](const TFractal& f) -> double { return f.Zoom; }, 300},
             {"EscapeBound", [](const TFractal& f) -> double { return f.EscapeBound; }, 100}}},
        lyapounov{"DoLyapounov",
                  {{"ZoomEdit", "3"}, {"SetSizeValue", "4"}},
                  {{"WarmupIterations", [](const TFractal& f) -> double { return f.WarmupIterations; }, 3},
                   {"ExponentIterations", [](const TFractal& f) -> double { return f.ExponentIterations; }, 4}}},
        extra{"InitLyapounov",
              {{"XInput", "0,125"}, {"ZoomEdit", "3,5"}, {"SetSizeValue", "3,25"}, {"RInput", "1,5"}, {"IInput", "2"}},
              {{"InitialX", [](const TFractal& f) { return f.InitialX; }, 0.125},
               {"BaseX", [](const TFractal& f) { return f.BaseX; }, 3.5},
               {"BaseY", [](const TFractal& f) { return f.BaseY; }, 3.25},
               {"StretchX", [](const TFractal& f) { return f.StretchX; }, 1.5},
               {"StretchY", [](const TFractal& f) { return f.StretchY; }, 2}}};

    const struct {
        const Command* command;
        const char* edit;  // the entry given a bad text
        const char* text;
        // An integer field answers "99999999999" with the same message as letters, though it is a
        // matter of size. The floating-point fields keep the two apart.
        QString message;   // what the error box shows
        // Counted in the stored list, not in the reads. A bad IInput keeps 3 fields, OffsetX,
        // OffsetY and ZRe, because CRe is stored after ZIm. A bad ZoomEdit keeps 6, since both
        // parts are then stored twice.
        std::size_t kept;  // how many fields are stored before the failing read
    } cases[] = {
        {&julia, "XInput", "abc", NotAnInteger("abc"), 0},
        {&julia, "YInput", "1,5", NotAnInteger("1,5"), 1},
        {&julia, "RInput", "", NotAFloat(""), 2},
        {&julia, "IInput", "1e39", Overflow, 3},
        {&julia, "ZoomEdit", "2..", NotAFloat("2.."), 6},
        {&julia, "SetSizeValue", "99999999999", NotAnInteger("99999999999"), 7},
        {&lyapounov, "ZoomEdit", "400,5", NotAnInteger("400,5"), 0},
        {&lyapounov, "SetSizeValue", " ", NotAnInteger(" "), 1},
        {&extra, "XInput", "x", NotAFloat("x"), 0},
        {&extra, "ZoomEdit", "1e400", Overflow, 1},
        {&extra, "SetSizeValue", "3.4.5", NotAFloat("3.4.5"), 2},
        {&extra, "RInput", "inf", NotAFloat("inf"), 3},
        {&extra, "IInput", "nan", NotAFloat("nan"), 4},
    };

    for (const auto& c : cases) {
        const std::string name = std::string(c.command->item) + " " + c.edit;
        // Puts the fields back to 0, so that a value left by the case before cannot pass for one
        // stored by this case.
        ClearStoredFields(Engine());
        Main().ClearClick();
        errors.clear();

        std::vector<std::pair<const char*, QString>> entries;
        // Compared as string_view, since == between two const char* would compare addresses and
        // not letters. The entry under test takes the bad text, the others keep their good one.
        for (const Read& r : c.command->reads)
            entries.emplace_back(r.edit, QString::fromUtf8(std::string_view(r.edit) == c.edit ? c.text : r.text));
        // Disarmed on purpose: finding the trap armed afterwards shows that the command armed it,
        // even though it ended in an error.
        fp::DisarmInvalidTrap();
        Run(c.command->item, {TypeAndPress(entries, "OK")});

        // An ASSERT, because the lines below read errors[0].
        ASSERT_EQ(errors.size(), 1u) << name;
        EXPECT_EQ(errors[0].Caption, "Ui_tests") << name;
        EXPECT_EQ(errors[0].Text, c.message) << name;
        EXPECT_EQ(errors[0].PictureCursor, Qt::WaitCursor) << name; // the reads run under the hourglass
        EXPECT_TRUE(CursorIsDefault()) << name;
        EXPECT_TRUE(fp::InvalidTrapArmed()) << name;
        EXPECT_TRUE(BitmapAllWhite()) << name;     // nothing drawn
        EXPECT_EQ(SurfacePixel(0, 0), 0u) << name; // no image redraw
        for (std::size_t i = 0; i < c.command->stored.size(); ++i) {
            const Stored& s = c.command->stored[i];
            // With kept = 2 the fields at 0 and 1 must have their new values and the field at 2
            // and those after it must be 0.
            EXPECT_EQ(s.get(Engine()), i < c.kept ? s.value : 0.0) << name << ": " << s.field;
        }
    }
}

TEST_F(DrawingTest, AnErrorLeavesNoControlHiddenForTheNextCommand)
{
    // The command fails at its first read, while the controls that Lyapounov does not use are
    // hidden. The Julia dialog opened next has to show them again.
    Run("DoLyapounov", {TypeAndPress({{"ZoomEdit", "abc"}}, "OK")});
    ASSERT_EQ(errors.size(), 1u);
    Run("DoJulia", {[](QDialog& dialog) {
            for (const char* name : {"RDisplay", "IDisplay", "RInput", "IInput", "XInput", "YInput", "XDisplay",
                                     "YDisplay", "CenterButton", "ColorSelection", "ColorPick"})
                EXPECT_TRUE(dialog.findChild<QWidget*>(name)->isVisible()) << name;
            ClickButton(&dialog, "OK");
        }});
    // Still the one error from Lyapounov: Julia adds none.
    EXPECT_EQ(errors.size(), 1u);
    // The square of 200, so the bound came from Julia's own default and not from the 800 that
    // Lyapounov puts in the same box.
    EXPECT_EQ(Engine().EscapeBound, 40000);
}

// XInput holds the X offset for Julia and Mandelbrot but the initial X for Extra Lyapounov. The
// offsets typed first must come back after the box has served for the other value, whether that
// dialog ended with OK or Annuler.
TEST_F(DrawingTest, ExtraLyapounovGivesTheOffsetsBackToJuliaAndMandelbrot)
{
    Run("DoJulia", {TypeAndPress({{"XInput", "12"}, {"YInput", "-7"}}, "OK")});
    Run("InitLyapounov", {TypeAndPress({{"XInput", "0,25"}}, "OK")});
    EXPECT_EQ(Engine().InitialX, 0.25);
    Run("InitLyapounov", {TypeAndPress({{"XInput", "0,75"}}, "Cancel")});
    Run("DoMandelbrot", {[](QDialog& dialog) {
            EXPECT_EQ(Shown(dialog.findChild<QWidget*>("XDisplay")), "Décalage en X");
            EXPECT_EQ(Shown(dialog.findChild<QWidget*>("XInput")), "12");
            EXPECT_EQ(Shown(dialog.findChild<QWidget*>("YInput")), "-7");
            ClickButton(&dialog, "OK");
        }});
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Engine().OffsetX, 12);
    EXPECT_EQ(Engine().OffsetY, -7);
    // The value from the dialog closed with OK. The 0,75 typed before Annuler did not reach the
    // engine.
    EXPECT_EQ(Engine().InitialX, 0.25);

    // Centrer sets both offsets to "0".
    Run("DoJulia", {[](QDialog& dialog) {
            ClickButton(&dialog, "CenterButton");
            EXPECT_EQ(Shown(dialog.findChild<QWidget*>("XInput")), "0");
            EXPECT_EQ(Shown(dialog.findChild<QWidget*>("YInput")), "0");
            ClickButton(&dialog, "OK");
        }});
    EXPECT_EQ(Engine().OffsetX, 0);
    EXPECT_EQ(Engine().OffsetY, 0);
}

TEST_F(DrawingTest, TheColourButtonWritesTheBaseColourAtOnce)
{
    // The swatch shows its colour as the Base role of its palette. It is read anew at each call,
    // so the checks before and after a click see the change.
    const auto swatch = [this] { return Select().ColorPick->palette().color(QPalette::Base); };

    colorChoice = QColor(0, 0, 255);
    Run("DoJulia", {[&](QDialog& dialog) {
            // The base colour 255 is red: a TColor keeps red in its low byte and blue in its
            // third, so blue reads 0x00FF0000.
            EXPECT_EQ(swatch(), QColor(255, 0, 0));
            ClickButton(&dialog, "ColorSelection");
            EXPECT_EQ(swatch(), QColor(0, 0, 255));
            ClickButton(&dialog, "Cancel");
        }});
    ASSERT_EQ(colorDialogSeeds.size(), 1u);
    EXPECT_EQ(colorDialogSeeds[0], QColor(255, 0, 0)); // opened on the base colour 255
    EXPECT_EQ(Engine().BaseColor, 0x00FF0000);         // kept after Annuler
    EXPECT_EQ(Select().CurrentColor, 0x00FF0000);

    // Cancelling the colour dialog changes nothing; the next dialog shows the
    // colour in force and seeds the colour dialog with it.
    colorChoice.reset();
    // With colorChoice empty the colour dialog is cancelled. The swatch is checked on opening, and
    // the seed afterwards.
    Run("DoLyapounov", {[&](QDialog& dialog) {
            EXPECT_EQ(swatch(), QColor(0, 0, 255));
            ClickButton(&dialog, "ColorSelection");
            ClickButton(&dialog, "Cancel");
        }});
    ASSERT_EQ(colorDialogSeeds.size(), 2u);
    EXPECT_EQ(colorDialogSeeds[1], QColor(0, 0, 255));
    EXPECT_EQ(Engine().BaseColor, 0x00FF0000);
    EXPECT_EQ(swatch(), QColor(0, 0, 255));

    // The next drawing uses it.
    Run("DoJulia", {Press("OK")});
    // The expected picture takes the blue base colour explicitly, since Expected would otherwise
    // draw with 255.
    EXPECT_EQ(Main().Bitmap->Pixels(), Expected(
                                           [](TFractal& f) {
                                               StoreTexts(f, DefaultTexts(JuliaFields));
                                               f.DrawJulia();
                                           },
                                           0x00FF0000));
}

TEST_F(DrawingTest, DialogLayoutKeysAndTabOrder)
{
    const struct {
        const char* name;
        // Left, top, width and height in the dialog. For a label just the corner is compared,
        // because its width follows the caption and the font.
        QRect geometry;
    } layout[] = {
        {"ZoomLabel", {8, 12, 27, 13}},      {"ZoomEdit", {80, 8, 57, 21}},      {"SetSize", {8, 44, 28, 13}},
        {"SetSizeValue", {80, 40, 57, 21}},  {"RDisplay", {168, 12, 80, 13}},    {"RInput", {279, 8, 89, 21}},
        {"IDisplay", {168, 43, 102, 13}},    {"IInput", {279, 40, 89, 21}},      {"XDisplay", {8, 94, 71, 13}},
        {"XInput", {88, 88, 49, 21}},        {"YDisplay", {8, 126, 71, 13}},     {"YInput", {88, 121, 49, 21}},
        {"CenterButton", {168, 88, 90, 25}}, {"ColorSelection", {168, 120, 90, 25}}, {"ColorPick", {144, 121, 17, 21}},
        {"Cancel", {280, 88, 89, 25}},       {"OK", {280, 120, 90, 25}},
    };
    // A label keeps its designed corner and takes the width of its caption.
    for (const auto& l : layout) {
        const QWidget* control = Select().findChild<QWidget*>(l.name);
        if (qobject_cast<const QLabel*>(control)) {
            EXPECT_EQ(control->pos(), l.geometry.topLeft()) << l.name;
            EXPECT_EQ(control->size(), control->sizeHint()) << l.name;
        } else {
            EXPECT_EQ(control->geometry(), l.geometry) << l.name;
        }
    }
    EXPECT_EQ(Select().size(), QSize(377, 151));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    EXPECT_EQ(Select().minimumSize(), Select().maximumSize());
    for (const char* name : {"ZoomEdit", "SetSizeValue", "RInput", "IInput", "XInput", "YInput"})
        EXPECT_EQ(Select().findChild<QLineEdit*>(name)->maxLength(), 15) << name;
    EXPECT_TRUE(Select().OK->isDefault());

    Run("DoJulia", {[](QDialog& dialog) {
            // OK has the focus first; Tab follows the designed order.
            std::vector<QString> order{dialog.focusWidget()->objectName()};
            // Eleven Tabs after the first name: the dialog has eleven stops, so the last Tab must
            // come round to OK again.
            for (int i = 0; i < 11; ++i) {
                // The key goes to the widget that has the focus at that moment, asked for again on
                // each turn.
                QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
                order.push_back(dialog.focusWidget()->objectName());
            }
            EXPECT_EQ(order, (std::vector<QString>{"OK", "Cancel", "RInput", "IInput", "XInput", "YInput", "ZoomEdit",
                                                   "SetSizeValue", "CenterButton", "ColorSelection", "ColorPick",
                                                   "OK"}));
            // Escape does nothing; Enter in an edit box presses OK.
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Escape);
            // A plain QDialog closes on Escape, so this holds only because the dialog handles the
            // key itself.
            EXPECT_TRUE(dialog.isVisible());
            Type(dialog.findChild<QLineEdit*>("ZoomEdit"), "250");
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
            EXPECT_FALSE(dialog.isVisible());
        }});
    // The typed 250 reached the engine, so Enter accepted the dialog rather than just closing it.
    EXPECT_EQ(Engine().Zoom, 250.0f);
}

TEST_F(DrawingTest, NoTextTypedInAnyFieldStopsTheProgram)
{
    // Odd texts for every entry of every configuration: each command ends
    // either with its drawing or with the error box, and the program goes on.
    const QString odd[] = {
        "",          " ",         "\t",         "-",          "+,",         "1e999",       "-1e-999",
        "0x1F",      "1,2,3",     "--5",        "١٢",         "１２",       "½",           "é",
        "%s%n%d",    "'\"<&>",    "0",          "-0",         "1e-46",      "3,4e38",      "3,5e38",
        "2147483648", "-2147483648", "9999999999999999999", "😀", "1 2",      "  -0,5  ",    "∞",
    };
    const struct {
        const char* command;
        std::vector<const char*> entries;
    } commands[] = {
        {"DoJulia", {"ZoomEdit", "SetSizeValue", "RInput", "IInput", "XInput", "YInput", "ColorPick"}},
        {"DoMandelbrot", {"ZoomEdit", "SetSizeValue", "RInput", "IInput", "XInput", "YInput"}},
        {"DoLyapounov", {"ZoomEdit", "SetSizeValue", "ColorPick"}},
        {"InitLyapounov", {"ZoomEdit", "SetSizeValue", "RInput", "IInput", "XInput"}},
    };
    // The 28 texts go into 21 entries, 588 commands in all, and the tiny area keeps each drawing
    // short.
    Main().SetArea(6, 4);
    for (const auto& c : commands)
        for (const char* entry : c.entries)
            for (const QString& text : odd) {
                errors.clear();
                Run(c.command, {TypeAndPress({{entry, text}}, "OK")});
                // At most one box, since a command ends at the first entry it cannot read.
                EXPECT_LE(errors.size(), 1u) << c.command << " " << entry << " " << text.toStdString();
                EXPECT_TRUE(CursorIsDefault()) << c.command << " " << entry << " " << text.toStdString();
            }
    // Still drawing.
    errors.clear();
    // Centrer first, so that both offsets are 0 whatever texts the loop left in their boxes.
    Run("DoJulia", {[](QDialog& dialog) {
            ClickButton(&dialog, "CenterButton");
            ClickButton(&dialog, "OK");
        }});
    EXPECT_TRUE(errors.empty());
}
