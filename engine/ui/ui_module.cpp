/*
 * Runs the UI: lays out the canvases, routes pointer events to widgets and builds the list of draw
 * commands. UpdateLayout places the root canvases, refreshes sliders, tints and scroll bounds,
 * then lays out either everything or just the marked rects. Hit testing and drawing compute their
 * frames again from the canvas down instead of reading the positions the layout wrote, and both
 * rely on the back-to-front order of sortCanvases. HandlePointer keeps the state of one press
 * between its calls, from Down to Up. The automation click sends its press and release along that
 * same pointer path, with a frame stepped after each.
 */
#include "engine/ui/ui_module.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/automation/driver.h"
#include "engine/input/input_module.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/immediate_text.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scratch_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"

namespace engine::ui {
namespace {

// How far a press may wander before a scroll view takes it over as a drag (pixels).
constexpr float kDragThreshold = 10.0f;

bool drawable(const Canvas* c) { return c && c->enabled() && c->gameObject()->activeInHierarchy() && c->isRootCanvas(); }

// ---- layout ----------------------------------------------------------------------------------

void placeRootCanvas(Canvas& canvas, glm::vec2 screen) {
    // The setters below run just when a value differs, so a canvas that has not changed leaves its
    // transform alone.
    GameObject& go = *canvas.gameObject();
    const float s = canvas.scaleFactor();
    Transform& tr = go.transform();
    const glm::vec3 centre(screen * 0.5f, 0.0f);
    if (tr.position() != centre) tr.setPosition(centre);
    glm::vec3 scale(s, s, 1.0f);
    if (const GameObject* parent = go.parent()) {
        // Divides out the parent's scale so the canvas ends up at s in the world: with s = 2 under
        // a parent scaled 0.5, the local scale is 4. An axis the parent has scaled to zero falls
        // back to s instead of dividing by zero.
        const glm::vec3 ps = parent->transform().lossyScale();
        scale = {ps.x != 0.0f ? s / ps.x : s, ps.y != 0.0f ? s / ps.y : s, 1.0f};
    }
    if (tr.localScale() != scale) tr.setLocalScale(scale);
    // The root rect is sized in canvas units, not pixels: 1920x1080 at scale 2 becomes 960x540.
    if (RectTransform* rt = rectTransformOf(go)) rt->setRootLayout(screen / s);
}

// Sliders and scroll bars place their fill and handle from their value.
void updateVisuals(Selectable& s) {
    // Plain buttons have nothing to place, and this early exit spares them two failed
    // dynamic_casts per refresh.
    if (isExactly<Button>(s)) return;
    if (auto* slider = dynamic_cast<Slider*>(&s)) slider->UpdateVisuals();
    else if (auto* bar = dynamic_cast<Scrollbar*>(&s)) bar->UpdateVisuals();
}

// Writes the transforms of the subtree below go from their rects.
void layoutChildren(GameObject& go, const UiFrame& frame) {
    // Goes top-down, handing each child's frame to its own children. An object without a
    // RectTransform gets no position written, yet its frame still carries the layout on to the
    // rects below it.
    for (const auto& child : go.children()) {
        // Hidden subtrees are laid out when shown: nothing draws or hits them meanwhile.
        if (!child->activeSelf()) continue;
        RectTransform* rt = rectTransformOf(*child);
        if (rt) {
            // This rect is being laid out right here, so an entry for it still waiting in the
            // dirty list is skipped later.
            rt->clearLayoutDirty();
            rt->writeLocalPosition(anchorReference(frame.size, frame.pivot, *rt));
        }
        layoutChildren(*child, childFrame(frame, *child, rt));
    }
}

template <class Visit>
void forEachShownWidgetObject(GameObject& go, Visit& visit) {
    // The starting object is visited whatever its own active flag says; the flag is tested for its
    // descendants.
    visit(go);
    for (const auto& child : go.children())
        if (child->activeSelf()) forEachShownWidgetObject(*child, visit);
}

// ---- hit testing -----------------------------------------------------------------------------

const GameObject* hitTree(const GameObject& go, const UiFrame& frame, glm::vec2 p) {
    // Finds the topmost object under the point that takes presses. Children are tried before their
    // parent and last to first, the reverse of the order drawTree draws them in, so what is seen
    // on top is hit first.
    const Widgets w = widgetsOf(go);
    const bool inside = frame.contains(p);
    // A clipping object hides its children from points outside its rect. Without clipping, a child
    // that sticks out of its parent can still be hit there.
    if (!w.clipsChildren() || inside) {
        const auto& children = go.children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            const GameObject& child = **it;
            if (!child.activeSelf()) continue;
            const UiFrame cf = childFrame(frame, child, rectTransformOf(child));
            if (const GameObject* hit = hitTree(child, cf, p)) return hit;
        }
    }
    return inside && w.takesPresses() ? &go : nullptr;
}

// ---- drawing ---------------------------------------------------------------------------------

float uniformScale(const UiFrame& f) {
    // Takes the smaller axis scale, so a corner radius of 10 under a 3 by 2 scale becomes 20
    // pixels.
    return std::min(glm::length(f.toScreen.ax), glm::length(f.toScreen.ay));
}

void drawImage(const Image& image, const UiFrame& frame, std::vector<UiDrawCommand>& out) {
    const glm::vec4 colour = image.drawColor();
    if (colour.a <= 0.0f) return;
    const Rect r = frame.screenRect();
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    UiDrawCommand& c = out.emplace_back();
    // An image with neither a sprite nor a fill method needs no texture work and goes out as a
    // plain rectangle.
    const bool plain = image.sprite.empty() && image.fillMethod == FillMethod::None;
    c.kind = plain ? UiDrawKind::Rect : UiDrawKind::Image;
    c.rect = r;
    c.rotation = frame.rotationDegrees();
    c.colour = colour;
    // A radius set on the image itself wins over the one that comes with its sprite.
    const float radius = image.cornerRadius > 0.0f ? image.cornerRadius : image.sprite.cornerRadius;
    c.rounding = radius * uniformScale(frame);
    c.texture = image.sprite.texture;
    c.fill = image.fillMethod;
    c.fillAmount = image.fillAmount();
    c.fillOrigin = image.fillOrigin;
    c.fillClockwise = image.fillClockwise;
}

void drawText(const Text& text, const UiFrame& frame, std::vector<UiDrawCommand>& out) {
    const glm::vec4 colour = text.drawColor();
    if (text.text.empty() || colour.a <= 0.0f) return;
    const Rect r = frame.screenRect();
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    // Text sizes follow the vertical scale alone: font size 24 at a scale of 1.5 is drawn at 36
    // pixels, and the minimum size and outline width grow with it.
    const float scale = glm::length(frame.toScreen.ay);
    UiDrawCommand& c = out.emplace_back();
    c.kind = UiDrawKind::Text;
    c.rect = r;
    c.rotation = frame.rotationDegrees();
    c.colour = colour;
    c.text = text.text;
    c.fontSize = text.fontSize * scale;
    c.alignment = text.alignment;
    c.bold = text.bold;
    c.wrap = text.wrap;
    c.bestFit = text.bestFit;
    c.minFontSize = text.minFontSize * scale;
    c.outline = text.outlineColor;
    c.outlineWidth = text.outlineWidth * scale;
}

void drawTree(const GameObject& go, const UiFrame& frame, std::vector<UiDrawCommand>& out) {
    const Widgets w = widgetsOf(go);
    // The object's own graphics are emitted before its children, so the children appear over them,
    // and before the clip is pushed, so its own clip does not cut them.
    for (int i = 0; i < w.graphicCount; ++i) {
        const Graphic* g = w.graphics[i];
        if (!g->enabled()) continue;
        if (isExactly<Image>(*g)) drawImage(*static_cast<const Image*>(g), frame, out);
        else if (isExactly<Text>(*g)) drawText(*static_cast<const Text*>(g), frame, out);
        else if (const auto* image = dynamic_cast<const Image*>(g)) drawImage(*image, frame, out);
        else if (const auto* mask = dynamic_cast<const ScratchMask*>(g)) mask->AppendDrawCommands(frame.screenRect(), out);
        else if (const auto* text = dynamic_cast<const Text*>(g)) drawText(*text, frame, out);
    }
    const bool clip = w.clipsChildren();
    if (clip) {
        UiDrawCommand& c = out.emplace_back();
        c.kind = UiDrawKind::PushClip;
        // The clip is an axis-aligned box, so a rotated mask cuts its children to the bounds
        // around it, not to its turned edges.
        c.rect = frame.screenBounds();
    }
    for (const auto& child : go.children()) {
        if (!child->activeSelf()) continue;
        drawTree(*child, childFrame(frame, *child, rectTransformOf(*child)), out);
    }
    if (clip) {
        // The last command is a PushClip just when the children added nothing, since inner pairs
        // are already closed or dropped by now. Nested empty masks therefore vanish from the
        // inside out.
        if (out.back().kind == UiDrawKind::PushClip) {
            out.pop_back();  // nothing inside: drop the pair
        } else {
            out.emplace_back().kind = UiDrawKind::PopClip;
        }
    }
}

UiDrawCommand immediateCommand(const ImmediateText& t, glm::vec2 screen) {
    UiDrawCommand c;
    c.kind = UiDrawKind::Text;
    const float m = t.margin;
    // The margin comes off both sides: 1280x720 with a margin of 16 gives a 1248x688 box at (16,
    // 16). A margin larger than half the screen yields size zero, not a negative one. No canvas
    // scale applies; these are pixels.
    c.rect = {m, m, std::max(0.0f, screen.x - 2.0f * m), std::max(0.0f, screen.y - 2.0f * m)};
    c.colour = t.color;
    c.text = t.text;
    c.fontSize = t.fontSize;
    c.alignment = t.corner;
    c.wrap = false;
    c.outline = {0.0f, 0.0f, 0.0f, 0.8f};
    c.outlineWidth = 2.0f;
    return c;
}

Json rectJson(const Rect& r) { return Json::array({r.x, r.y, r.width, r.height}); }

}  // namespace

