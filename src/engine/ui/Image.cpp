/*
 * Turns an image into at most one quad for the drawing list, and reads its settings by name from
 * templates. The quad starts as the plain rectangle; slicing and filling then add their own data
 * to it, and both can apply at once.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ReadChoice.h"
#include "engine/ui/UiDrawItem.h"

#include <algorithm>

namespace engine {
namespace {

constexpr std::pair<std::string_view, ImageType> TypeNames[] = {
    {"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}};
constexpr std::pair<std::string_view, ImageFillMethod> MethodNames[] = {
    {"Horizontal", ImageFillMethod::Horizontal}, {"Vertical", ImageFillMethod::Vertical}};

// For x 10, width 200 and amount 0.25 the part is 50 wide, starting at 10, or at 160 when
// reversed.
RectTransform::Rect FilledPart(const RectTransform::Rect& r, ImageFillMethod method, bool reverse,
                               float amount) {
    RectTransform::Rect part = r;
    if (method == ImageFillMethod::Horizontal) {
        part.width = r.width * amount;
        part.x = reverse ? r.x + r.width - part.width : r.x;
    } else {
        part.height = r.height * amount;
        part.y = reverse ? r.y + r.height - part.height : r.y;
    }
    return part;
}

} // namespace

void Image::SetNativeSize() {
    RectTransform* rect = GetGameObject().GetRectTransform();
    if (!Sprite || !rect) {
        return;
    }
    // Both anchors must coincide for SizeDelta to be the size itself.
    rect->AnchorMax = rect->AnchorMin;
    rect->SizeDelta = Sprite->Size();
}

void Image::AppendDrawItems(const DrawContext& context, std::vector<UiDrawItem>& out) const {
    UiDrawItem item;
    item.Kind = UiDrawKind::Quad;
    item.ScreenRect = context.ScreenRect;
    item.Color = FinalColor(context);
    if (item.Color.a <= 0) {
        return;
    }
    // Stays zero without a sprite, so a plain colour is not marked as sliced.
    SpriteBorder border;
    if (Sprite) {
        item.Texture = Sprite->GetTexture();
        item.Uv = Sprite->Uv();
        border = Sprite->Border();
    }
    if ((Type == ImageType::Sliced || Type == ImageType::Filled) && !border.IsZero()) {
        item.Sliced = true;
        item.Border = border;
        // One scale serves both axes so corners keep their proportions; a pixel scale of (2, 1.5)
        // gives 1.5.
        item.BorderScale = std::min(context.PixelScale.x, context.PixelScale.y);
    }
    if (Type == ImageType::Filled) {
        item.Filled = true;
        item.FillMethod = FillMethod;
        // Only 1 reverses the fill; other values act as 0.
        item.FillReverse = FillOrigin == 1;
        item.FillAmount = Clamp01(FillAmount);
        item.FillRect = FilledPart(item.ScreenRect, FillMethod, item.FillReverse, item.FillAmount);
        if (item.FillAmount <= 0) {
            return;
        }
    }
    out.push_back(std::move(item));
}

void Image::Read(FieldReader& reader) {
    Graphic::Read(reader);
    // Without the key, the sprite already set is kept.
    if (reader.Has("sprite")) {
        Sprite = reader.Asset<engine::Sprite>("sprite");
    }
    ReadChoice(reader, "imageType", TypeNames, Type);
    reader.Read("fillAmount", FillAmount);
    ReadChoice(reader, "fillMethod", MethodNames, FillMethod);
    reader.Read("fillOrigin", FillOrigin);
}

} // namespace engine
