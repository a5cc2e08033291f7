// Arbitrary bytes read as the view line of a picture's comment.
//
// Any AppError is an answer. A view that reads must be written back to a
// line that reads to the same view: what one program saves, the next reads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/view_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PictureView view;
    try {
        view = ParseViewText(text);
    } catch (const AppError&) {
        return 0;
    }
    if (!(ParseViewText(ViewText(view.Of, view.Width, view.Height)) == view))
        std::abort();
    return 0;
}
