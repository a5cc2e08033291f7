// Image > Exporter…: the view on the screen, at another size, into a file,
// in the background; the window's picture and engine stay as they were.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QWheelEvent>

#include "engine/draw.h"
#include "engine/start_up.h"
#include "engine/view_scaling.h"
#include "engine/view_text.h"
#include "forms_fixture.h"
#include "ui/user_settings.h"
#include "platform/codecs/picture_format.h"
#include "platform/float_env.h"
#include "tests/support/test_files.h"
#include "ui/export_dialog.h"
#include "ui/status_line.h"

namespace {

// Stands in for the export dialog: a test sets request, triggers Export and looks at the status
// line, the errors and the folder. The files go to a temporary folder of the test's own, so a
// check that it is empty concerns that test alone.
class ExportTest : public FormsTest {
protected:
    ExportTest()
    {
        // The function reads request when Export runs, so a test sets it beforehand. An empty
        // request acts as a cancelled dialog. The name must be one that WindowPictureFile accepts,
        // as its result is dereferenced directly.
        Main().ExportDialog = [this]() -> std::optional<ExportRequest> {
            if (!request)
                return std::nullopt;
            return ExportRequest{request->Width, request->Height, *WindowPictureFile(PathOf(request->Name))};
        };
    }
    std::string PathOf(const std::string& name) const { return folder.filePath(QString::fromStdString(name)).toStdString(); }
    QString Said() { return Main().Status->Message->text(); }

    struct Asked {
        std::int32_t Width, Height;
        std::string Name;
    };
    std::optional<Asked> request;
    // Removed with its contents when the fixture is destroyed.
    QTemporaryDir folder;
};

// The picture a fresh engine draws of `view` at width x height.
PixelBuffer Drawn(const View& view, std::int32_t width, std::int32_t height)
{
    // The engine is bound at the wanted size first, then takes the view, then draws. The bitmap is
    // declared first so that it outlives the engine drawing on it.
    TBitmap bitmap;
    TFractal fractal;
    BindAtStart(fractal, bitmap, width, height);
    ApplyView(fractal, view);
    Draw(fractal, view.Kind);
    return bitmap.Pixels();
}

} // namespace

TEST_F(ExportTest, WritesTheViewAtTheSizeAskedAndLeavesTheWindowAlone)
{
    // One escape-time view and one Lyapunov view, so that both kinds go through the scaling and
    // the export.
    for (const char* command : {"DoMandelbrot", "DoLyapounov"}) {
        SCOPED_TRACE(command);
        Run(command, {Press("OK")});
        const View view = LastView();
        // Copies taken before the export, to show afterwards that neither the window's picture nor
        // its engine was touched.
        const PixelBuffer window = Main().Bitmap->Pixels();
        const EngineFields fields(Engine());
        // The 5 extra rows give the file other proportions than the window, so the view cannot
        // simply be doubled.
        request = Asked{2 * AreaWidth, 2 * AreaHeight + 5, "grand.png"};
        Run("Export");
        ASSERT_TRUE(errors.empty()) << errors.front().Text.toStdString();
        EXPECT_EQ(Said(), QString::fromStdString("Image exportée : " + PathOf("grand.png")));
        EXPECT_EQ(RememberedPictureFolder(), folder.path()); // where the next dialogs open
        EXPECT_EQ(Main().Bitmap->Pixels(), window);
        EXPECT_EQ(EngineFields(Engine()), fields);

        TBitmap exported;
        const auto comments = LoadPicture(PathOf("grand.png"), exported, ImageFormat::Png);
        const auto scaled = ScaledView(view, {AreaWidth, AreaHeight}, {2 * AreaWidth, 2 * AreaHeight + 5});
        ASSERT_TRUE(scaled);
        // The file carries exactly one comment, the text of the scaled view, not of the view on
        // the window.
        EXPECT_EQ(comments, std::vector<std::string>{ViewText(*scaled, 2 * AreaWidth, 2 * AreaHeight + 5)});
        // PNG is lossless, so the pixels read back can be compared one by one.
        EXPECT_EQ(exported.Pixels(), Drawn(*scaled, 2 * AreaWidth, 2 * AreaHeight + 5));
    }
}

