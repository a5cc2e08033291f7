#include "ui/colors.h"

namespace {

struct SystemColorRole {
    int Element; // number of the element in the system colour table
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

constexpr SystemColorRole SystemColorRoles[] = {
    {0, QPalette::Active, QPalette::Button},           // scroll bar
    {4, QPalette::Active, QPalette::Window},           // menu
    {5, QPalette::Active, QPalette::Base},             // window background
    {7, QPalette::Active, QPalette::WindowText},       // menu text
    {8, QPalette::Active, QPalette::Text},             // window text
    {13, QPalette::Active, QPalette::Highlight},       // highlight
    {14, QPalette::Active, QPalette::HighlightedText}, // highlighted text
    {15, QPalette::Active, QPalette::Button},          // button face
    {16, QPalette::Active, QPalette::Dark},            // button shadow
    {17, QPalette::Disabled, QPalette::Text},          // grey text
    {18, QPalette::Active, QPalette::ButtonText},      // button text
    {20, QPalette::Active, QPalette::Light},           // button highlight
    {21, QPalette::Active, QPalette::Shadow},          // 3-D dark shadow
    {22, QPalette::Active, QPalette::Midlight},        // 3-D light
    {23, QPalette::Active, QPalette::ToolTipText},     // tooltip text
    {24, QPalette::Active, QPalette::ToolTipBase},     // tooltip background
    {30, QPalette::Active, QPalette::Window},           // menu bar
};

} // namespace

void FollowDesktopColors(const QPalette& palette)
{
    for (const SystemColorRole& r : SystemColorRoles)
        SetSystemColor(r.Element, ToColorValue(palette.color(r.Group, r.Role)));
}
