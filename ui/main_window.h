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
// whole Bitmap is copied onto the window's canvas at (0, 0), also when the
// dialog was cancelled. The window repaints from its canvas.
//
// Charger replaces Bitmap by a JPEG picture, which keeps the picture's size
// (the engine keeps its own area); Sauvegarder writes the whole Bitmap.
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/fractal.h"
#include "engine/view.h"
#include "platform/bitmap.h"
#include "ui/options.h"

class QAction;
class QDialog;
class TAboutBox;
class THelpBox;
class TTestFormula;
class TWindowCanvas;

class TBackGround : public QMainWindow {
    Q_OBJECT

public:
    TBackGround();
    ~TBackGround() override;

    // Centred at the designed size, then maximised.
    void ShowAtStart();

    void LoadClick();
    void SaveClick();
    void ClearClick();
    void RefreshClick();
    void QuitClick();
    void DoJuliaClick();
    void DoMandelbrotClick();
    void DoLyapounovClick();
    void FormulaClick();
    void InitLyapounovClick();
    void HelpMenuItemClick();
    void AboutMenuItemClick();

    std::unique_ptr<TFractal> Fractal;
    std::unique_ptr<TBitmap> Bitmap;
    TWindowCanvas* Canvas;
    // The view of the last drawing started, as its command stored it.
    std::optional<View> LastView;

    // The dialogs, created after the main window; not owned.
    TAboutBox* AboutBox = nullptr;
    THelpBox* HelpBox = nullptr;
    TSelectBox* SelectBox = nullptr;
    TTestFormula* TestFormula = nullptr;

    // Shows a dialog modally and returns its modal result.
    std::function<int(QDialog& dialog)> ShowModal;
    // The file dialogs of Charger and Sauvegarder: the confirmed name, or an
    // empty text when the dialog was closed.
    std::function<QString()> OpenPictureDialog;
    std::function<QString()> SavePictureDialog;
    // The standard error box: the application title and the message.
    std::function<void(const QString& caption, const QString& text)> ShowErrorBox;

private:
    void FormCreate();
    void CreateMenu();
    void RunCommand(const std::function<void()>& command);
    void EscapeTimeCommand(TSelectBox::Configuration configuration, FractalKind kind);
    void DrawView(FractalKind kind);
    void LyapounovCommand();
    void ExtraLyapounovCommand();
    void FormulaCommand();
    void LoadCommand();
    void SaveCommand();
    void PictureCommand(const std::function<QString()>& dialog,
                        const std::function<void(const std::string& name)>& act);
    void RedrawImage();
    bool HasEngine() const { return Fractal && Bitmap; }
};
