// Charger and Sauvegarder: PNG and JPEG files into and out of the off-screen
// image, with the view they show.
#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <sys/stat.h>

#include "engine/start_up.h"
#include "engine/view_scaling.h"
#include "engine/view_text.h"
#include "forms_fixture.h"
#include "platform/codecs/picture_format.h"
#include "platform/convert.h"
#include "ui/status_line.h"
#include "ui/user_settings.h"

namespace {

const QString NoViewText =
    QStringLiteral("Cette image ne porte pas de vue : la souris et les touches dirigeront la vue à partir du prochain dessin");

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
        SavePicture(PathOf(name).toStdString(), picture, ImageFormat::Jpeg);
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
    // A picture larger than the engine's area keeps its size, and the engine
    // its area. A drawing then starts on a white image of the window's size
    // again: nothing of the picture stays around it.
    openChoice = SaveGradient("large.JPEG", 120, 90);
    Run("Load");
    ASSERT_TRUE(errors.empty());
    EXPECT_EQ(Main().Bitmap->Width(), 120);
    EXPECT_EQ(Main().Bitmap->Height(), 90);
    EXPECT_EQ(Engine().Width, AreaWidth);
    EXPECT_EQ(Engine().Height, AreaHeight);
    Run("DoJulia", {Press("OK")});
    EXPECT_EQ(Main().Bitmap->Width(), DesignedWidth);
    EXPECT_EQ(Main().Bitmap->Height(), DesignedHeight);
    EXPECT_EQ(Main().Bitmap->ScanLine(80)[110], 0x00FFFFFFu);
    const PixelBuffer julia = Main().Bitmap->Pixels();

    // A smaller picture: the next drawing is whole, not cut to the picture.
    openChoice = SaveGradient("small.jpg", 20, 10);
    Run("Load");
    EXPECT_EQ(Main().Bitmap->Width(), 20);
    EXPECT_EQ(Main().Bitmap->Height(), 10);
    Run("DoJulia", {Press("OK")});
    EXPECT_EQ(Main().Bitmap->Pixels(), julia);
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

// The picture named on the command line opens as Charger opens the one its
// dialog confirms: the same pixels, view and words in the status bar, or the
// same error.
TEST_F(PictureCommandsTest, ThePictureNamedAtStartOpensAsChargerOpensIt)
{
    Run("DoMandelbrot", {Press("OK")});
    saveChoice = PathOf("vue.png");
    Run("Save");
    ASSERT_TRUE(errors.empty()) << errors.front().Text.toStdString();
    struct Outcome {
        QString Error, Said;
        PixelBuffer Pixels;
    };
    const auto open = [&](const std::function<void()>& command) {
        Run("DoJulia", {Press("OK")});
        errors.clear();
        command();
        WaitForDrawing();
        return Outcome{errors.empty() ? QString() : errors.front().Text, Main().Status->Message->text(),
                       Main().Bitmap->Pixels()};
    };
    for (const char* name : {"vue.png", "absente.jpg", "photo.gif"}) {
        SCOPED_TRACE(name);
        openChoice = PathOf(name);
        const Outcome charger = open([&] { Trigger("Load"); });
        const Outcome started = open([&] { Main().OpenPicture(PathOf(name)); });
        EXPECT_EQ(started.Error, charger.Error);
        EXPECT_EQ(started.Said, charger.Said);
        EXPECT_TRUE(started.Pixels == charger.Pixels);
        EXPECT_EQ(charger.Error.isEmpty(), name == std::string_view("vue.png")) << charger.Error.toStdString();
    }
}

// Charger, Sauvegarder and Exporter open their dialogs in the folder of the
// last picture confirmed in any of them, while it exists.
TEST_F(PictureCommandsTest, TheFolderOfTheLastPictureChosenIsRemembered)
{
    EXPECT_EQ(RememberedPictureFolder(), QString());
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("a/b")));
    Run("DoJulia", {Press("OK")});
    saveChoice = PathOf("a/b/julia.png");
    Run("Save");
    EXPECT_EQ(RememberedPictureFolder(), PathOf("a/b"));
    openChoice = PathOf("a/absente.jpg"); // confirmed, though it does not load
    Run("Load");
    EXPECT_EQ(RememberedPictureFolder(), PathOf("a"));
    openChoice.clear(); // the dialog closed
    Run("Load");
    EXPECT_EQ(RememberedPictureFolder(), PathOf("a"));
    ASSERT_TRUE(QDir(PathOf("a")).removeRecursively());
    EXPECT_EQ(RememberedPictureFolder(), QString());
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
    const View saved = LastView();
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
    ASSERT_TRUE(Main().Session.LastDrawn());
    EXPECT_EQ(LastView().EscapeTime.Zoom, saved.EscapeTime.Zoom);
    EXPECT_EQ(LastView().EscapeTime.OffsetX, saved.EscapeTime.OffsetX);

    for (std::int32_t y = 0; y < AreaHeight; ++y)
        std::fill_n(Main().Bitmap->ScanLine(y), AreaWidth, 0x00123456u);
    Key(Qt::Key_F5);
    WaitForDrawing();
    EXPECT_EQ(LastView(), saved);
    EXPECT_EQ(Main().Bitmap->Pixels(), drawn);

    // Back goes to the Julia drawing, as after any drawing.
    Key(Qt::Key_Left, Qt::AltModifier);
    WaitForDrawing();
    EXPECT_EQ(LastView().Kind, FractalKind::Julia);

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
    const View before = LastView();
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
    EXPECT_EQ(LastView(), before);

    // A picture from another program: the view stays, and the status bar
    // says why the mouse has nothing to steer.
    openChoice = PathOf("plain.jpg");
    Run("Load");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Main().Status->Message->text(), NoViewText);
    EXPECT_EQ(LastView(), before);
}

