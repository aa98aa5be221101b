/*
 * Builds ready-made widgets as small trees of objects. A widget helper creates a child under the
 * given parent, places its RectTransform and adds the components; the larger widgets are put
 * together from CreatePanel, CreateImage and CreateText. Components are tied to each other through
 * Ref fields once their objects exist, so the order of steps inside the slider and scroll view
 * helpers matters.
 */
#include "engine/ui/ui_builder.h"

#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scrollbar.h"

namespace engine::ui {
namespace {
constexpr float kButtonRadius = 36.0f;

GameObject& child(GameObject& parent, const std::string& name) {
    return *parent.world().CreateObject(name, &parent);
}
}  // namespace

// Overwrites all five placement values, so calling it again on an object moves it instead of
// adding a second RectTransform.
RectTransform& Place(GameObject& object, const Placement& placement) {
    RectTransform* rt = object.GetComponent<RectTransform>();
    if (!rt) rt = object.AddComponent<RectTransform>();
    rt->SetAnchors(placement.anchorMin, placement.anchorMax);
    rt->setPivot(placement.pivot);
    rt->setSizeDelta(placement.size);
    rt->setAnchoredPosition(placement.position);
    return *rt;
}

Canvas& CreateCanvas(World& world, const std::string& name, int sortingOrder, GameObject* parent) {
    GameObject* go = world.CreateObject(name, parent);
    go->AddComponent<RectTransform>();
    Canvas* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return *canvas;
}

GameObject& CreatePanel(GameObject& parent, const std::string& name, glm::vec4 backdrop, const Placement& placement) {
    GameObject& go = child(parent, name);
    Place(go, placement);
    // Without the Image the panel draws nothing and takes no presses, which suits the slider's
    // fill and slide areas.
    if (backdrop.a > 0.0f) go.AddComponent<Image>(backdrop);
    return go;
}

Image& CreateImage(GameObject& parent, const std::string& name, glm::vec4 colour, const Placement& placement,
                   float cornerRadius) {
    GameObject& go = child(parent, name);
    Place(go, placement);
    Image* image = go.AddComponent<Image>(colour);
    image->cornerRadius = cornerRadius;
    return *image;
}

Text& CreateText(GameObject& parent, const std::string& name, const std::string& text, float fontSize,
                 const Placement& placement, glm::vec4 colour, TextAnchor alignment) {
    GameObject& go = child(parent, name);
    Place(go, placement);
    Text* t = go.AddComponent<Text>(text, fontSize, colour);
    t->alignment = alignment;
    return *t;
}

Button& CreateButton(GameObject& parent, const std::string& name, const std::string& label, const Placement& placement,
                     glm::vec4 colour, float fontSize) {
    Image& face = CreateImage(parent, name, colour, placement, kButtonRadius);
    // The Button sits on the same object as its face, so the Image that is pressed is the one that
    // is tinted.
    GameObject& go = *face.gameObject();
    Button* button = go.AddComponent<Button>();
    button->targetGraphic = Ref<Graphic>(&face);
    // Insets of 16 and 8 on both sides make Fill return size (-32, -16) at position 0, leaving
    // that margin around the label.
    Text& text = CreateText(go, "Text", label, fontSize, Placement::Fill(glm::vec2(16.0f, 8.0f), glm::vec2(16.0f, 8.0f)));
    text.bold = true;
    text.bestFit = true;
    text.outlineColor = {0.0f, 0.0f, 0.0f, 0.35f};
    return *button;
}

Image& CreateFillBar(GameObject& parent, const std::string& name, const Placement& placement, glm::vec4 background,
                     glm::vec4 fill) {
    Image& back = CreateImage(parent, name, background, placement, 0.0f);
    back.raycastTarget = false;
    // The returned Image is this child, not the background, so the caller's setFillAmount moves
    // the bar.
    Image& bar = CreateImage(*back.gameObject(), "Fill", fill, Placement::Fill(), 0.0f);
    bar.raycastTarget = false;
    bar.fillMethod = FillMethod::Horizontal;
    bar.fillOrigin = FillOrigin::Left;
    bar.setFillAmount(0.0f);
    return bar;
}

Slider& CreateSlider(GameObject& parent, const std::string& name, const Placement& placement, float minValue,
                     float maxValue, float value) {
    Image& track = CreateImage(parent, name, palette::kGrey, placement, 16.0f);
    GameObject& go = *track.gameObject();
    GameObject& fillArea = CreatePanel(go, "Fill Area");
    Image& fill = CreateImage(fillArea, "Fill", palette::kYellow, Placement::Fill(), 16.0f);
    // Fill and handle do not take presses themselves; the track, which carries the Slider, does.
    fill.raycastTarget = false;
    GameObject& slideArea = CreatePanel(go, "Handle Slide Area");
    // A slider 40 units high gets a handle 64 wide with a corner radius of 32.
    const float knob = placement.size.y * 1.6f;
    Image& handle = CreateImage(slideArea, "Handle", palette::kWhite, Placement::Centre(glm::vec2(0.0f), glm::vec2(knob, 0.0f)),
                                knob * 0.5f);
    handle.raycastTarget = false;
    Slider* slider = go.AddComponent<Slider>();
    slider->fillRect = Ref<RectTransform>(fill.GetComponent<RectTransform>());
    slider->handleRect = Ref<RectTransform>(handle.GetComponent<RectTransform>());
    slider->targetGraphic = Ref<Graphic>(&handle);
    // Limits go before the value, which is clamped to them: with the default 0..1 a value of 50
    // would end as 1. The two rects are set earlier as well, because SetValueWithoutNotify moves
    // them at once.
    slider->minValue = minValue;
    slider->maxValue = maxValue;
    slider->SetValueWithoutNotify(value);
    return *slider;
}

ScrollRect& CreateScrollView(GameObject& parent, const std::string& name, const Placement& placement,
                             float contentHeight, glm::vec4 background) {
    GameObject& view = CreatePanel(parent, name, background, placement);
    GameObject& content = child(view, "Content");
    // The anchors span the view's width at its top, so -40 makes the content 40 units narrower
    // than the view, 20 each side: 560 in a view of 600. The pivot on the top edge makes a larger
    // contentHeight extend downwards.
    RectTransform& contentRect = Place(content, {glm::vec2(0.0f, 1.0f), glm::vec2(1.0f), glm::vec2(0.5f, 1.0f),
                                                 glm::vec2(0.0f), glm::vec2(-40.0f, contentHeight)});
    // Pinned to the right edge with its pivot there too, so the 24 units of width lie inside the
    // view; the height follows the view's.
    Image& track = CreateImage(view, "Scrollbar", {1.0f, 1.0f, 1.0f, 0.15f},
                               {glm::vec2(1.0f, 0.0f), glm::vec2(1.0f), glm::vec2(1.0f, 0.5f), glm::vec2(0.0f),
                                glm::vec2(24.0f, 0.0f)},
                               12.0f);
    Image& handle = CreateImage(*track.gameObject(), "Handle", {1.0f, 1.0f, 1.0f, 0.6f}, Placement::Fill(), 12.0f);
    handle.raycastTarget = false;
    Scrollbar* bar = track.gameObject()->AddComponent<Scrollbar>();
    bar->handleRect = Ref<RectTransform>(handle.GetComponent<RectTransform>());
    bar->targetGraphic = Ref<Graphic>(&handle);
    ScrollRect* scroll = view.AddComponent<ScrollRect>();
    scroll->content = Ref<RectTransform>(&contentRect);
    scroll->verticalScrollbar = Ref<Scrollbar>(bar);
    // The listener to the bar is made on enable; the bar was set after that.
    scroll->UpdateBounds();
    return *scroll;
}

}  // namespace engine::ui
