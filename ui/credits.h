#pragma once
// The program's credits, shown in the main window's caption and the About box.
#include <QString>

inline QString RightsNoticeText() { return QStringLiteral("© 2026 Ondulix"); }
inline QString CreditLine() { return QStringLiteral("Par l'équipe Ondulix pour ondulix.example"); }
