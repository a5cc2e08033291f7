#pragma once
// TAboutBox: the program's picture, name and version, and its credits.
#include "ui/dialog_form.h"

class QFrame;
class QLabel;
class QPushButton;

class TAboutBox : public TDialogForm {
    Q_OBJECT

public:
    TAboutBox();

    QLabel* BitMap;
    QLabel* EtichetaNume;
    QFrame* Linie;
    QLabel* EtichetaAutorProgram;
    QLabel* RightsNotice;
    QPushButton* OK;

    void OKClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
