/*
 * Plays the user for the tests of the forms. The fixture's constructor puts its own handlers in
 * place of the main window's dialogs before the window is shown. Trigger then queues the scripted
 * actions in `pending` and fires the menu item, and ShowModal hands one action, in order, to each
 * dialog that comes up. Drawings outlast the command that starts them, so a test waits for them by
 * pumping events, or stops the worker at a known point with WorkerGate, whose flags are shared
 * under a mutex.
 */
#include "forms_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QSettings>
#include <QTest>

#include "platform/float_env.h"

void Type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            QTest::keyClick(edit, static_cast<char>(c.unicode()));
        } else {
            // A character beyond ASCII comes as the text of a key the
            // keyboard has no code for; a pair of surrogates comes whole.
            const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
            // The loop's own step passes one unit, so only a pair needs more: length 2 adds 1
            // here, length 1 adds 0.
            i += length - 1;
        }
    }
}

void ClickButton(QWidget* dialog, const char* name)
{
    auto* button = dialog->findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

UserAction TypeAndPress(std::vector<std::pair<const char*, QString>> entries, const char* button)
{
    // The closure owns the entries' list and texts, but keeps the names and `button` as bare
    // pointers: they must live until the dialog comes, as string literals do.
    return [entries = std::move(entries), button](QDialog& dialog) {
        for (const auto& [name, text] : entries) {
            auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
            // A failure leaves only this closure, before the button is clicked; ShowModal then
            // closes the dialog.
            ASSERT_NE(edit, nullptr) << name;
            Type(edit, text);
        }
        ClickButton(&dialog, button);
    };
}

UserAction Press(const char* button) { return TypeAndPress({}, button); }

EmptySettings::EmptySettings() { QSettings(QStringLiteral("ondulix"), QStringLiteral("ondulix")).clear(); }

FormsTest::FormsTest()
{
    fp::ArmInvalidTrap();
    Main().ShowModal = [this](QDialog& dialog) { return ShowModal(dialog); };
    Main().ShowErrorBox = [this](const QString& caption, const QString& text) {
        errors.push_back({caption, text, Main().Canvas->cursor().shape()});
    };
    Main().ConfirmBox = [](const QString&, const QString& text) {
        // The failure is recorded without stopping, and the answer is yes, so the command runs on
        // to its end.
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return true;
    };
    // The colour cycle turns when a test calls its step, never by the clock.
    Main().RunCycleClock = [](bool) {};
    // The choice is read when the dialog is asked for, so a test may set it at any time before the
    // command.
    Main().OpenPictureDialog = [this] { return openChoice; };
    Main().SavePictureDialog = [this] { return saveChoice; };
    Select().ExecuteColorDialog = [this](const QColor& initial, QWidget*) {
        colorDialogSeeds.push_back(initial);
        return colorChoice;
    };
    Main().SetArea(AreaWidth, AreaHeight);
    Main().resize(WindowWidth, WindowHeight);
    Main().show();
    // Active, so that the window's shortcuts take the keys the tests press.
    Main().activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Main()));
}

void FormsTest::Run(const char* menuItem, std::initializer_list<UserAction> actions)
{
    Trigger(menuItem, actions);
    WaitForDrawing();
}

void FormsTest::Trigger(const char* menuItem, std::initializer_list<UserAction> actions)
{
    // Replaces whatever an earlier command left unused, so that a missing dialog does not shift
    // the script of the next one.
    pending.assign(actions.begin(), actions.end());
    auto* action = Main().findChild<QAction*>(QString::fromLatin1(menuItem));
    ASSERT_NE(action, nullptr) << menuItem;
    action->trigger();
    // Checked as soon as trigger() returns: the dialogs must come within the call, not from a
    // later event.
    EXPECT_TRUE(pending.empty()) << menuItem << ": a dialog the user expected did not come";
}

void FormsTest::Key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    Main().activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Main()));
    QTest::keyClick(&Main(), key, modifiers);
}