UiModule::UiModule(Engine& engine) : engine_(engine) {
    // Every press is offered to the widgets first; the input module keeps the rest of it here too.
    if (auto* input = engine_.module<InputModule>()) {
        // The hook is set once, here, so the input module has to exist before this constructor
        // runs. Any kind other than Down or Up is passed on as a move, and the result tells the
        // input module whether the UI took the event.
        input->uiHitTest = [this](const PointerEvent& e) {
            const UiPointer kind = e.kind == PointerKind::Down ? UiPointer::Down
                                   : e.kind == PointerKind::Up ? UiPointer::Up
                                                               : UiPointer::Move;
            return HandlePointer(kind, e.x, e.y);
        };
    }
    auto* driver = engine_.module<AutomationDriver>();
    if (!driver) return;
    driver->addCommand("click", "press and release the pointer on a button: {\"path\":\"Canvas/Panel/Button\"}",
                       [this](const Json& request) -> Json {
                           const Json& path = AutomationDriver::Arg(request, "path");
                           if (!path.is_string()) throw AutomationError("\"path\" must be an object path");
                           const std::string p = path.get<std::string>();
                           // clickButton steps frames before it returns, and the point reported
                           // back is where the press went, even if the button moved before the
                           // release.
                           const glm::vec2 at = clickButton(p);
                           return {{"clicked", p}, {"x", at.x}, {"y", at.y}};
                       });
    driver->addCommand("ui", "the active buttons: path, label, screen rect [x,y,w,h], interactable, clickable",
                       [this](const Json&) -> Json {
                           Json buttons = Json::array();
                           for (Canvas* canvas : RootCanvases()) {
                               for (Button* b : canvas->gameObject()->GetComponentsInChildren<Button>(false)) {
                                   if (!b->enabled()) continue;
                                   const std::string path = engine_.world().PathOf(b->gameObject());
                                   const Text* label = b->gameObject()->GetComponentInChildren<Text>(false);
                                   // interactable is the button's own state, while clickable also
                                   // takes a hit test at its centre, so a button covered by
                                   // another widget can be interactable and still not clickable.
                                   buttons.push_back({{"path", path},
                                                      {"text", label ? label->text : std::string()},
                                                      {"rect", rectJson(PlacementOf(*b->gameObject()).rect)},
                                                      {"interactable", b->IsInteractable()},
                                                      {"clickable", ClickProblem(path).empty()}});
                               }
                           }
                           return {{"buttons", buttons}};
                       });
}

