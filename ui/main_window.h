#pragma once
// TBackGround, the main window, and its menu commands.
//
// A menu command runs through RunCommand, which stands in for the message
// loop: an error ends the command at the step that raised it and is shown in
// the error box. A drawing command points the drawing dialog at the engine,
// sets the dialog's configuration and shows it modally; when it ends with OK
// the dialog's texts are stored into the engine's fields (engine/parameters.h)
// under the hourglass cursor and the engine draws into the off-screen Bitmap.
// Every command but Effacer and Quitter then ends with the image redraw: the
// whole Bitmap is copied onto the window's canvas at (0, 0), the rest of the
// canvas black, also when the dialog was cancelled. The window repaints from
// its canvas.
//
// Charger replaces Bitmap by a PNG or JPEG picture, which keeps the picture's
// size (the engine keeps its own area), and takes the view that the picture
// carries; the status bar says what came with it: the view, none, a picture
// cut short. A drawing after a picture of another size starts on a white
// image of the window's size again. Sauvegarder writes the whole Bitmap,
// with the view it shows. Their file dialogs and Exporter's open in the
// folder of the last picture that one of them was given.
//
// The drawing step of a command (and the decoding of Charger) runs in the
// background (ui/drawing_runner.h): the command's later steps run when it
// ends, the window shows the rows as they are finished and a progress bar,
// and meanwhile the commands that would touch the engine or the picture are
// disabled. A stopped drawing is no error: the command goes on as after a
// drawing, and the status bar says so. An export draws from a view of its
// own, on a worker of its own: the window goes on drawing and steering
// beside it, and Échap stops the window's drawing first, then the export.
//
// The Vue menu, the mouse (ui/view_navigator.h) and the keys steer the
// view. Which view is current, shown, offered to the dialog, in the history
// or waiting for a drawing to stop, and what each step does, is decided by
// the view session (engine/view_session.h); the window carries out what it
// decides: a message, a stop, a view stored in the engine and drawn. After
// such a step the drawing dialog offers the view drawn, so that OK draws it
// again.
//
// Past the depth where 32-bit floats tell neighbouring pixels apart, the
// views are deep ones, drawn by the deep arithmetic (engine/deep/deep_draw.h)
// with the iteration count of "Vue > Itérations…". The window keeps the
// reference orbit of its last deep drawing for the next one, which reuses it
// when its centre lies within reach. While a step is drawn, the window shows
// the last picture it finished moved and scaled to the new view
// (engine/view_preview.h), and the new rows replace it as they come.
//
// The picture's colours (main_window_colours.cpp): every drawing keeps, for
// each pixel, what colouring through a palette needs (ui/picture_colours.h),
// so that the colour dialog's palettes, density, offset, smoothness and
// inside colour recolour the picture at once, without drawing it again, and
// the rows of a drawing arrive in the colouring in force. The colour
// formulas stay the default colouring, their pixels exactly as drawn. The
// colouring chosen is remembered between runs (ui/colour_settings.h), goes
// into the view line of the pictures saved and exported, and comes back
// with a picture's view. "Vue > Cycle des couleurs" turns the palette in
// place, about 30 times a second, without drawing again.
//
// The picture's size (main_window_size.cpp): 809 x 638, or, with "Vue >
// Image à la taille de la fenêtre" (remembered between runs), the client area
// between the menu and the status bar. Then a change of the area's size, once
// it settles, draws the view again at the new size over the same region, as
// an export scales it; meanwhile the old picture is shown scaled. "Vue >
// Plein écran" (F11, Échap to leave it when no drawing runs) shows the
// picture alone on the screen.
//
// Which commands are greyed while a drawing or an export runs, or at either
// end of the history, comes from the menus' table (main_window_menu.cpp).
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <exception>

#include "engine/colouring/colouring.h"
#include "engine/draw_control.h"
#include "engine/fractal.h"
#include "engine/session_view.h"
#include "engine/view.h"
#include "engine/view_session.h"
#include "platform/bitmap.h"
#include "platform/codecs/picture_format.h"
#include "ui/export_dialog.h"
#include "ui/options.h"

