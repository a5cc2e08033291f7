#pragma once
// What the four dialogs share: the modal results of their buttons, the close
// box giving the cancel result, the title bar with a close box only, the
// program's icon, their font, and the conversion of a designed outer size to a
// client size; and the button row of the program's later dialogs.
#include <QDialog>
#include <QFont>
#include <QSize>

class QDialogButtonBox;
class QLabel;

// Modal results.
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

// The client size of a sizeable window designed at `outer`, frame and title
// bar included. The designs count a 4-pixel frame on each side and a 19-pixel
// title bar, the classic desktop's metrics; the desktop's own frame comes
// around the client area, so every control keeps its designed place.
QSize ClientSizeForOuter(QSize outer);

// The dialogs' font: the desktop's family at the designs' 11-pixel height,
// semi-condensed, so that captions take about the room the designs give them.
QFont FormFont();

// Sets a label's caption and sizes the label to it, keeping its top-left
// corner, so that a longer caption is never cut.
void SetCaption(QLabel* label, const QString& caption);

// The OK and "Annuler" buttons of the program's own dialogs (export,
// iterations), named "OK" and "Cancel", ending the dialog with accept and
// reject.
QDialogButtonBox* NewOkCancelButtons(QDialog* dialog);

class TDialogForm : public QDialog {
    Q_OBJECT

public:
    // The close box, Alt+F4 and QDialog's own Escape handling end with cancel.
    void reject() override { done(mrCancel); }

protected:
    TDialogForm(const QString& caption, const char* name);
};
