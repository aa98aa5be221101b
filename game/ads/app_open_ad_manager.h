#pragma once
// The app-open ad manager's shared switches that the ad controller touches; its loading and
// showing come with the mobile-ads SDK.
class AppOpenAdManager {
public:
    static bool ConfigOpenApp;
    static bool ConfigResumeApp;
    static bool hasDisplayedFirstAd;
    // Set when a full-screen ad of the ad controller opens, so returning from it shows no app-open ad.
    static bool ResumeFromAds;

    static void ResetToInitialValues();
};