class DeepReferenceCache;
class QAction;
class QDialog;
class QImage;
class QTimer;
class TAboutBox;
class TDrawingRunner;
class TExportBox;
class THelpBox;
class TIterationsBox;
class TPictureColours;
class TStatusLine;
class TTestFormula;
class TViewNavigator;
class TWindowCanvas;

// When a command is greyed: while a drawing (or a picture load) runs, while
// a drawing or an export runs, while nothing runs and the window is not full
// screen, at the start or at the end of the history.
enum class GreyedWhen { Drawing, DrawingOrExport, NothingRuns, NoViewBefore, NoViewAfter };

class TBackGround : public QMainWindow {
    Q_OBJECT

public:
    TBackGround();
    ~TBackGround() override;

    // As the window was when it last closed (ui/user_settings.h); on a first
    // run centred at the size that shows the whole 809 x 638 picture with the
    // menu and the status bar (as far as the screen allows), then maximised.
    void ShowAtStart();
    QSize SizeForWholePicture() const;
    // Opens the picture named as Charger opens the one its dialog confirms,
    // errors included: the picture given on the command line.
    void OpenPicture(const QString& name);

    void LoadClick();
    void SaveClick();
    void ExportClick();
    void ClearClick();
    void RefreshClick();
    void QuitClick();
    // The Fractale menu's commands, one for each kind (engine/fractal_kind.h);
    // DoJuliaClick, DoMandelbrotClick and DoLyapounovClick by their names.
    void FractalClick(FractalKind kind);
    void DoJuliaClick() { FractalClick(FractalKind::Julia); }
    void DoMandelbrotClick() { FractalClick(FractalKind::Mandelbrot); }
    void DoLyapounovClick() { FractalClick(FractalKind::Lyapunov); }
    void FormulaClick();
    void InitLyapounovClick();
    void HelpMenuItemClick();
    void AboutMenuItemClick();
    // The Vue menu and the keys of the view.
    void PreviousViewClick();
    void NextViewClick();
    void ZoomInClick();
    void ZoomOutClick();
    void RedrawViewClick();
    void IterationsClick();
    void StopDrawingClick();
    // Vue > Cycle des couleurs, on and off; with the formula's colouring it
    // turns the palette on first.
    void ColourCyclingClick();
    // One step of the cycle: the offset moves on and the picture is
    // recoloured. The cycle's timer calls it; tests call it themselves.
    void CycleColoursStep();
    bool CyclingColours() const;
    // Vue > Image à la taille de la fenêtre, on and off, remembered.
    void FillWindowClick();
    bool FillsWindow() const;
    // Vue > Plein écran, on and off.
    void FullScreenClick();
    // The step after the client area's size has settled: the picture takes
    // the size it should have now. A single-shot timer restarted at each
    // change of the size calls it; tests call it themselves.
    void SettleSize();
    // The arrows, + and -: a step of the view by the keyboard.
    void KeyStepClick(KeyStep key);

    // The size of the engine's area, which the drawings fill and the steps
    // are counted in: the engine and the view session take it together. It
    // is the picture's size when the picture does not fill the window.
    void SetArea(std::int32_t width, std::int32_t height);

    // Whether a drawing or a picture load runs in the background.
    bool Drawing() const;
    // Whether an export runs, beside them.
    bool Exporting() const;

    std::unique_ptr<TFractal> Fractal;
    std::unique_ptr<TBitmap> Bitmap;
    TWindowCanvas* Canvas;
    TStatusLine* Status;
    TDrawingRunner* Runner;
    TDrawingRunner* Exporter;
    TViewNavigator* Navigator;
    // The current view, its history and its steering.
    ViewSession Session;
    // The colouring in force and what the picture keeps for it.
    const TPictureColours& Colours() const { return *colours_; }

    // The dialogs, created after the main window; not owned.
    TAboutBox* AboutBox = nullptr;
    THelpBox* HelpBox = nullptr;
    TSelectBox* SelectBox = nullptr;
    TTestFormula* TestFormula = nullptr;

    // Starts (true) or stops the clock of the colour cycle, which calls
    // CycleColoursStep about 30 times a second. A seam for tests, which call
    // the step themselves.
    std::function<void(bool run)> RunCycleClock;

