#pragma once

#include "engine/core/ChildList.h"
#include "engine/core/RoutineScheduler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

// Seconds as the whole microseconds engine time is kept in: rounded, NaN and negatives as 0, and capped at about
// 31 years, so a wait of any float length never overflows the clock it is added to.
int64_t SecondsToMicros(double seconds);

class Object;
class Component;
class AsyncOperation;

// Points of the frame at which engine services (tweens, input, drawing, audio) do their work.
enum class FramePhase { Input, Tweens, Render, FrameEnd };

// A per-engine service created on first use through Engine::Get<T>(); destroyed with the engine after every
// scene object, in reverse order of creation.
class EngineSubsystem {
public:
    virtual ~EngineSubsystem() = default;
    virtual void OnPhase(FramePhase /*phase*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnQuit() {}
};

// The engine: owns the scene objects, time, routines, scenes and services, and runs the frame loop.
//
// Frame order of Step(dt): time advances; posted main-thread actions; input; Start of components enabled since
// the last frame, then Update; routines and named delayed calls; tweens; LateUpdate; drawing; end-of-frame
// routines; deferred destruction; a pending scene activation; frame-end services.
// Only one engine exists at a time; tests make one per test and step it with a fixed time step.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    template <typename T> static T& Get();
    // The same, for services asked for many times a frame: the lookup is done once per engine.
    template <typename T> static T& GetCached();
    template <typename T> T& Subsystem();
    template <typename T> T* FindSubsystem() const;

    // One frame in which `dt` seconds of real time passed.
    void Step(float dt);
    // Frames in real time, paced to the target frame rate, until Quit (or `maxFrames` frames when above 0).
    void Run(uint64_t maxFrames = 0);
    bool InFrame() const { return m_InFrame; }

    // Time, in seconds. Game time is scaled by the time scale; real time is not.
    float DeltaTime() const { return m_DeltaMicros / 1e6f; }
    float UnscaledDeltaTime() const { return m_UnscaledDeltaMicros / 1e6f; }
    double GameTime() const { return m_GameMicros / 1e6; }
    double RealtimeSinceStartup() const { return m_RealMicros / 1e6; }
    int64_t GameMicros() const { return m_GameMicros; }
    int64_t RealMicros() const { return m_RealMicros; }
    int64_t DeltaMicros() const { return m_DeltaMicros; }
    int64_t UnscaledDeltaMicros() const { return m_UnscaledDeltaMicros; }
    float TimeScale() const { return m_TimeScale; }
    void SetTimeScale(float scale) { m_TimeScale = scale < 0 ? 0 : scale; }
    uint64_t FrameCount() const { return m_FrameCount; }
    int TargetFrameRate() const { return m_TargetFrameRate; }
    void SetTargetFrameRate(int fps) { m_TargetFrameRate = fps; }
    // Longest game step of one frame, so a stall does not jump the game forward.
    static constexpr float MaximumDeltaTime = 1.0f / 3.0f;

    // Sends OnApplicationPause to every active component, then to the services.
    void SetApplicationPaused(bool paused);
    bool ApplicationPaused() const { return m_Paused; }
    void Quit();
    bool QuitRequested() const { return m_QuitRequested; }

    RoutineScheduler& Scheduler() { return m_Scheduler; }
    std::thread::id MainThreadId() const { return m_MainThread; }

    // While a build scope is open, Awake and OnEnable of new components wait until the outermost scope closes, so
    // a template or scene is complete before its components wake up.
    class BuildScope {
    public:
        BuildScope();
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    };

    // Scenes (see SceneManager for the public face).
    bool LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    const std::string& ActiveSceneName() const { return m_ActiveSceneName; }
    int ActiveSceneId() const { return m_ActiveSceneId; }

    size_t ObjectCount() const;
    size_t ComponentCount() const;

private:
    friend class Object;
    friend class Component;

    struct PendingSceneLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> operation; // nothing for a load that activates at once
    };

    // Objects and components.
    void AddRoot(std::unique_ptr<Object> object);
    std::unique_ptr<Object> TakeRoot(Object* object);
    void Register(Component* component);
    void Unregister(Component* component);
    void RefreshState(Component* component);
    void RefreshSubtree(Object* object);
    void QueueDestroy(Object* object);
    void QueueDestroy(Component* component);
    void DestroyNow(Object* object);
    void DestroyNow(Component* component);
    void RunPendingDestroys();
    void CompactComponents();

    void ActivateScene(const std::string& name);
    void AdvanceSceneLoad();
    void RunPhase(FramePhase phase);

    std::thread::id m_MainThread;
    uint64_t m_Serial; // tells engines apart, even one made where an earlier one was
    ChildList m_Roots;
    std::vector<Component*> m_Components; // creation order; destroyed entries are null until compaction
    size_t m_DeadComponents = 0;
    uint64_t m_NextComponentOrder = 1;
    std::vector<Ref<Object>> m_DestroyObjects;
    std::vector<Ref<Component>> m_DestroyComponents;
    int m_BuildDepth = 0;
    std::vector<Ref<Component>> m_PendingWake;

    RoutineScheduler m_Scheduler;
    std::vector<std::unique_ptr<EngineSubsystem>> m_Subsystems;
    std::unordered_map<std::type_index, EngineSubsystem*> m_SubsystemIndex;

    std::string m_ActiveSceneName;
    int m_ActiveSceneId = 1;
    int m_NextSceneId = 2;
    std::unique_ptr<PendingSceneLoad> m_SceneLoad;

    int64_t m_GameMicros = 0;
    int64_t m_RealMicros = 0;
    int64_t m_DeltaMicros = 0;
    int64_t m_UnscaledDeltaMicros = 0;
    float m_TimeScale = 1;
    uint64_t m_FrameCount = 0;
    int m_TargetFrameRate = 60;
    bool m_InFrame = false;
    bool m_Paused = false;
    bool m_QuitRequested = false;
    bool m_ShuttingDown = false;
};

template <typename T> T& Engine::Subsystem()
{
    static_assert(std::is_base_of_v<EngineSubsystem, T>);
    auto it = m_SubsystemIndex.find(typeid(T));
    if (it != m_SubsystemIndex.end())
        return static_cast<T&>(*it->second);
    auto made = std::make_unique<T>();
    T& ref = *made;
    m_SubsystemIndex.emplace(typeid(T), made.get());
    m_Subsystems.push_back(std::move(made));
    return ref;
}

template <typename T> T* Engine::FindSubsystem() const
{
    auto it = m_SubsystemIndex.find(typeid(T));
    return it == m_SubsystemIndex.end() ? nullptr : static_cast<T*>(it->second);
}

template <typename T> T& Engine::Get()
{
    Engine* engine = Current();
    if (!engine)
        throw std::logic_error("no engine is running");
    return engine->Subsystem<T>();
}

template <typename T> T& Engine::GetCached()
{
    static uint64_t serial = 0;
    static T* service = nullptr;
    Engine* engine = Current();
    if (!engine)
        throw std::logic_error("no engine is running");
    if (engine->m_Serial == 0)
        return engine->Subsystem<T>(); // shutting down
    if (engine->m_Serial != serial) {
        service = &engine->Subsystem<T>();
        serial = engine->m_Serial;
    }
    return *service;
}

} // namespace engine
