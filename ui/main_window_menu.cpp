// The main window's menus, made from one table: each command's name,
// caption, handler, keys and when it is greyed, the Fractale menu's from the
// table of kinds; and the arrows, which steer the view without a menu item.
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <functional>
#include <optional>

#include "ui/main_window.h"

namespace {

// A command of a menu; a row with no handler is a separator.
struct Command {
    const char* Name;
    const char* Caption = ""; // French, UTF-8: the source of its translation
    std::function<void(TBackGround&)> Handler = nullptr;
    std::optional<GreyedWhen> Greyed = std::nullopt; // nothing: never greyed
    QList<QKeySequence> Keys = {};
    bool Checkable = false; // on and off, with a check mark
    const char* Context = "TBackGround"; // of the caption's translation
};

// The drawing command of each kind.
std::vector<Command> FractalCommands()
{
    std::vector<Command> commands;
    for (const FractalKindRow& row : FractalKinds)
        commands.push_back({.Name = row.Command,
                            .Caption = row.Caption,
                            .Handler = [kind = row.Kind](TBackGround& w) { w.FractalClick(kind); },
                            .Greyed = GreyedWhen::Drawing,
                            .Context = "FractalKind"});
    return commands;
}

struct Menu {
    const char* Name;
    const char* Title;
    std::vector<Command> Commands;
};

// In the menu bar's order. What would touch the engine or the picture waits
// while a drawing runs; an export, which draws beside it, waits for both.
std::vector<Menu> Menus()
{
    using W = TBackGround;
    return {
        {"ImageItem",
         QT_TRANSLATE_NOOP("TBackGround", "&Image"),
         {{"Load", QT_TRANSLATE_NOOP("TBackGround", "&Charger"), &W::LoadClick, GreyedWhen::Drawing},
          {"Save", QT_TRANSLATE_NOOP("TBackGround", "&Sauvegarder"), &W::SaveClick, GreyedWhen::Drawing},
          {"Export", QT_TRANSLATE_NOOP("TBackGround", "&Exporter…"), &W::ExportClick,
           GreyedWhen::DrawingOrExport},
          {"N1"},
          {"Clear", QT_TRANSLATE_NOOP("TBackGround", "E&ffacer"), &W::ClearClick, GreyedWhen::Drawing},
          {"Refresh", QT_TRANSLATE_NOOP("TBackGround", "&Rafraîchir Ecran"), &W::RefreshClick,
           GreyedWhen::Drawing},
          {"N2"},
          {"Quit", QT_TRANSLATE_NOOP("TBackGround", "&Quitter"), &W::QuitClick}}},
        {"FractalMenuItem", QT_TRANSLATE_NOOP("TBackGround", "&Fractale"), FractalCommands()},
        {"ViewMenu",
         QT_TRANSLATE_NOOP("TBackGround", "&Vue"),
         {{"PreviousView", QT_TRANSLATE_NOOP("TBackGround", "Vue &précédente"), &W::PreviousViewClick,
           GreyedWhen::NoViewBefore, {Qt::ALT | Qt::Key_Left, Qt::CTRL | Qt::Key_Z}},
          {"NextView", QT_TRANSLATE_NOOP("TBackGround", "Vue &suivante"), &W::NextViewClick, GreyedWhen::NoViewAfter,
           {Qt::ALT | Qt::Key_Right, Qt::CTRL | Qt::SHIFT | Qt::Key_Z}},
          {"N3"},
          {"ZoomIn", QT_TRANSLATE_NOOP("TBackGround", "Zoom &avant"), &W::ZoomInClick, std::nullopt,
           {Qt::Key_Plus, Qt::KeypadModifier | Qt::Key_Plus}},
          {"ZoomOut", QT_TRANSLATE_NOOP("TBackGround", "Zoom a&rrière"), &W::ZoomOutClick, std::nullopt,
           {Qt::Key_Minus, Qt::KeypadModifier | Qt::Key_Minus}},
          {"RedrawView", QT_TRANSLATE_NOOP("TBackGround", "Re&dessiner la vue"), &W::RedrawViewClick, std::nullopt,
           {Qt::Key_F5}},
          {"Iterations", QT_TRANSLATE_NOOP("TBackGround", "&Itérations…"), &W::IterationsClick},
          {"ColourCycling", QT_TRANSLATE_NOOP("TBackGround", "&Cycle des couleurs"), &W::ColourCyclingClick,
           std::nullopt, {}, true},
          {"N5"},
          {"FillWindow", QT_TRANSLATE_NOOP("TBackGround", "I&mage à la taille de la fenêtre"), &W::FillWindowClick,
           std::nullopt, {}, true},
          {"FullScreen", QT_TRANSLATE_NOOP("TBackGround", "P&lein écran"), &W::FullScreenClick, std::nullopt,
           {Qt::Key_F11}, true},
          {"N4"},
          {"StopDrawing", QT_TRANSLATE_NOOP("TBackGround", "Arrê&ter le dessin"), &W::StopDrawingClick,
           GreyedWhen::NothingRuns, {Qt::Key_Escape}}}},
        {"Parameters",
         QT_TRANSLATE_NOOP("TBackGround", "&Paramètres"),
         {{"Formula", QT_TRANSLATE_NOOP("TBackGround", "&Formule Couleur"), &W::FormulaClick, GreyedWhen::Drawing},
          {"InitLyapounov", QT_TRANSLATE_NOOP("TBackGround", "&Extra Lyapounov"), &W::InitLyapounovClick,
           GreyedWhen::Drawing}}},
        {"InformationMenuITem",
         QT_TRANSLATE_NOOP("TBackGround", "&Aide"),
         {{"HelpMenuItem", QT_TRANSLATE_NOOP("TBackGround", "&Information Algorithmes"),
           &W::HelpMenuItemClick},
          {"AboutMenuItem", QT_TRANSLATE_NOOP("TBackGround", "&A propos de Ondulix"), &W::AboutMenuItemClick}}},
    };
}

// An arrow shows more of the plane on its side: the picture moves the other
// way, by a tenth of its size.
struct ViewKey {
    const char* Name;
    const char* Caption;
    Qt::Key Key;
    KeyStep Step;
};

constexpr ViewKey ViewKeys[] = {
    {"MoveLeft", QT_TRANSLATE_NOOP("TBackGround", "Vers la gauche"), Qt::Key_Left, KeyStep::Left},
    {"MoveRight", QT_TRANSLATE_NOOP("TBackGround", "Vers la droite"), Qt::Key_Right, KeyStep::Right},
    {"MoveUp", QT_TRANSLATE_NOOP("TBackGround", "Vers le haut"), Qt::Key_Up, KeyStep::Up},
    {"MoveDown", QT_TRANSLATE_NOOP("TBackGround", "Vers le bas"), Qt::Key_Down, KeyStep::Down}};

struct WhatRuns {
    bool Drawing, Exporting, ViewBefore, ViewAfter, FullScreen;
};

bool Greyed(GreyedWhen when, const WhatRuns& now)
{
    switch (when) {
    case GreyedWhen::Drawing:
        return now.Drawing;
    case GreyedWhen::DrawingOrExport:
        return now.Drawing || now.Exporting;
    case GreyedWhen::NothingRuns:
        return !now.Drawing && !now.Exporting && !now.FullScreen;
    case GreyedWhen::NoViewBefore:
        return !now.ViewBefore;
    case GreyedWhen::NoViewAfter:
        return !now.ViewAfter;
    }
    return false;
}

} // namespace