    // Shows a dialog modally and returns its modal result.
    std::function<int(QDialog& dialog)> ShowModal;
    // The file dialogs of Charger and Sauvegarder: the confirmed name, or an
    // empty text when the dialog was closed.
    std::function<QString()> OpenPictureDialog;
    std::function<QString()> SavePictureDialog;
    // The dialog of Exporter: the size and file chosen, or nothing when it
    // was cancelled.
    std::function<std::optional<ExportRequest>()> ExportDialog;
    // The standard error box: the application title and the message.
    std::function<void(const QString& caption, const QString& text)> ShowErrorBox;
    // A question before work is lost: true goes on.
    std::function<bool(const QString& caption, const QString& text)> ConfirmBox;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void CreateMenu();
    void CreateViewKeys();
    void SetUpSteering();
    void Follow(const SteeringOutcome& outcome);
    void RunCommand(const std::function<void()>& command);
    void ShowError(const QString& message);
    void EscapeTimeCommand(FractalKind kind);
    void DrawView(const SessionView& view, std::function<void()> then);
    void InBackground(std::function<void(const DrawControl&)> step, const TBitmap* rows, std::function<void()> then);
    void Ended(std::exception_ptr error, const std::function<void()>& then);
    void ShowWhatMayRun();
    void ExportEnded(std::exception_ptr error, const std::string& path, bool written);
    void StopAll();
    bool MayLoseTheExport();
    void DrawSteeredView(const SessionView& view);
    void ShowPreview(const SessionView& view);
    void KeepShownPicture(const SessionView& view, PictureSize drawnAt);
    void ShowDrawingOf(const SessionView& view);
    void IterationsCommand();
    void LyapounovCommand();
    void ExtraLyapounovCommand();
    void FormulaCommand();
    void LoadCommand(const std::function<QString()>& name);
    void SaveCommand();
    void ExportCommand();
    std::optional<ExportRequest> AskForExport();
    void PictureCommand(const std::function<QString()>& dialog, bool inBackground,
                        const std::function<void(const PictureFile& file, const DrawControl& control)>& act,
                        const std::function<void()>& after = {});
    void TakeView(const SessionView& view);
    void SetUpColours();
    void ChooseColouring(const Colouring& colouring, bool remember);
    void ShowColours();
    void PaintDrawnColours();
    void TakeColouring(const Colouring& loaded);
    QImage PicturePreview() const;
    void StopCycling();
    void RunCycle(bool run);
    void TellWhatWasLoaded();
    void StartOnTheWindowsImage();
    void RedrawImage();
    void CreateSizeCommands();
    void CanvasResized();
    void FollowTheArea();
    void LeaveFullScreen();
    PictureSize WantedArea() const;
    bool HasEngine() const { return Fractal && Bitmap; }

    // The commands that some state greys, with when (main_window_menu.cpp).
    std::vector<std::pair<QAction*, GreyedWhen>> greyed_;
    TExportBox* exportBox_ = nullptr; // made on first use, keeps its choices
    TIterationsBox* iterationsBox_ = nullptr; // the same
    // The reference orbit of the last deep drawing, for the next.
    std::unique_ptr<DeepReferenceCache> deepCache_;
    std::unique_ptr<TPictureColours> colours_;
    bool cycleRunning_ = false; // the cycle's clock runs
    QAction* cyclingAction_ = nullptr;
    QAction* fillAction_ = nullptr;
    QAction* fullScreenAction_ = nullptr;
    // Restarted at each change of the client area's size: SettleSize when it stops.
    QTimer* settleTimer_ = nullptr;
    Qt::WindowStates beforeFullScreen_;
    // The area when the picture does not fill the window: 809 x 638, or what SetArea gave.
    PictureSize fixedArea_;
    // The area that the engine and the image take once no drawing runs.
    std::optional<PictureSize> areaToFollow_;
    // The last picture that a drawing finished (the area's pixels) and its
    // view: what a step's preview is made of.
    std::unique_ptr<TBitmap> shownPicture_;
    std::optional<SessionView> shownView_;
    // The comments of the picture that Charger is loading, and whether its
    // pixel data was whole.
    std::vector<std::string> loadedComments_;
    PictureDamage loadedDamage_;
    // The size of the window's image, which the drawings are made on.
    std::int32_t imageWidth_ = 0;
    std::int32_t imageHeight_ = 0;
};
