#pragma once
// THelpBox: the French help text, read-only, in a memo that keeps its scroll
// position and caret from one showing to the next.
#include "ui/dialog_form.h"

class QPlainTextEdit;
class QPushButton;

class THelpBox : public TDialogForm {
    Q_OBJECT

public:
    THelpBox();

    QPushButton* OK;
    QPlainTextEdit* Text;

    void OKClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