// A file cut short or damaged loads with the rows its data holds, and the
// status bar says so, with the view it carries.
TEST_F(PictureCommandsTest, ACutOrDamagedPictureSaysHowManyRowsItHolds)
{
    Run("DoMandelbrot", {Press("OK")});
    saveChoice = PathOf("entier.jpg");
    Run("Save");
    QFile whole(PathOf("entier.jpg"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QByteArray damaged = bytes;
    damaged.replace(bytes.size() / 2, 2, QByteArray("\xFF\xD9", 2)); // an end marker amid the data
    const struct {
        const char* name;
        QByteArray data;
    } files[] = {{"coupe.jpg", bytes.left(bytes.size() * 2 / 3)}, {"abimee.jpg", damaged}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        QFile out(PathOf(f.name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(f.data);
        out.close();
        openChoice = PathOf(f.name);
        Run("Load");
        ASSERT_TRUE(errors.empty()) << errors.front().Text.toStdString();
        const QString said = Main().Status->Message->text();
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("^Image incomplète : (\\d+) lignes lues sur 638\\. Vue restaurée$")).match(said);
        ASSERT_TRUE(match.hasMatch()) << said.toStdString();
        const int rows = match.captured(1).toInt();
        EXPECT_GT(rows, 0);
        EXPECT_LT(rows, 638);
    }
    // A whole file says only that its view is back.
    openChoice = PathOf("entier.jpg");
    Run("Load");
    EXPECT_EQ(Main().Status->Message->text(), QStringLiteral("Vue restaurée"));

    // A PNG file cut short is refused whole, and the picture stays.
    saveChoice = PathOf("entier.png");
    Run("Save");
    const PixelBuffer shown = Main().Bitmap->Pixels();
    QFile png(PathOf("entier.png"));
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    const QByteArray pngBytes = png.readAll();
    QFile cutPng(PathOf("coupe.png"));
    ASSERT_TRUE(cutPng.open(QIODevice::WriteOnly));
    cutPng.write(pngBytes.left(pngBytes.size() * 2 / 3));
    cutPng.close();
    openChoice = PathOf("coupe.png");
    Run("Load");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front().Text, QStringLiteral("Erreur PNG : image endommagée ou incomplète."));
    EXPECT_EQ(Main().Bitmap->Pixels(), shown);
}

// The window is black wherever the picture is not: around a smaller picture
// loaded after a larger one, and around a drawing made after loading a
// picture larger than the window's image.
TEST_F(PictureCommandsTest, OutsideThePictureTheWindowIsBlack)
{
    openChoice = SaveGradient("grande.jpg", 120, 90);
    Run("Load");
    openChoice = SaveGradient("petite.jpg", 20, 10);
    Run("Load");
    ASSERT_TRUE(errors.empty()) << errors.front().Text.toStdString();
    EXPECT_NE(SurfacePixel(5, 5), 0u);
    for (const QPoint p : {QPoint(30, 5), QPoint(5, 50), QPoint(100, 80), QPoint(900, 700)})
        EXPECT_EQ(SurfacePixel(p.x(), p.y()), 0u) << p.x() << "," << p.y();

    // An export of the view, larger than the window, brings its view back;
    // F5 draws that view on the window's image, and nothing of the export
    // stays around it.
    Run("DoMandelbrot", {Press("OK")});
    const std::int32_t width = 1600, height = 1200;
    const auto exported = ScaledView(LastView(), {AreaWidth, AreaHeight}, {width, height});
    ASSERT_TRUE(exported);
    TBitmap large(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        std::fill_n(large.ScanLine(y), width, 0x00123456u);
    SavePicture(PathOf("export.png").toStdString(), large, ImageFormat::Png, ViewText(*exported, width, height));
    openChoice = PathOf("export.png");
    Run("Load");
    ASSERT_TRUE(errors.empty()) << errors.front().Text.toStdString();
    EXPECT_EQ(Main().Status->Message->text(),
              QStringLiteral("Vue restaurée : F5 la dessine à la taille de la fenêtre, puis la souris et les touches la "
                             "dirigent"));
    EXPECT_EQ(SurfacePixel(900, 700), 0x123456u);
    Key(Qt::Key_F5);
    WaitForDrawing();
    EXPECT_EQ(Main().Bitmap->Width(), DesignedWidth);
    EXPECT_EQ(Main().Bitmap->Height(), DesignedHeight);
    EXPECT_EQ(std::count(Main().Bitmap->Pixels().begin(), Main().Bitmap->Pixels().end(), 0x00123456u), 0);
    for (const QPoint p : {QPoint(900, 100), QPoint(100, 700), QPoint(900, 700)})
        EXPECT_EQ(SurfacePixel(p.x(), p.y()), 0u) << p.x() << "," << p.y();
    EXPECT_EQ(SurfacePixel(7, 9), Main().Bitmap->ScanLine(9)[7]);
}