UiModule::~UiModule() = default;

void UiModule::lateFrame() { UpdateLayout(); }

// Sorts back to front. sortingOrder is a plain field that can change without the module being
// told, so the callers sort again before they use the order. The creation order breaks ties,
// because std::sort may otherwise swap canvases with equal sorting orders.
void UiModule::sortCanvases() const {
    std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationOrder() < b->creationOrder();
    });
}

std::vector<Canvas*> UiModule::RootCanvases() const {
    sortCanvases();
    std::vector<Canvas*> out;
    for (Canvas* c : canvases_)
        if (drawable(c)) out.push_back(c);
    return out;
}

// The order of the phases matters. Canvases are placed first, then widget visuals and scroll
// bounds are refreshed, and the rects come last, so that what the refresh or its listeners change
// is laid out in the same call.
void UiModule::UpdateLayout() {
    const glm::vec2 screen{static_cast<float>(engine_.screenWidth()), static_cast<float>(engine_.screenHeight())};
    sortCanvases();
    // A copy: a slider or scroll listener may switch canvases on or off. A nested call (a
    // listener forcing the layout) gets its own.
    std::vector<Canvas*> nested;
    std::vector<Canvas*>& canvases = layingOut_ ? nested : layoutCanvases_;
    canvases.assign(canvases_.begin(), canvases_.end());
    // Read before the flag is set: just the outermost call may clear it, or a nested call would
    // let a further one reuse the list the outer call is still working on.
    const bool outer = !layingOut_;
    layingOut_ = true;
    placeRootCanvases(canvases, screen);
    World& world = engine_.world();
    // Walking all canvases for their widgets is costly, so the collected list is kept until the
    // structure version moves.
    if (world.structureVersion() != collectedStructure_) {
        collectedStructure_ = world.structureVersion();
        collectFrameWidgets();
    }
    refreshFrameWidgets();
    // After the widgets: their listeners may have changed the hierarchy, laid out here too.
    if (layoutAll_ || world.structureVersion() != laidOutStructure_ || screen != laidOutScreen_) {
        laidOutStructure_ = world.structureVersion();
        laidOutScreen_ = screen;
        layoutAll_ = false;
        layoutEverything(canvases, screen);
    } else {
        layoutDirtyRects(screen);
    }
    if (outer) layingOut_ = false;
}

