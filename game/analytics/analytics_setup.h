#pragma once
// Puts the analytics readers beside the analysis manager on the persistent ad object: the
// remote-config fetcher with its variables, the play-time marks, the analytics facade, and the
// remote entries of the analysis manager.
namespace engine {
class GameObject;
}

void AddAnalyticsComponents(engine::GameObject& adObject);
