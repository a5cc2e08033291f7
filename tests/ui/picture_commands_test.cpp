// Charger and Sauvegarder: JPEG files into and out of the off-screen image.
#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "forms_fixture.h"
#include "platform/jpeg_codec.h"

namespace {

class PictureCommandsTest : public FormsTest {
protected:
    QString PathOf(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    // A picture of the given size, saved as JPEG: a gradient that survives
    // compression well enough to recognise.
    QString SavePicture(const char* name, std::int32_t width, std::int32_t height)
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
    const std::vector<TPixel> drawn = Main().Bitmap->Pixels();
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
    openChoice = SavePicture("large.JPEG", 120, 90);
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
    openChoice = SavePicture("small.jpg", 20, 10);
    Run("Load");
    Run("DoMandelbrot", {Press("OK")});
    EXPECT_EQ(Main().Bitmap->Width(), 20);
    EXPECT_EQ(Main().Bitmap->Height(), 10);
}

TEST_F(PictureCommandsTest, ErrorsLeaveTheBitmapAndSkipTheRedraw)
{
    Run("DoJulia", {Press("OK")});
    const std::vector<TPixel> drawn = Main().Bitmap->Pixels();
    QFile notJpeg(PathOf("text.jpg"));
    ASSERT_TRUE(notJpeg.open(QIODevice::WriteOnly));
    notJpeg.write("not a picture at all");
    notJpeg.close();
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
        // ')' sorts before '.': no full stop is added.
        {"Load", PathOf("photo.png"),
         "Le fichier " + PathOf("photo.png") + " n'est pas une image JPEG (extensions .jpg ou .jpeg)"},
        {"Save", PathOf("image.png"),
         "Le fichier " + PathOf("image.png") + " n'est pas une image JPEG (extensions .jpg ou .jpeg)"},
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
    EXPECT_FALSE(QFile::exists(PathOf("image.png")));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1); // text.jpg only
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