void TBackGround::CreateMenu()
{
    for (const Menu& m : Menus()) {
        QMenu* menu = menuBar()->addMenu(tr(m.Title));
        menu->setObjectName(QString::fromLatin1(m.Name));
        for (const Command& c : m.Commands) {
            if (!c.Handler) {
                menu->addSeparator()->setObjectName(QString::fromLatin1(c.Name));
                continue;
            }
            auto* action = new QAction(QCoreApplication::translate(c.Context, c.Caption), menu);
            action->setObjectName(QString::fromLatin1(c.Name));
            if (!c.Keys.isEmpty())
                action->setShortcuts(c.Keys);
            action->setCheckable(c.Checkable);
            menu->addAction(action);
            // The window holds it too, so that its keys work with the menu bar hidden (full screen).
            addAction(action);
            connect(action, &QAction::triggered, this, [this, handler = c.Handler] { handler(*this); });
            if (c.Greyed)
                greyed_.emplace_back(action, *c.Greyed);
        }
    }
    CreateViewKeys();
    cyclingAction_ = findChild<QAction*>(QStringLiteral("ColourCycling"));
    CreateSizeCommands();
    ShowWhatMayRun();
}

void TBackGround::CreateViewKeys()
{
    for (const ViewKey& k : ViewKeys) {
        auto* action = new QAction(tr(k.Caption), this);
        action->setObjectName(QString::fromLatin1(k.Name));
        action->setShortcuts({k.Key});
        addAction(action);
        connect(action, &QAction::triggered, this, [this, step = k.Step] { KeyStepClick(step); });
    }
}

void TBackGround::ShowWhatMayRun()
{
    const WhatRuns now{Drawing(), Exporting(), Session.CanGoBack(), Session.CanGoForward(), isFullScreen()};
    for (const auto& [action, when] : greyed_)
        action->setEnabled(!Greyed(when, now));
}
