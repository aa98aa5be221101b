#pragma once
// Puts the ad paths beside the ad controller on the persistent ad object: the tiered
// interstitial and the inactivity countdown, the app-open launcher, audio ads, the consent
// flow, and the connectivity check on a persistent object of its own. Screens bind their
// widgets to the components' fields by name.
namespace engine {
class GameObject;
}

void AddAdServiceComponents(engine::GameObject& adObject);