TEST_F(ExportTest, RefusalsStopsAndErrorsLeaveNoFile)
{
    // Nothing has been drawn yet, so there is no view to export.
    request = Asked{64, 48, "rien.png"};
    Run("Export");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front().Text, QStringLiteral("Aucune vue à exporter : dessinez d'abord une fractale."));

    Run("DoJulia", {Press("OK")});
    errors.clear();
    request = Asked{64, 48, "pas/de/dossier.png"};
    Run("Export");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors.front().Text.startsWith(QStringLiteral("Impossible de créer le fichier"))) << errors.front().Text.toStdString();

    // Stopped at its first rows, an export leaves nothing behind.
    Main().Exporter->Threads = 1;
    gate.HoldAt(*Main().Exporter, 1);
    request = Asked{640, 480, "arrete.jpg"};
    Trigger("Export");
    gate.WaitUntilHeld();
    Key(Qt::Key_Escape);
    gate.Release();
    WaitForDrawing();
    EXPECT_EQ(Said(), QStringLiteral("Export annulé"));
    // The one error is the refused path from before: a stopped export is no error.
    EXPECT_EQ(errors.size(), 1u);
    // Hidden files are listed too, so a partial file under a dot name would also be found.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Steering the window's view while an export runs loses nothing: the window
// draws the new view and the export goes on to its file.
TEST_F(ExportTest, AWheelNotchDuringAnExportLeavesTheFile)
{
    Run("DoMandelbrot", {Press("OK")});
    // Copied before the wheel turns: the export must show this view, not the one the window moves
    // to.
    const View shown = LastView();
    TDrawingRunner& exporter = *Main().Exporter;
    exporter.Threads = 1;
    gate.HoldAt(exporter, 1);
    request = Asked{640, 480, "pendant.png"};
    // The export starts with the trap armed. It is disarmed while the export is held, so an export
    // that put back the state of its start would leave it armed and fail the check after it.
    fp::ArmInvalidTrap();
    Trigger("Export");
    gate.WaitUntilHeld();

    // An angle delta of 120 is one notch of an ordinary wheel.
    QWheelEvent notch(QPointF(10, 7), QPointF(Main().Canvas->mapToGlobal(QPoint(10, 7))), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Main().Canvas, &notch);
    QElapsedTimer bound;
    bound.start();
    // The drawing needs the event loop to finish, so events are handled in slices of 10 ms. The
    // limit of 120 seconds turns a hang into a failure.
    while (Main().Drawing()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_LT(bound.elapsed(), 120000) << "the window's drawing did not end";
    }
    // The window's drawings change the trap state meanwhile; the export,
    // which leaves it as it found it, does not put its start back.
    fp::DisarmInvalidTrap();
    gate.Release();
    WaitForDrawing();
    EXPECT_FALSE(fp::InvalidTrapArmed());

    ASSERT_TRUE(errors.empty()) << errors.front().Text.toStdString();
    EXPECT_GT(LastView().EscapeTime.Zoom, shown.EscapeTime.Zoom); // the notch was drawn
    ASSERT_TRUE(QFile::exists(QString::fromStdString(PathOf("pendant.png"))));
    EXPECT_EQ(Said(), QString::fromStdString("Image exportée : " + PathOf("pendant.png")));
    TBitmap exported;
    LoadPicture(PathOf("pendant.png"), exported, ImageFormat::Png);
    EXPECT_EQ(exported.Pixels(), Drawn(*ScaledView(shown, {AreaWidth, AreaHeight}, {640, 480}), 640, 480));
}