bool UiModule::laidOutRoot(const Canvas* canvas) const {
    // The search compares pointers without following them and has to come first: a listener may
    // have removed this canvas since the list was copied, and isRootCanvas() must not be called on
    // one that is gone.
    return std::find(canvases_.begin(), canvases_.end(), canvas) != canvases_.end() && canvas->isRootCanvas();
}

void UiModule::placeRootCanvases(const std::vector<Canvas*>& canvases, glm::vec2 screen) {
    for (Canvas* c : canvases)
        if (laidOutRoot(c)) placeRootCanvas(*c, screen);
}

void UiModule::collectFrameWidgets() {
    frameWidgets_.clear();
    auto collect = [this](GameObject& go) {
        const Widgets w = widgetsOf(go);
        // One entry can carry both widgets of an object or just one, leaving the other Ref null.
        // Being Refs, they are looked up again at each refresh instead of being kept as raw
        // pointers.
        if (w.selectable || w.scroll) frameWidgets_.push_back({Ref<Selectable>(w.selectable), Ref<ScrollRect>(w.scroll)});
    };
    for (Canvas* c : canvases_)
        if (c->isRootCanvas()) forEachShownWidgetObject(*c->gameObject(), collect);
}

void UiModule::refreshFrameWidgets() {
    // Indexed: a listener may change the hierarchy, and a nested layout the list, under the loop.
    for (std::size_t i = 0; i < frameWidgets_.size(); ++i) {
        if (Selectable* s = frameWidgets_[i].selectable.get(); s && s->gameObject()->activeInHierarchy()) {
            updateVisuals(*s);
            s->RefreshTint();
        }
        // The calls above may have run a nested layout that rebuilt the list shorter, so the index
        // is checked again before the entry is read.
        if (i >= frameWidgets_.size()) break;
        if (ScrollRect* scroll = frameWidgets_[i].scroll.get();
            scroll && scroll->enabled() && scroll->gameObject()->activeInHierarchy())
            scroll->UpdateBounds();
    }
}

