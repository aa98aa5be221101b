#pragma once
// A cardboard target; one hit counts it as `cardNo` targets.
#include "engine/object/component.h"
#include "engine/object/reflector.h"

class CardBoard : public engine::Component {
    TT_COMPONENT(CardBoard)
public:
    int cardNo = 1;

    static void reflect(engine::Reflector<CardBoard>& r) { r.field("cardNo", &CardBoard::cardNo); }
};
