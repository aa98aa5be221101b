#pragma once

namespace engine {

// Game time is scaled by timeScale; unscaled and real time are not.
class Clock {
public:
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    double time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double unscaledTime() const { return unscaledTime_; }
    double realtimeSinceStartup() const { return realtime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float step) { fixedDeltaTime_ = step > 1e-5f ? step : 1e-5f; }
    long long frameCount() const { return frameCount_; }
    double fixedTime() const { return fixedTime_; }
    bool inFixedStep() const { return inFixedStep_; }

    // Starts a frame that took realSeconds on the wall clock (the simulated clock passes a fixed value).
    void beginFrame(double realSeconds) {
        realtime_ += realSeconds;
        float dt = static_cast<float>(realSeconds);
        if (dt > kMaximumDeltaTime) dt = kMaximumDeltaTime;
        if (dt < 0.0f) dt = 0.0f;
        unscaledDeltaTime_ = dt;
        unscaledTime_ += dt;
        deltaTime_ = dt * timeScale_;
        time_ += deltaTime_;
        ++frameCount_;
        accumulator_ += deltaTime_;
    }

    // True while another fixed step is owed to the frame.
    bool takeFixedStep() {
        if (accumulator_ + 1e-7 < fixedDeltaTime_) return false;
        accumulator_ -= fixedDeltaTime_;
        fixedTime_ += fixedDeltaTime_;
        return true;
    }
    void setInFixedStep(bool v) { inFixedStep_ = v; }
    // How many more times takeFixedStep will say yes this frame.
    int fixedStepsDue() const {
        const double due = (accumulator_ + 1e-7) / fixedDeltaTime_;
        if (due < 1.0) return 0;
        return due > 1e9 ? 1000000000 : static_cast<int>(due);
    }

private:
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double realtime_ = 0.0;
    double fixedTime_ = 0.0;
    double accumulator_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = 0.02f;
    long long frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
