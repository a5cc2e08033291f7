// Charger and Sauvegarder: PNG and JPEG files into and out of the off-screen
// image, with the view they show.
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "forms_fixture.h"
#include "platform/convert.h"
#include "platform/jpeg_codec.h"
#include "platform/picture_format.h"
#include "ui/status_line.h"

namespace {

class PictureCommandsTest : public FormsTest {
protected:
    QString PathOf(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    // A picture of the given size, saved as JPEG: a gradient that survives
    // compression well enough to recognise.
    QString SaveGradient(const char* name, std::int32_t width, std::int32_t height)
    {
        TBitmap picture(width, height);
        for (std::int32_t y = 0; y < height; ++y)
            for (std::int32_t x = 0; x < width; ++x)
                picture.ScanLine(y)[x] = 0x000080u | static_cast<TPixel>((x * 255 / width) << 16);
        SaveJpegFile(PathOf(name).toStdString(), picture);
        return PathOf(name);
    }

    QTemporaryDir folder;
};

bool Near(TPixel a, TPixel b)
{
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 12)
            return false;
    return true;
}

} // namespace

TEST_F(PictureCommandsTest, SaveThenLoadKeepsSizeAndPicture)
{
    Run("DoMandelbrot", {Press("OK")});
    const PixelBuffer drawn = Main().Bitmap->Pixels();
    saveChoice = PathOf("drawing"); // typed without extension: .jpg is added
    Run("Save");
    ASSERT_TRUE(errors.empty()) << errors.front().Text.toStdString();
    ASSERT_TRUE(QFile::exists(PathOf("drawing.jpg")));

    Run("Clear");
    Main().Bitmap->SetSize(10, 10);
    openChoice = PathOf("drawing.jpg");
    Run("Load");
    ASSERT_TRUE(errors.empty());
    EXPECT_EQ(Main().Bitmap->Width(), 809);
    EXPECT_EQ(Main().Bitmap->Height(), 638);
    // The white part of the image comes back white; the redraw shows it.
    EXPECT_TRUE(Near(Main().Bitmap->ScanLine(600)[700], drawn[600 * 809 + 700]));
    EXPECT_EQ(SurfacePixel(700, 600), Main().Bitmap->ScanLine(600)[700]);
}

TEST_F(PictureCommandsTest, ALoadedPictureKeepsItsSizeAndTheEngineItsArea)
{
    // A picture larger than the engine's area: a drawing covers the area's
    // grid and leaves the rest of the picture as loaded.
    openChoice = SaveGradient("large.JPEG", 120, 90);
    Run("Load");
    ASSERT_TRUE(errors.empty());
    EXPECT_EQ(Main().Bitmap->Width(), 120);
    EXPECT_EQ(Engine().Width, AreaWidth);
    EXPECT_EQ(Engine().Height, AreaHeight);
    const TPixel beyond = Main().Bitmap->ScanLine(80)[110];
    Run("DoJulia", {Press("OK")});
    EXPECT_EQ(Main().Bitmap->ScanLine(80)[110], beyond);
    EXPECT_NE(Main().Bitmap->ScanLine(10)[10], beyond);

    // A smaller picture: what falls outside it is dropped.
    openChoice = SaveGradient("small.jpg", 20, 10);
    Run("Load");
    Run("DoMandelbrot", {Press("OK")});
    EXPECT_EQ(Main().Bitmap->Width(), 20);
    EXPECT_EQ(Main().Bitmap->Height(), 10);
}

TEST_F(PictureCommandsTest, ErrorsLeaveTheBitmapAndSkipTheRedraw)
{
    Run("DoJulia", {Press("OK")});
    const PixelBuffer drawn = Main().Bitmap->Pixels();
    QFile notJpeg(PathOf("text.jpg"));
    ASSERT_TRUE(notJpeg.open(QIODevice::WriteOnly));
    notJpeg.write("not a picture at all");
    notJpeg.close();
    ASSERT_TRUE(QFile::copy(PathOf("text.jpg"), PathOf("text.png")));
    // Charger on a named pipe with no writer must not freeze the window.
    ASSERT_EQ(::mkfifo(PathOf("pipe.jpg").toLocal8Bit().constData(), 0644), 0);

    const struct {
        const char* command;
        QString name;
        QString message;
    } cases[] = {
        {"Load", PathOf("missing.jpg"), "Impossible d'ouvrir le fichier " + PathOf("missing.jpg") + " : fichier introuvable."},
        {"Load", PathOf("missing"), "Impossible d'ouvrir le fichier " + PathOf("missing.jpg") + " : fichier introuvable."},
        {"Load", PathOf("pipe.jpg"),
         "Impossible d'ouvrir le fichier " + PathOf("pipe.jpg") + " : n'est pas un fichier ordinaire (tube nommé)"},
        {"Load", PathOf("text.jpg"), QStringLiteral("Erreur JPEG #53 : ce fichier n'est pas une image JPEG.")},
        {"Load", PathOf("text.png"), QStringLiteral("Erreur PNG : ce fichier n'est pas une image PNG.")},
        {"Load", PathOf("photo.png"), "Impossible d'ouvrir le fichier " + PathOf("photo.png") + " : fichier introuvable."},
        // ')' sorts before '.': no full stop is added.
        {"Load", PathOf("photo.gif"),
         "Le fichier " + PathOf("photo.gif") + " n'est pas une image PNG ou JPEG (extensions .png, .jpg ou .jpeg)"},
        {"Save", PathOf("image.ppm"),
         "Le fichier " + PathOf("image.ppm") + " n'est pas une image PNG ou JPEG (extensions .png, .jpg ou .jpeg)"},
        {"Save", PathOf("no/such/folder/image.jpg"),
         "Impossible de créer le fichier " + PathOf("no/such/folder/image.jpg") + " : dossier introuvable."},
        {"Save", PathOf("pipe.jpg"),
         "Impossible de créer le fichier " + PathOf("pipe.jpg") + " : n'est pas un fichier ordinaire (tube nommé)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        errors.clear();
        openChoice = saveChoice = c.name;
        Run("Clear");
        Run(c.command);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors.front().Text, c.message);
        EXPECT_EQ(Main().Bitmap->Pixels(), drawn);
        EXPECT_EQ(SurfacePixel(0, 0), 0u); // no redraw
        EXPECT_TRUE(CursorIsDefault());
    }
    EXPECT_FALSE(QFile::exists(PathOf("image.ppm")));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2); // text.jpg and text.png only
}

