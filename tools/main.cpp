// ondulix-render: draws one fractal without a window. See render.h.
#include <iostream>
#include <string_view>
#include <vector>

#include "tools/render.h"

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return RenderMain(args, std::cout, std::cerr);
}
