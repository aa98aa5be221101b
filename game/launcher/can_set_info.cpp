/*
 * Copies numberOfTargets into MyConstants one second after the component is enabled.
 */
#include "game/launcher/can_set_info.h"

#include "game/core/my_constants.h"

void CanSetInfo::OnEnable() {
    Invoke("SetTargets", kReportDelay, [this] { MyConstants::totalTargets_Multiplayer = numberOfTargets; });
}