// Échap stops what the window draws first, then the export; each says so.
TEST_F(ExportTest, EscapeStopsTheWindowsDrawingThenTheExport)
{
    Run("DoMandelbrot", {Press("OK")});
    Main().Exporter->Threads = 1;
    gate.HoldAt(*Main().Exporter, 1);
    request = Asked{640, 480, "deux.png"};
    Trigger("Export");
    gate.WaitUntilHeld();
    const auto enabled = [this](const char* name) {
        return Main().findChild<QAction*>(QString::fromLatin1(name))->isEnabled();
    };
    // isVisibleTo asks whether the bar would show if the window did, so the answer does not depend
    // on the window itself being on the screen.
    EXPECT_TRUE(Main().Status->ExportProgress->isVisibleTo(&Main()));
    EXPECT_FALSE(Main().Status->Progress->isVisibleTo(&Main()));
    // A second export is refused while one runs, but the window may still draw.
    EXPECT_FALSE(enabled("Export"));
    EXPECT_TRUE(enabled("DoLyapounov"));
    EXPECT_TRUE(enabled("StopDrawing"));

    // A drawing long enough to be stopped, beside the export.
    Trigger("DoLyapounov", {TypeAndPress({{"ZoomEdit", "2147483647"}}, "OK")});
    ASSERT_TRUE(Main().Drawing());
    EXPECT_TRUE(Main().Status->Progress->isVisibleTo(&Main()));
    Key(Qt::Key_Escape);
    QElapsedTimer bound;
    bound.start();
    while (Main().Drawing()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_LT(bound.elapsed(), 120000) << "the window's drawing did not stop";
    }
    EXPECT_EQ(Said(), QStringLiteral("Dessin interrompu"));
    // The first Escape stopped the window's drawing alone. With none left, the next one reaches
    // the export.
    EXPECT_TRUE(Main().Exporting());
    EXPECT_FALSE(enabled("Export"));

    Key(Qt::Key_Escape);
    WaitForDrawing();
    EXPECT_EQ(Said(), QStringLiteral("Export annulé"));
    EXPECT_FALSE(Main().Status->ExportProgress->isVisibleTo(&Main()));
    EXPECT_TRUE(enabled("Export"));
    EXPECT_FALSE(enabled("StopDrawing"));
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Quitting while an export runs asks first: Non keeps the export going,
// Oui abandons it and quits.
TEST_F(ExportTest, QuittingDuringAnExportAsksFirst)
{
    Run("DoMandelbrot", {Press("OK")});
    std::vector<QString> asked;
    bool answer = false;
    // Takes the place of the question box. It refers to answer, so changing that variable later
    // changes the reply without setting the function again.
    Main().ConfirmBox = [&](const QString&, const QString& text) {
        asked.push_back(text);
        return answer;
    };
    Main().Exporter->Threads = 1;
    gate.HoldAt(*Main().Exporter, 1);
    request = Asked{640, 480, "quitte.png"};
    Trigger("Export");
    gate.WaitUntilHeld();

    Trigger("Quit");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front(), QStringLiteral("Un export est en cours : quitter l'annule, sans fichier. Quitter quand même ?"));
    EXPECT_TRUE(Main().Exporting());
    EXPECT_TRUE(Main().isVisible());
    // After Non the engine must still exist: quitting may not release anything before the answer
    // is known.
    EXPECT_NE(Main().Fractal, nullptr);
    Main().close(); // the close box
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_TRUE(Main().isVisible());

    answer = true;
    Trigger("Quit");
    EXPECT_EQ(asked.size(), 3u);
    // The export is over by the time Quit returns, not just asked to stop.
    EXPECT_FALSE(Main().Exporting());
    EXPECT_FALSE(Main().isVisible());
    EXPECT_TRUE(errors.empty());
}

TEST(ExportBox, TheWindowPresetGivesTheSizeOfTheWindowsPicture)
{
    TExportBox box;
    box.SetWindowSize(1234, 567);
    // Entry 3 takes the size given to SetWindowSize and keeps following it while it is selected.
    box.Preset->setCurrentIndex(3);
    EXPECT_EQ(box.Preset->currentText(), QStringLiteral("Taille de la fenêtre (1234 x 567)"));
    EXPECT_EQ(box.WidthBox->value(), 1234);
    EXPECT_EQ(box.HeightBox->value(), 567);
    box.SetWindowSize(640, 480); // the window changed meanwhile: the preset follows
    EXPECT_EQ(box.WidthBox->value(), 640);
    EXPECT_EQ(box.HeightBox->value(), 480);
    EXPECT_EQ(box.Preset->currentIndex(), 3);
}

TEST(ExportBox, PresetsSizesAndNames)
{
    TExportBox box;
    EXPECT_EQ(box.Preset->count(), 5);
    box.Preset->setCurrentIndex(2);
    EXPECT_EQ(box.WidthBox->value(), 7680);
    EXPECT_EQ(box.HeightBox->value(), 4320);
    EXPECT_FALSE(box.OkButton->isEnabled()); // no file yet
    // A name without extension gets .jpg.
    box.FileName->setText(QStringLiteral("/tmp/grand"));
    ASSERT_TRUE(box.Request());
    EXPECT_EQ(box.Request()->File.Path, "/tmp/grand.jpg");
    // 32768 * 16384 = 536870912 pixels, twice the limit, although each side is accepted on its
    // own.
    box.WidthBox->setValue(32768);
    box.HeightBox->setValue(16384);
    EXPECT_EQ(box.Preset->currentIndex(), 4); // a free size
    QString reason;
    EXPECT_FALSE(box.Request(&reason));
    EXPECT_EQ(reason, QStringLiteral("Trop de pixels : 536870912 (au plus 268435456)"));
    EXPECT_FALSE(box.OkButton->isEnabled());
    // 32768 * 8192 = 268435456 is exactly the limit and is accepted, so the refusal that follows
    // is due to the .gif name.
    box.HeightBox->setValue(8192);
    box.FileName->setText(QStringLiteral("/tmp/grand.gif"));
    EXPECT_FALSE(box.Request(&reason));
    box.FileName->setText(QStringLiteral("/tmp/grand.PNG"));
    ASSERT_TRUE(box.Request());
    // The extension is recognised in capitals too.
    EXPECT_EQ(box.Request()->File.Format, ImageFormat::Png);
    EXPECT_TRUE(box.OkButton->isEnabled());
}
