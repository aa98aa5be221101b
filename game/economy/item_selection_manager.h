#pragma once
// The ball shop. Until it is built, it only makes a ball owned and in use.
#include "game/core/dependency_injection.h"

class ItemSelectionManager : public DependencyInjection<ItemSelectionManager> {
    TT_COMPONENT(ItemSelectionManager)
public:
    // The one operation that makes a ball owned and in use.
    void ChangeTexture(int index);

    static void reflect(engine::Reflector<ItemSelectionManager>& r);
};
