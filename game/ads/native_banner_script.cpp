/*
 * Swaps the MREC in on enable and the banner back on disable.
 */
#include "game/ads/native_banner_script.h"

#include "game/ads/banner_swap.h"

void nativeBannerScript::OnEnable() { ShowMRecInsteadOfBanner(); }
void nativeBannerScript::OnDisable() { ShowBannerInsteadOfMRec(); }
