#include "engine/view_history.h"

namespace {

std::size_t DigitsOf(const SessionView& view)
{
    const DeepView* deep = std::get_if<DeepView>(&view);
    if (deep == nullptr)
        return 0;
    return deep->CentreRe.Digits.size() + deep->CentreIm.Digits.size() + deep->Zoom.Digits.size() +
           deep->CRe.Digits.size() + deep->CIm.Digits.size();
}

bool SameView(const SessionView& kept, PictureSize keptSize, const SessionView& view, PictureSize size)
{
    if (keptSize == size)
        return kept == view;
    const auto shown = ScaledSessionView(kept, keptSize, size);
    return shown && *shown == view;
}

} // namespace

void ViewHistory::Add(const SessionView& view, PictureSize size)
{
    if (!views_.empty() && SameView(views_[at_], sizes_[at_], view, size))
        return;
    if (!views_.empty()) {
        for (std::size_t i = at_ + 1; i < views_.size(); ++i)
            digits_ -= DigitsOf(views_[i]);
        views_.erase(views_.begin() + static_cast<std::ptrdiff_t>(at_) + 1, views_.end());
        sizes_.erase(sizes_.begin() + static_cast<std::ptrdiff_t>(at_) + 1, sizes_.end());
    }
    views_.push_back(view);
    sizes_.push_back(size);
    digits_ += DigitsOf(view);
    while (views_.size() > 1 && (views_.size() > Capacity || digits_ > CapacityDigits))
        DropOldest();
    at_ = views_.size() - 1;
}

void ViewHistory::DropOldest()
{
    digits_ -= DigitsOf(views_.front());
    views_.erase(views_.begin());
    sizes_.erase(sizes_.begin());
}

std::optional<SessionView> ViewHistory::Back()
{
    if (!CanGoBack())
        return std::nullopt;
    return views_[--at_];
}

std::optional<SessionView> ViewHistory::Forward()
{
    if (!CanGoForward())
        return std::nullopt;
    return views_[++at_];
}