TEST_F(PictureCommandsTest, ClosedDialogsLoadAndSaveNothingButRedraw)
{
    for (const char* item : {"Load", "Save"}) {
        Run("Clear");
        Run(item);
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(SurfacePixel(0, 0), 0xFFFFFFu) << item;
    }
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

// A saved picture remembers its view: Charger in a program that has drawn
// something else brings the view back, F5 draws the same pixels again, and
// the drawing dialog offers the view's texts.
TEST_F(PictureCommandsTest, APictureBringsBackItsView)
{
    Run("DoMandelbrot", {Press("OK")});
    Key(Qt::Key_Plus);
    WaitForDrawing();
    Key(Qt::Key_Left);
    WaitForDrawing();
    const View saved = *Main().LastView;
    const PixelBuffer drawn = Main().Bitmap->Pixels();
    saveChoice = PathOf("vue.png");
    Run("Save");
    ASSERT_TRUE(errors.empty()) << errors.front().Text.toStdString();

    Run("DoJulia", {Press("OK")});
    ASSERT_NE(Main().Bitmap->Pixels(), drawn);
    openChoice = PathOf("vue.png");
    Run("Load");
    ASSERT_TRUE(errors.empty()) << errors.front().Text.toStdString();
    EXPECT_EQ(Main().Bitmap->Pixels(), drawn); // PNG keeps every pixel
    EXPECT_EQ(Main().Status->Message->text(), QStringLiteral("Vue restaurée"));
    ASSERT_TRUE(Main().LastView);
    EXPECT_EQ(Main().LastView->EscapeTime.Zoom, saved.EscapeTime.Zoom);
    EXPECT_EQ(Main().LastView->EscapeTime.OffsetX, saved.EscapeTime.OffsetX);

    for (std::int32_t y = 0; y < AreaHeight; ++y)
        std::fill_n(Main().Bitmap->ScanLine(y), AreaWidth, 0x00123456u);
    Key(Qt::Key_F5);
    WaitForDrawing();
    EXPECT_EQ(*Main().LastView, saved);
    EXPECT_EQ(Main().Bitmap->Pixels(), drawn);

    // Back goes to the Julia drawing, as after any drawing.
    Key(Qt::Key_Left, Qt::AltModifier);
    WaitForDrawing();
    EXPECT_EQ(Main().LastView->Kind, FractalKind::Julia);

    QString zoomOffered;
    Run("DoMandelbrot", {[&](QDialog& dialog) {
            zoomOffered = dialog.findChild<QLineEdit*>(QStringLiteral("ZoomEdit"))->text();
            ClickButton(&dialog, "OK");
        }});
    EXPECT_EQ(zoomOffered.toStdString(), FloatToStr(Engine().Zoom));
}

TEST_F(PictureCommandsTest, AViewThatDoesNotReadLeavesTheCurrentView)
{
    Run("DoJulia", {Press("OK")});
    const View before = *Main().LastView;
    TBitmap picture(4, 3);
    SavePicture(PathOf("bad.png").toStdString(), picture, ImageFormat::Png,
                "ondulix-vue/1 taille=4x3 fractale=mandelbrot zoom=inf");
    SavePicture(PathOf("plain.jpg").toStdString(), picture, ImageFormat::Jpeg);
    openChoice = PathOf("bad.png");
    Run("Load");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Main().Bitmap->Width(), 4);
    EXPECT_TRUE(Main().Status->Message->text().startsWith(QStringLiteral("Vue de l'image ignorée : Vue incomplète : la valeur couleur manque")))
        << Main().Status->Message->text().toStdString();
    EXPECT_EQ(*Main().LastView, before);

    openChoice = PathOf("plain.jpg");
    Run("Load");
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(Main().Status->Message->text().isEmpty());
    EXPECT_EQ(*Main().LastView, before);
}
