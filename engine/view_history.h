#pragma once
// ViewHistory: the views drawn, 32-bit and deep ones alike, to go back and
// forth through them as a browser goes through pages. Going back and
// forward moves through them; a drawing of a new view after going back
// drops the views ahead. Each view keeps the size of the picture it was
// drawn at; a drawing of the view already at hand, shown at the drawing's
// size (ScaledSessionView), adds nothing, so a picture drawn again at the
// window's new size keeps the entry it shows.
// The oldest views go beyond Capacity views, or beyond CapacityDigits
// digits of deep views' numbers (a view 1e-100000 wide holds 400,000).
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/session_view.h"

class ViewHistory {
public:
    static constexpr std::size_t Capacity = 1000;
    static constexpr std::size_t CapacityDigits = std::size_t{32} << 20;

    void Add(const SessionView& view, PictureSize size = {});
    // The view before or after the one at hand, which it becomes; nothing at
    // either end.
    std::optional<SessionView> Back();
    std::optional<SessionView> Forward();
    bool CanGoBack() const { return at_ > 0; }
    bool CanGoForward() const { return at_ + 1 < views_.size(); }
    // The view at hand, as it was drawn; nothing when none.
    std::optional<SessionView> AtHand() const
    {
        return views_.empty() ? std::nullopt : std::optional<SessionView>(views_[at_]);
    }
    // The size that the view at hand was drawn at (0 x 0 when none).
    PictureSize SizeAtHand() const { return views_.empty() ? PictureSize{} : sizes_[at_]; }

private:
    void DropOldest();

    std::vector<SessionView> views_;
    std::vector<PictureSize> sizes_; // one for each view
    std::size_t at_ = 0; // the view at hand, when there is one
    std::size_t digits_ = 0;
};
