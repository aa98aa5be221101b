/*
 * Swaps the banner for the MREC while the component is enabled.
 */
#include "game/ads/banner_handler_custom.h"

#include "game/ads/banner_swap.h"

void BannerHandlerCustom::OnEnable() { ShowMRecInsteadOfBanner(); }
void BannerHandlerCustom::OnDisable() { ShowBannerInsteadOfMRec(); }
