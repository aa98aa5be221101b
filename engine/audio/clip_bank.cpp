/*
 * Turns clip names into finished samples. A lookup walks one fixed list of recipes, and the index
 * it finds picks the slot that holds the clip. The first request renders the recipe into that
 * slot, and later ones share the same pointer. Names, presence and length come from the recipes
 * alone, so asking for them renders nothing.
 */
#include "engine/audio/clip_bank.h"

#include <mutex>

#include "engine/audio/clip_recipes.h"

namespace engine {

namespace {

// Effects first, then music; a clip's index here is its slot in every bank.
const std::vector<const synth::ClipRecipe*>& allRecipes() {
    // Holds addresses into the recipe vectors, so those must outlive this list and not grow once
    // it is built.
    static const std::vector<const synth::ClipRecipe*> all = [] {
        std::vector<const synth::ClipRecipe*> list;
        for (const auto& r : synth::effectRecipes()) list.push_back(&r);
        for (const auto& r : synth::musicRecipes()) list.push_back(&r);
        return list;
    }();
    return all;
}

// Exact, case-sensitive search; with duplicate names the first wins. The index is left untouched
// when nothing matches.
const synth::ClipRecipe* findRecipe(std::string_view name, std::size_t* index = nullptr) {
    const auto& all = allRecipes();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i]->name == name) {
            if (index) *index = i;
            return all[i];
        }
    }
    return nullptr;
}

std::vector<std::string> namesOf(const std::vector<synth::ClipRecipe>& recipes) {
    std::vector<std::string> names;
    for (const auto& r : recipes) names.emplace_back(r.name);
    return names;
}

std::shared_ptr<const AudioClip> synthesise(const synth::ClipRecipe& recipe) {
    synth::Track track(recipe.seconds, recipe.loops);
    synth::Noise noise(synth::seedFor(recipe.name));
    recipe.render(track, noise);
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::string(recipe.name);
    clip->sampleRate = synth::kSampleRate;
    clip->loops = recipe.loops;
    // Finishing uses the track up, so it has to come after rendering and be the last use of it.
    clip->samples = std::move(track).finish(recipe.peak);
    return clip;
}

}  // namespace

struct ClipBank::Slot {
    std::once_flag made;
    std::shared_ptr<const AudioClip> clip;
};

ClipBank::ClipBank() : slots_(std::make_unique<Slot[]>(allRecipes().size())) {
    static_assert(kSampleRate == synth::kSampleRate);
}

// Defined here because the slot type is incomplete in the header, and deleting the array needs its
// full definition.
ClipBank::~ClipBank() = default;

const ClipBank& ClipBank::shared() {
    // Immutable once made: clips are a deterministic cache, not state the game can change.
    static const ClipBank bank;
    return bank;
}

const std::vector<std::string>& ClipBank::names() {
    static const std::vector<std::string> all = [] {
        auto list = effectNames();
        const auto& music = musicNames();
        list.insert(list.end(), music.begin(), music.end());
        return list;
    }();
    return all;
}

const std::vector<std::string>& ClipBank::effectNames() {
    static const std::vector<std::string> names = namesOf(synth::effectRecipes());
    return names;
}

const std::vector<std::string>& ClipBank::musicNames() {
    static const std::vector<std::string> names = namesOf(synth::musicRecipes());
    return names;
}

bool ClipBank::has(std::string_view name) const { return findRecipe(name) != nullptr; }

std::optional<ClipInfo> ClipBank::info(std::string_view name) const {
    const synth::ClipRecipe* recipe = findRecipe(name);
    if (!recipe) return std::nullopt;
    // The same rounding as the track the clip is rendered into.
    const double length = static_cast<double>(synth::toSamples(recipe->seconds)) / synth::kSampleRate;
    return ClipInfo{length, recipe->loops};
}

std::shared_ptr<const AudioClip> ClipBank::clip(std::string_view name) const {
    std::size_t index = 0;
    const synth::ClipRecipe* recipe = findRecipe(name, &index);
    if (!recipe) return nullptr;
    Slot& slot = slots_[index];
    // Threads asking for the same clip wait here until the first has made it. If synthesis throws,
    // the flag stays unset and the next request tries again.
    std::call_once(slot.made, [&] { slot.clip = synthesise(*recipe); });
    return slot.clip;
}

}  // namespace engine
