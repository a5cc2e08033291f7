#pragma once
// The program's forms as start-up creates them, with every modal thing
// replaced: a dialog is shown without blocking and a scripted user acts on
// it, the error box and the colour dialog record what they were given, and
// a question that no test expects fails the test.
#include <QColor>
#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "engine/fractal.h"
#include "platform/bitmap.h"
#include "ui/ColorTest.h"
#include "ui/about.h"
#include "ui/application.h"
#include "ui/drawing_runner.h"
#include "ui/information.h"
#include "ui/main_window.h"
#include "ui/options.h"
#include "ui/window_canvas.h"

struct ErrorBoxShown {
    QString Caption;
    QString Text;
    Qt::CursorShape PictureCursor; // the cursor over the picture at the time the box came up
};

// What a user does with a dialog that a command shows.
using UserAction = std::function<void(QDialog& dialog)>;

// Types each text into the named edit box (replacing what it held), then
// clicks the named button.
UserAction TypeAndPress(std::vector<std::pair<const char*, QString>> entries, const char* button);
UserAction Press(const char* button);

// Replaces an edit box's text as a user does: select all, type.
void Type(QLineEdit* edit, const QString& text);
void ClickButton(QWidget* dialog, const char* name);

// Holds the drawing's worker at its first progress report of at least
// `done` until the test releases it, or the drawing is asked to stop; once.
class WorkerGate {
public:
    ~WorkerGate() { Release(); }
    void HoldAt(TDrawingRunner& runner, std::int64_t done);
    // Handles events until the worker is held.
    void WaitUntilHeld();
    void Release();

private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool armed_ = false;
    bool held_ = false;
    bool released_ = false;
};

// Empties the user's settings (the test run's own folder, set by the tests'
// main), so that the forms made next start as on a first run.
struct EmptySettings {
    EmptySettings();
};

class FormsTest : public ::testing::Test {
protected:
    // A small engine area keeps every drawing fast; the window is wider and
    // taller than the off-screen image so that what lies beyond it shows.
    static constexpr int AreaWidth = 48;
    static constexpr int AreaHeight = 36;
    static constexpr int WindowWidth = 1000;
    static constexpr int WindowHeight = 760;

    FormsTest();

    // Runs a menu command with the user's actions on the dialogs it shows, in
    // order, and waits for the drawing it started to end.
    void Run(const char* menuItem, std::initializer_list<UserAction> actions = {});
    // The same without waiting: the drawing may still run.
    void Trigger(const char* menuItem, std::initializer_list<UserAction> actions = {});
    // Presses a key on the main window, made active first as the desktop
    // does once a dialog has closed.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Handles events until no drawing nor export runs any more: the end comes
    // as an event. Never a fixed wait; a generous bound turns a drawing that
    // does not end into a failure rather than a hang.
    void WaitForDrawing();

    TBackGround& Main() { return *forms.BackGround; }
    // The view last drawn, when it is one of the 32-bit drawings'.
    const View& LastView() { return std::get<View>(*Main().Session.LastDrawn()); }
    TSelectBox& Select() { return *forms.SelectBox; }
    TFractal& Engine() { return *forms.BackGround->Fractal; }
    const QImage& Surface() { return forms.BackGround->Canvas->Surface(); }
    QRgb SurfacePixel(int x, int y) { return Surface().pixel(x, y) & 0x00FFFFFFu; }
    bool BitmapAllWhite() const;
    bool CursorIsDefault() { return Main().Canvas->cursor().shape() == Qt::ArrowCursor; }

    WorkerGate gate; // outlives the forms, whose drawing it may hold
    EmptySettings settings;
    TForms forms;
    std::vector<UserAction> pending;
    std::vector<QDialog*> shown;          // the dialogs the commands showed
    std::vector<ErrorBoxShown> errors;    // what the error box was given
    std::vector<QColor> colorDialogSeeds; // the colours the colour dialog opened on
    std::optional<QColor> colorChoice;    // the colour dialog's answer; empty: cancelled
    QString openChoice;                   // the open and save dialogs' answers; empty: closed
    QString saveChoice;

private:
    int ShowModal(QDialog& dialog);
};

// Every field of the engine that a command may store, for comparisons.
struct EngineFields {
    explicit EngineFields(const TFractal& f);
    bool operator==(const EngineFields&) const = default;

    std::int32_t OffsetX, OffsetY, EscapeBound;
    float ZRe, ZIm, CRe, CIm, Zoom;
    std::int32_t WarmupIterations, ExponentIterations;
    double InitialX, BaseX, BaseY, StretchX, StretchY;
    TColor BaseColor;
    std::int8_t FormulaIndex;
};

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// Shows a widget's state as a short text: its caption or text, or "hidden".
QString Shown(const QWidget* widget);

// The commands that show the drawing dialog: the Fractale menu's, one for
// each kind, and Extra Lyapounov.
std::vector<const char*> DialogCommands();
