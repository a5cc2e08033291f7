#pragma once
// Start-up: the application object's settings and the five forms in their
// creation order.
#include <memory>
#include <vector>

class QApplication;
class QWidget;
class TAboutBox;
class TBackGround;
class THelpBox;
class TSelectBox;
class TTestFormula;

// Drops the toolkit's warnings that every normal start would print, and
// passes every other message on to the handler installed before.
void QuietStartUpNoise();

// Version, icon, resources and the translations of the interface and the
// toolkit for the user's languages (French unless one is translated), before
// any form exists.
void SetUpApplication(QApplication& application);

// The five forms, created in the order BackGround, AboutBox, HelpBox,
// SelectBox, TestFormula and destroyed in the reverse order. The main window
// is created first, so its FormCreate runs before any dialog exists; the
// dialogs are then handed to it.
class TForms {
    std::vector<std::unique_ptr<QWidget>> forms_; // first: Create fills it

public:
    TForms();
    ~TForms();
    TForms(const TForms&) = delete;
    TForms& operator=(const TForms&) = delete;

    TBackGround* BackGround;
    TAboutBox* AboutBox;
    THelpBox* HelpBox;
    TSelectBox* SelectBox;
    TTestFormula* TestFormula;

    const std::vector<std::unique_ptr<QWidget>>& InCreationOrder() const { return forms_; }

private:
    template <class Form>
    Form* Create();
};

// The program: the application object, the command line (ui/command_line.h),
// the forms, the picture asked for, the message loop. Returns 0, or the
// command line's status when it leaves at once.
int RunOndulix(int argc, char* argv[]);