void UiModule::layoutEverything(const std::vector<Canvas*>& canvases, glm::vec2 screen) {
    // The full pass replaces the pending work. Flags are cleared through the list as well, because
    // layoutChildren skips hidden subtrees and a rect there would keep its flag with no entry left
    // in the list.
    for (Ref<RectTransform>& r : dirtyRects_)
        if (RectTransform* rt = r.get()) rt->clearLayoutDirty();
    dirtyRects_.clear();
    for (Canvas* c : canvases) {
        if (!laidOutRoot(c)) continue;
        // layoutChildren starts at the children, so the root's own rect has its flag cleared here.
        if (RectTransform* rt = rectTransformOf(*c->gameObject())) rt->clearLayoutDirty();
        layoutChildren(*c->gameObject(), rootCanvasFrame(*c, screen));
    }
}

void UiModule::layoutDirtyRects(glm::vec2 screen) {
    // Indexed: nothing here marks a rect, but the list is the module's own.
    for (std::size_t i = 0; i < dirtyRects_.size(); ++i) {
        RectTransform* rt = dirtyRects_[i].get();
        // The flag may already be down because an earlier entry laid out a subtree holding this
        // rect, or because the rect was listed twice. Either way its work is done.
        if (!rt || !rt->layoutDirty()) continue;
        rt->clearLayoutDirty();
        GameObject& go = *rt->gameObject();
        if (!go.activeInHierarchy()) continue;  // laid out when shown
        Canvas* root = rootCanvasOf(go);
        if (!root || !laidOutRoot(root)) continue;
        // A root canvas takes its frame from the screen, not from anchors, so there is no position
        // of its own to write.
        if (root->gameObject() == &go) {
            layoutChildren(go, rootCanvasFrame(*root, screen));
            continue;
        }
        // The object is below its root canvas here, so it has a parent. frameOf works from
        // anchors, not from written positions, so the result is right even if a marked ancestor
        // comes later in the list.
        const UiFrame parent = frameOf(*go.parent());
        rt->writeLocalPosition(anchorReference(parent.size, parent.pivot, *rt));
        layoutChildren(go, childFrame(parent, go, rt));
    }
    dirtyRects_.clear();
}

// Adds the entry without looking for duplicates and leaves the rect's own flag alone;
// layoutDirtyRects passes over an entry whose flag is not set.
void UiModule::markLayoutDirty(RectTransform* rect) { dirtyRects_.emplace_back(rect); }

UiHit UiModule::HitTest(glm::vec2 screen) const {
    UiHit hit;
    const glm::vec2 size{static_cast<float>(engine_.screenWidth()), static_cast<float>(engine_.screenHeight())};
    sortCanvases();
    // Walks from the front canvas to the back and stops at the first one that has a hit.
    for (auto it = canvases_.rbegin(); it != canvases_.rend() && !hit.object; ++it) {
        if (!drawable(*it)) continue;
        const GameObject& root = *(*it)->gameObject();
        hit.object = const_cast<GameObject*>(hitTree(root, rootCanvasFrame(**it, size), screen));
    }
    if (!hit.object) return hit;
    // The object hit is often just a label or picture, so the climb looks for the nearest enabled
    // selectable and the nearest enabled scroll view. They can sit on different objects: a press
    // on a button's text inside a list finds both. The selectable may still be non-interactable.
    for (GameObject* o = hit.object; o; o = o->parent()) {
        const Widgets w = widgetsOf(*o);
        if (!hit.selectable && w.selectable && w.selectable->enabled()) hit.selectable = w.selectable;
        if (!hit.scroll && w.scroll && w.scroll->enabled()) hit.scroll = w.scroll;
        if (w.canvas && w.canvas->isRootCanvas()) break;
    }
    return hit;
}

ScreenPlacement UiModule::PlacementOf(const GameObject& object) const {
    const UiFrame f = frameOf(object);
    ScreenPlacement p;
    if (!f.valid) return p;
    p.rect = f.screenRect();
    p.rotation = f.rotationDegrees();
    p.valid = true;
    return p;
}

