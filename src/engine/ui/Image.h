#pragma once
// A sprite (or plain colour) filling its rectangle: stretched, nine-sliced, or filled to a fraction.

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

#include <memory>

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class ImageFillMethod { Horizontal, Vertical };

class Image : public Graphic {
public:
    // Null draws the colour alone.
    std::shared_ptr<engine::Sprite> Sprite;
    // Sliced keeps the sprite's border at its size. Filled shows FillAmount of the image; when the sprite has
    // a border it is nine-sliced too, which is how progress bars keep their rounded ends.
    ImageType Type = ImageType::Simple;
    // 0 to 1; values outside are taken as the nearer end.
    float FillAmount = 1;
    ImageFillMethod FillMethod = ImageFillMethod::Horizontal;
    // 0 fills from the left (horizontal) or the bottom (vertical), 1 from the right or the top.
    int FillOrigin = 0;

    // Sizes the rectangle to the sprite's pixels, one pixel a canvas unit, its anchors brought together.
    void SetNativeSize();
    void AppendDrawItems(const DrawContext& context, std::vector<UiDrawItem>& out) const override;
    void Read(FieldReader& reader) override;
};

} // namespace engine
