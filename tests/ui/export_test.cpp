// Image > Exporter…: the view on the screen, at another size, into a file,
// in the background; the window's picture and engine stay as they were.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include "engine/draw.h"
#include "engine/start_up.h"
#include "engine/view_scaling.h"
#include "engine/view_text.h"
#include "forms_fixture.h"
#include "platform/picture_format.h"
#include "tests/support/test_files.h"
#include "ui/export_dialog.h"
#include "ui/status_line.h"

namespace {

// The export dialog is replaced by a function that answers with whatever the test put in request.
// Set request before triggering Export; left empty, it stands for a cancelled dialog.
class ExportTest : public FormsTest {
protected:
    ExportTest()
    {
        Main().ExportDialog = [this]() -> std::optional<ExportRequest> {
            if (!request)
                return std::nullopt;
            // The file description is taken without a check, so the name must be one that
            // WindowPictureFile accepts, such as the .png and .jpg names used here.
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
    // The directory and what was written into it are removed together with the fixture.
    QTemporaryDir folder;
};

// The picture a fresh engine draws of `view` at width x height.
PixelBuffer Drawn(const View& view, std::int32_t width, std::int32_t height)
{
    // Binding comes first, then the view, then the drawing, as each step builds on the engine
    // state left by the one before.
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
    for (const char* command : {"DoMandelbrot", "DoLyapounov"}) {
        SCOPED_TRACE(command);
        Run(command, {Press("OK")});
        // View, pixels and fields are copied before the export, to be compared with what is there
        // after it.
        const View view = *Main().LastView;
        const PixelBuffer window = Main().Bitmap->Pixels();
        const EngineFields fields(Engine());
        // The 5 extra rows change the proportions, so the view must be fitted and not just
        // doubled: an area of 48 x 36 is asked for at 96 x 77.
        request = Asked{2 * AreaWidth, 2 * AreaHeight + 5, "grand.png"};
        Run("Export");
        ASSERT_TRUE(errors.empty()) << errors.front().Text.toStdString();
        EXPECT_EQ(Said(), QString::fromStdString("Image exportée : " + PathOf("grand.png")));
        EXPECT_EQ(Main().Bitmap->Pixels(), window);
        EXPECT_EQ(EngineFields(Engine()), fields);

        TBitmap exported;
        const auto comments = LoadPicture(PathOf("grand.png"), exported, ImageFormat::Png);
        const auto scaled = ScaledView(view, {AreaWidth, AreaHeight}, {2 * AreaWidth, 2 * AreaHeight + 5});
        ASSERT_TRUE(scaled);
        // The file must carry exactly one comment, the text of the view as scaled to the exported
        // size.
        EXPECT_EQ(comments, std::vector<std::string>{ViewText(*scaled, 2 * AreaWidth, 2 * AreaHeight + 5)});
        EXPECT_EQ(exported.Pixels(), Drawn(*scaled, 2 * AreaWidth, 2 * AreaHeight + 5));
    }
}

TEST_F(ExportTest, RefusalsStopsAndErrorsLeaveNoFile)
{
    // Nothing has been drawn yet in this test, so there is no view to export.
    request = Asked{64, 48, "rien.png"};
    Run("Export");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front().Text, QStringLiteral("Aucune vue à exporter : dessinez d'abord une fractale."));

    Run("DoJulia", {Press("OK")});
    errors.clear();
    // The folders in this name do not exist, so the file cannot be created.
    request = Asked{64, 48, "pas/de/dossier.png"};
    Run("Export");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors.front().Text.startsWith(QStringLiteral("Impossible de créer le fichier"))) << errors.front().Text.toStdString();

    // Stopped at its first rows, an export leaves nothing behind.
    Main().Runner->Threads = 1;
    // Set before the export starts, so that its first report is caught. With a single thread, no
    // other worker goes on drawing while this one is held.
    gate.HoldAt(*Main().Runner, 1);
    request = Asked{640, 480, "arrete.jpg"};
    // Trigger and not Run, which would wait for the end of a drawing that the gate is holding.
    Trigger("Export");
    gate.WaitUntilHeld();
    // The stop is asked for while the worker is held; released first, the export might finish
    // before the key arrives.
    Key(Qt::Key_Escape);
    gate.Release();
    WaitForDrawing();
    EXPECT_EQ(Said(), QStringLiteral("Dessin interrompu"));
    // Still the error of the missing folder: a stop is not reported as an error.
    EXPECT_EQ(errors.size(), 1u);
    // Hidden files are listed too, so a partial file under a dot name would also be found.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(ExportBox, PresetsSizesAndNames)
{
    TExportBox box;
    EXPECT_EQ(box.Preset->count(), 4);
    box.Preset->setCurrentIndex(2);
    EXPECT_EQ(box.WidthBox->value(), 7680);
    EXPECT_EQ(box.HeightBox->value(), 4320);
    EXPECT_FALSE(box.OkButton->isEnabled()); // no file yet
    box.FileName->setText(QStringLiteral("/tmp/grand"));
    ASSERT_TRUE(box.Request());
    EXPECT_EQ(box.Request()->File.Path, "/tmp/grand.jpg");
    box.WidthBox->setValue(32768);
    box.HeightBox->setValue(16384);
    EXPECT_EQ(box.Preset->currentIndex(), 3); // a free size
    QString reason;
    EXPECT_FALSE(box.Request(&reason));
    // 32768 * 16384 is 536870912, twice the limit of 268435456.
    EXPECT_EQ(reason, QStringLiteral("Trop de pixels : 536870912 (au plus 268435456)"));
    EXPECT_FALSE(box.OkButton->isEnabled());
    // 32768 * 8192 is exactly the limit and is allowed, so the refusal below comes from the .gif
    // name alone.
    box.HeightBox->setValue(8192);
    box.FileName->setText(QStringLiteral("/tmp/grand.gif"));
    EXPECT_FALSE(box.Request(&reason));
    box.FileName->setText(QStringLiteral("/tmp/grand.PNG"));
    ASSERT_TRUE(box.Request());
    EXPECT_EQ(box.Request()->File.Format, ImageFormat::Png);
    EXPECT_TRUE(box.OkButton->isEnabled());
}