bool UiModule::HandlePointer(UiPointer kind, float x, float y) {
    const glm::vec2 p{x, y};
    PointerData data;
    data.position = p;
    data.pressPosition = pressPosition_;
    // Measured against the previous event, so it has to be taken before the cases below move
    // lastPosition_.
    data.delta = p - lastPosition_;
    switch (kind) {
        case UiPointer::Down: {
            // A second Down without an Up first ends the old press where the pointer was last
            // seen, so its widget still gets a release.
            if (pressActive_) HandlePointer(UiPointer::Up, lastPosition_.x, lastPosition_.y);
            const UiHit hit = HitTest(p);
            // A press that misses the widgets is refused and leaves no press active, so the moves
            // and the release that follow are refused too.
            if (!hit) return false;
            pressActive_ = true;
            scrolling_ = false;
            pressPosition_ = lastPosition_ = p;
            data.pressPosition = p;
            data.delta = glm::vec2(0.0f);
            // A non-interactable widget still takes the press, keeping it from whatever is behind,
            // but is not told about it.
            pressed_.reset(hit.selectable && hit.selectable->IsInteractable() ? hit.selectable : nullptr);
            // A widget that drags, such as a slider, keeps the gesture to itself; otherwise the
            // scroll view around it may take over later.
            dragScroll_.reset(pressed_ && pressed_->wantsDrag() ? nullptr : hit.scroll);
            if (Selectable* s = pressed_.get()) s->OnPointerDown(data);
            return true;
        }
        case UiPointer::Move: {
            if (!pressActive_) return false;
            lastPosition_ = p;
            if (Selectable* s = pressed_.get(); s && s->wantsDrag()) {
                s->OnDrag(data);
            } else if (ScrollRect* scroll = dragScroll_.get()) {
                // The distance is measured from the press point and must exceed the threshold: a
                // move of (6, 8) is exactly 10 pixels and does not scroll yet, while (6, 9) is
                // about 10.8 and does.
                if (!scrolling_ && glm::length(p - pressPosition_) > kDragThreshold) {
                    scrolling_ = true;
                    // Cancelling and letting go of the button before the scroll begins means the
                    // later Up finds no pressed widget, so ending a scroll over a button does not
                    // click it.
                    if (Selectable* pressedButton = pressed_.get()) pressedButton->OnPointerCancel();
                    pressed_.reset();
                    scroll->OnBeginDrag(data);
                }
                if (scrolling_) scroll->OnDrag(data);
            }
            return true;
        }
        case UiPointer::Up: {
            if (!pressActive_) return false;
            // Cleared before any callback runs, so a listener that sends a pointer event of its
            // own does not find this press still active.
            pressActive_ = false;
            lastPosition_ = p;
            if (ScrollRect* scroll = dragScroll_.get(); scroll && scrolling_) scroll->OnEndDrag(data);
            if (Selectable* s = pressed_.get()) {
                // The widget is told whether the release landed on it, which the hit test must
                // answer before OnPointerUp runs listeners that could move or hide things.
                const UiHit over = HitTest(p);
                pressed_.reset();
                s->OnPointerUp(data, over.selectable == s);
            }
            dragScroll_.reset();
            scrolling_ = false;
            return true;
        }
    }
    return false;
}

glm::vec2 UiModule::clickButton(const std::string& path) {
    if (std::string problem = ClickProblem(path); !problem.empty()) throw AutomationError(problem);
    // Finding no problem above also proves that the object exists and has a Button, so neither
    // lookup is null here.
    GameObject& object = *engine_.world().FindByPath(path);
    // Held as a Ref because the frame stepped below can destroy the button; get() is checked for
    // null afterwards.
    const Ref<Button> button(object.GetComponent<Button>());
    const glm::vec2 pressedAt = PlacementOf(object).rect.center();
    press(UiPointer::Down, pressedAt);
    engine_.StepFrames(1);
    // A card still scaling in moves its buttons: the finger stays on the one it pressed, as a
    // player's would, and the release must land on it for the click to count.
    const Button* held = button.get();
    std::string missed;
    glm::vec2 releasedAt = pressedAt;
    // A scroll takeover, a cancel or the button's destruction can end the press during that frame.
    if (!held || !held->isPressed()) {
        missed = "'" + path + "' let go of the press before the release";
    } else {
        releasedAt = PlacementOf(*held->gameObject()).rect.center();
        if (std::string problem = clickProblemOf(*held->gameObject(), path); !problem.empty())
            missed = "the release missed: " + problem;
    }
    // The release is sent even when the click has failed, and the error is thrown after it, so no
    // press is left held for later input.
    press(UiPointer::Up, releasedAt);
    engine_.StepFrames(1);
    if (!missed.empty()) throw AutomationError(missed);
    return pressedAt;
}