void FormsTest::WaitForDrawing()
{
    QElapsedTimer bound;
    bound.start();
    while (Main().Drawing() || Main().Exporting()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 100);
        ASSERT_LT(bound.elapsed(), 120000) << "the drawing did not end";
    }
}

int FormsTest::ShowModal(QDialog& dialog)
{
    shown.push_back(&dialog);
    // A dialog shown a second time would still hold its last result; 0 is what a rejected dialog
    // returns.
    dialog.setResult(0);
    dialog.show();
    if (pending.empty()) {
        ADD_FAILURE() << "unexpected dialog " << dialog.objectName().toStdString();
    } else {
        // Copied and taken off the queue before it runs: if the action brings up another dialog,
        // that one must find the next action at the front.
        const UserAction action = pending.front();
        pending.erase(pending.begin());
        action(dialog);
    }
    // Still open when the action did not end it, or when no action was left.
    if (dialog.isVisible())
        dialog.close(); // as the close box does
    return dialog.result();
}

void WorkerGate::HoldAt(TDrawingRunner& runner, std::int64_t done)
{
    {
        const std::lock_guard lock(lock_);
        armed_ = true;
        // Clears the last hold too, or WaitUntilHeld would return at once on a gate used before.
        held_ = released_ = false;
    }
    runner.OnWorkerProgress = [this, &runner, done](std::int64_t reported, std::int64_t) {
        if (reported < done)
            return;
        std::unique_lock lock(lock_);
        if (!armed_)
            return;
        // Disarmed at the first hit: with `done` at 1, a report of 0 passes, the next of 1 or more
        // is held, and later ones go through.
        armed_ = false;
        held_ = true;
        changed_.notify_all();
        // A stop asks nothing of the gate: look for it now and then.
        while (!released_ && !runner.StopRequested())
            changed_.wait_for(lock, std::chrono::milliseconds(1));
    };
}

void WorkerGate::WaitUntilHeld()
{
    QElapsedTimer bound;
    bound.start();
    for (;;) {
        {
            // Locked for the look at the flag alone; kept during the event handling, it would bar
            // the worker from setting `held_`.
            const std::lock_guard lock(lock_);
            if (held_)
                return;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_LT(bound.elapsed(), 120000) << "the worker never came to the gate";
    }
}

void WorkerGate::Release()
{
    const std::lock_guard lock(lock_);
    released_ = true;
    // Disarming matters when the worker has not come to the gate yet: its later reports then pass
    // without a stop.
    armed_ = false;
    changed_.notify_all();
}

bool FormsTest::BitmapAllWhite() const
{
    for (TPixel p : forms.BackGround->Bitmap->Pixels())
        if (p != 0x00FFFFFFu)
            return false;
    return true;
}

// Copies the values, so a snapshot taken before a command can be compared with one taken after. A
// NaN in a floating-point field makes two snapshots differ, even of the same engine.
EngineFields::EngineFields(const TFractal& f)
    : OffsetX(f.OffsetX), OffsetY(f.OffsetY), EscapeBound(f.EscapeBound), ZRe(f.ZRe), ZIm(f.ZIm), CRe(f.CRe),
      CIm(f.CIm), Zoom(f.Zoom), WarmupIterations(f.WarmupIterations), ExponentIterations(f.ExponentIterations),
      InitialX(f.InitialX), BaseX(f.BaseX), BaseY(f.BaseY), StretchX(f.StretchX), StretchY(f.StretchY),
      BaseColor(f.BaseColor), FormulaIndex(f.FormulaIndex)
{
}

std::vector<const char*> DialogCommands()
{
    std::vector<const char*> commands;
    for (const FractalKindRow& row : FractalKinds)
        commands.push_back(row.Command);
    commands.push_back("InitLyapounov");
    return commands;
}

QString Shown(const QWidget* widget)
{
    // Asks whether the widget would show if its window did, so the answer does not depend on the
    // dialog being open.
    if (!widget->isVisibleTo(widget->window()))
        return QStringLiteral("hidden");
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    return QStringLiteral("shown");
}