void UiModule::press(UiPointer kind, glm::vec2 p) {
    // The way a mouse goes: through the input module's queue when there is one.
    if (auto* input = engine_.module<InputModule>(); input && input->uiHitTest) {
        // A queued event is not handled on the spot, which is why clickButton steps a frame after
        // each one.
        input->QueuePointer(kind == UiPointer::Down ? PointerKind::Down : kind == UiPointer::Up ? PointerKind::Up : PointerKind::Move,
                            p.x, p.y);
    } else {
        HandlePointer(kind, p);
    }
}

void UiModule::BuildDrawList(std::vector<UiDrawCommand>& out) {
    out.clear();
    // Reserves room for the largest list built so far, so a steady screen does not regrow the
    // vector.
    out.reserve(lastDrawCount_);
    const glm::vec2 screen{static_cast<float>(engine_.screenWidth()), static_cast<float>(engine_.screenHeight())};
    sortCanvases();
    for (Canvas* c : canvases_) {
        if (!drawable(c)) continue;
        drawTree(*c->gameObject(), rootCanvasFrame(*c, screen), out);
    }
    // Immediate texts come after the canvases and so lie over them, in the order they were added.
    // The loop is indexed because onRedraw may add another text and move the vector's storage.
    for (std::size_t i = 0; i < immediateTexts_.size(); ++i) {
        ImmediateText* t = immediateTexts_[i];
        if (!t) continue;
        // Runs before the text is read, so the callback can fill in this frame's text or empty it
        // to draw nothing.
        if (t->onRedraw) t->onRedraw();
        if (!t->text.empty()) out.push_back(immediateCommand(*t, screen));
    }
    lastDrawCount_ = std::max(lastDrawCount_, out.size());
}

std::string UiModule::ClickProblem(const std::string& path) const {
    const GameObject* o = engine_.world().FindByPath(path);
    if (!o) return "no object at path '" + path + "'";
    return clickProblemOf(*o, path);
}

// Returns the first reason a click would fail, or an empty string if there is none. The cheap
// checks on the button itself come before the hit test.
std::string UiModule::clickProblemOf(const GameObject& object, const std::string& path) const {
    const GameObject* o = &object;
    const Button* button = o->GetComponent<Button>();
    if (!button) return "'" + path + "' is not a button";
    if (!o->activeInHierarchy()) return "'" + path + "' is hidden";
    if (!button->IsInteractable()) return "'" + path + "' is not interactable";
    const Canvas* root = rootCanvasOf(*o);
    if (!root || !drawable(root)) return "'" + path + "' is not on a shown canvas";
    const glm::vec2 centre = PlacementOf(*o).rect.center();
    const UiHit hit = HitTest(centre);
    if (!hit) return "'" + path + "' is off screen";
    // HitTest climbs from the object hit to its nearest selectable, so the button's own label does
    // not count as a cover, while a picture in front with no selectable above it does.
    if (hit.selectable != button) return "'" + path + "' is covered by '" + engine_.world().PathOf(hit.object) + "'";
    return {};
}

void UiModule::add(Canvas* c) {
    // Adding a canvas twice keeps one entry, but still asks for a full layout.
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
    layoutAll_ = true;
}

void UiModule::remove(Canvas* c) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end());
    layoutAll_ = true;
}

void UiModule::add(ImmediateText* t) {
    if (std::find(immediateTexts_.begin(), immediateTexts_.end(), t) == immediateTexts_.end())
        immediateTexts_.push_back(t);
}

void UiModule::remove(ImmediateText* t) {
    immediateTexts_.erase(std::remove(immediateTexts_.begin(), immediateTexts_.end(), t), immediateTexts_.end());
}

void UiModule::forgetPress(const Selectable* s) {
    // Drops the widget without calling it. The press itself stays active, so its moves and release
    // are still taken by the UI and a scroll view can go on with the drag.
    if (pressed_.get() == s) pressed_.reset();
}

}  // namespace engine::ui
