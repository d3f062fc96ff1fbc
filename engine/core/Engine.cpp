/*
 * Runs the frame loop and carries components through their life, from waking to destruction, along
 * with scene changes. Step advances the clocks and then calls components, scheduler and services
 * in a fixed order; destruction and scene changes requested on the way wait until the end of the
 * frame. RefreshState is where components wake, enable and disable, and DestroyNow is where they
 * end. Callbacks may add or destroy components at any point, so the loops go by index, destroyed
 * slots become null, and lists that must outlive a callback hold Refs.
 */
#include "engine/core/Engine.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SmallPool.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

namespace engine {

int64_t SecondsToMicros(double seconds)
{
    constexpr double kCap = 1e15;
    // Written as a negation so that NaN, which fails every ordered comparison, also gives 0.
    if (!(seconds > 0))
        return 0;
    // The cap comes before rounding, so infinity never reaches llround.
    return static_cast<int64_t>(std::llround(std::min(seconds * 1e6, kCap)));
}

namespace {
Engine* g_Current = nullptr;
// The first engine gets 1, because GetCached takes serial 0 as shutting down.
uint64_t g_LastSerial = 0;


} // namespace

Engine::Engine() : m_MainThread(std::this_thread::get_id()), m_Serial(++g_LastSerial), m_Scheduler(*this)
{
    if (g_Current)
        Log::Error("A second engine was created while one is running; the newer one takes over");
    g_Current = this;
    // Scene objects are made and destroyed here: this thread's allocations must be the pool's cheap ones, whichever
    // thread happened to allocate first.
    SmallPool::ClaimForThisThread();
    m_ActiveSceneName = "";
    MainThread::Clear();
}

Engine::~Engine()
{
    m_ShuttingDown = true;
    // Objects go while the scheduler and services still exist, since their OnDisable and OnDestroy
    // may use them. The last root is looked up anew each round because those callbacks can change
    // the list.
    while (!m_Roots.Empty())
        DestroyNow(m_Roots.Back());
    m_Scheduler.Clear();
    // Services looked up once per engine must not be served from the cache while they go.
    m_Serial = 0;
    // Newest first; a service's index entry goes before it does, so nothing finds a destroyed one.
    while (!m_Subsystems.empty()) {
        EngineSubsystem* last = m_Subsystems.back().get();
        std::erase_if(m_SubsystemIndex, [last](const auto& entry) { return entry.second == last; });
        m_Subsystems.pop_back();
    }
    MainThread::Clear();
    // A newer engine may have taken over, and then it must stay current.
    if (g_Current == this)
        g_Current = nullptr;
}

Engine* Engine::Current() { return g_Current; }

void Engine::RunPhase(FramePhase phase)
{
    // Subsystems created during a phase join in the next frame.
    const size_t count = m_Subsystems.size();
    // Goes by index because a service created inside OnPhase can make the vector move its storage.
    for (size_t i = 0; i < count; ++i)
        Guard::Call("Engine service", [&] { m_Subsystems[i]->OnPhase(phase); });
}

void Engine::Step(float dt)
{
    if (m_InFrame) {
        Log::Error("Engine::Step called from inside a frame; ignored");
        return;
    }
    m_InFrame = true;
    // Whatever happens inside, the next frame must not be refused.
    ScopeExit leaveFrame([this] { m_InFrame = false; });
    if (dt < 0)
        dt = 0;
    m_UnscaledDeltaMicros = SecondsToMicros(dt);
    // Only game time is capped, and before scaling: a 2 second stall adds 2,000,000 microseconds
    // of real time but 333,333 of game time at scale 1, or 666,667 at scale 2.
    m_DeltaMicros = SecondsToMicros(std::min(dt, MaximumDeltaTime) * m_TimeScale);
    m_RealMicros += m_UnscaledDeltaMicros;
    m_GameMicros += m_DeltaMicros;
    ++m_FrameCount;

    MainThread::Drain();
    RunPhase(FramePhase::Input);

    // Taken after posted actions and input, so components they add can start in this frame. Those
    // added by Start or Update lie past the count and wait for the next one.
    const size_t count = m_Components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = m_Components[i];
        if (c && c->m_EnabledState && !c->m_Started) {
            // Marked before the call, so a Start that throws is not called again.
            c->m_Started = true;
            Guard::Call("Start", c, [&] { c->Start(); });
        }
    }
    for (size_t i = 0; i < count; ++i) {
        Component* c = m_Components[i];
        // A component enabled during this pass has not been started yet, so its first Update waits
        // for the next frame.
        if (c && c->m_EnabledState && c->m_Started)
            Guard::Call("Update", c, [&] { c->Update(); });
    }

    m_Scheduler.ResumeFrame();
    m_Scheduler.RunDueInvokes();
    RunPhase(FramePhase::Tweens);

    // The size is read each round, but components added since the Start pass are skipped because
    // m_Started is still false.
    for (size_t i = 0; i < m_Components.size(); ++i) {
        Component* c = m_Components[i];
        if (c && c->m_EnabledState && c->m_Started)
            Guard::Call("LateUpdate", c, [&] { c->LateUpdate(); });
    }

    RunPhase(FramePhase::Render);
    m_Scheduler.ResumeEndOfFrame();
    // Run on both sides of the scene change: first what the frame queued, then what the callbacks
    // of the change itself queued.
    RunPendingDestroys();
    AdvanceSceneLoad();
    RunPendingDestroys();
    RunPhase(FramePhase::FrameEnd);
    // Slots may move only here, where none of the loops above is running. Both limits must be
    // passed: 100 dead of 150 are compacted, 100 of 300 are not.
    if (m_DeadComponents > 64 && m_DeadComponents * 2 > m_Components.size())
        CompactComponents();
}

void Engine::Run(uint64_t maxFrames)
{
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    uint64_t frames = 0;
    while (!m_QuitRequested && (maxFrames == 0 || frames < maxFrames)) {
        const auto now = clock::now();
        // Measured from frame start to frame start, so the sleep below counts as part of the next
        // step.
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        Step(dt);
        ++frames;
        if (m_TargetFrameRate > 0) {
            // Counted from the start of the frame, so its work uses up part of the wait: at 60
            // frames a second the end is 16,666 microseconds after now. A frame that took longer
            // does not sleep.
            const auto frameEnd = now + std::chrono::microseconds(1'000'000 / m_TargetFrameRate);
            std::this_thread::sleep_until(frameEnd);
        }
    }
}

void Engine::SetApplicationPaused(bool paused)
{
    // Set before the callbacks, so they already read the new state. A repeated call with the same
    // value sends the callbacks again.
    m_Paused = paused;
    const size_t count = m_Components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = m_Components[i];
        if (c && c->m_EnabledState)
            Guard::Call("OnApplicationPause", c, [&] { c->OnApplicationPause(paused); });
    }
    for (size_t i = 0; i < m_Subsystems.size(); ++i)
        Guard::Call("Engine service", [&] { m_Subsystems[i]->OnApplicationPause(paused); });
}

void Engine::Quit()
{
    if (m_QuitRequested)
        return;
    // Set first, so an OnQuit that calls Quit returns at once. Run leaves its loop only after the
    // current frame is finished.
    m_QuitRequested = true;
    for (size_t i = 0; i < m_Subsystems.size(); ++i)
        Guard::Call("Engine service", [&] { m_Subsystems[i]->OnQuit(); });
}

// ----- objects and components -----

void Engine::AddRoot(std::unique_ptr<Object> object)
{
    // A null parent marks a root; DestroyNow relies on it to choose the list that the object is
    // taken from.
    object->m_Parent = nullptr;
    m_Roots.PushBack(std::move(object));
}

std::unique_ptr<Object> Engine::TakeRoot(Object* object) { return m_Roots.Take(object); }

void Engine::Register(Component* component)
{
    component->m_Order = m_NextComponentOrder++;
    component->m_Slot = m_Components.size();
    m_Components.push_back(component);
}

void Engine::Unregister(Component* component)
{
    const size_t slot = component->m_Slot;
    if (slot < m_Components.size() && m_Components[slot] == component) {
        // Nulled rather than erased, so the other components keep their slots and a loop in
        // progress neither skips nor repeats one.
        m_Components[slot] = nullptr;
        ++m_DeadComponents;
    }
}

void Engine::CompactComponents()
{
    std::erase(m_Components, nullptr);
    // Erasing keeps the creation order but shifts entries, so each slot is renumbered; Unregister
    // would otherwise miss its component.
    for (size_t i = 0; i < m_Components.size(); ++i)
        m_Components[i]->m_Slot = i;
    m_DeadComponents = 0;
}

// Compares what the component should be with m_EnabledState and calls only the callback that
// closes the gap, so repeated calls do no harm.
void Engine::RefreshState(Component* c)
{
    if (c->m_Destroying || !c->IsAlive())
        return;
    if (m_BuildDepth > 0) {
        // The same component may be queued twice; the second refresh then finds nothing left to
        // do.
        m_PendingWake.emplace_back(c);
        return;
    }
    Object* object = c->m_Object;
    const bool active = object->ActiveInHierarchy() && !object->m_Destroying;
    if (active && !c->m_Awoken) {
        // Set before the call, so a refresh caused from inside Awake does not run Awake again.
        c->m_Awoken = true;
        Guard::Call("Awake", c, [&] { c->Awake(); });
        if (!c->IsAlive() || c->m_Destroying)
            return;
    }
    // m_Enabled is read after Awake, so a component that switches itself off there gets no
    // OnEnable.
    const bool wanted = active && c->m_Enabled && c->m_Awoken;
    if (wanted && !c->m_EnabledState) {
        c->m_EnabledState = true;
        Guard::Call("OnEnable", c, [&] { c->OnEnable(); });
    } else if (!wanted && c->m_EnabledState) {
        c->m_EnabledState = false;
        Guard::Call("OnDisable", c, [&] { c->OnDisable(); });
    }
    // Merely disabling the component leaves its routines running; only an inactive object stops
    // them.
    if (!active && c->m_RoutineCount > 0)
        m_Scheduler.StopAll(c);
}

void Engine::RefreshSubtree(Object* object)
{
    // Parent first; children added or removed by callbacks are handled by their own calls.
    std::vector<Ref<Component>> components;
    for (auto& c : object->m_Components)
        components.emplace_back(c.get());
    for (auto& ref : components)
        if (Component* c = ref.Get())
            RefreshState(c);
    std::vector<Ref<Object>> children;
    for (auto& child : object->m_Children.Items())
        children.emplace_back(child.get());
    // A child that a callback moved to another parent is left out of this walk.
    for (auto& ref : children)
        if (Object* child = ref.Get(); child && child->m_Parent == object)
            RefreshSubtree(child);
}

void Engine::QueueDestroy(Object* object)
{
    if (object->m_DestroyPending || object->m_Destroying)
        return;
    object->m_DestroyPending = true;
    m_DestroyObjects.emplace_back(object);
}

void Engine::QueueDestroy(Component* component)
{
    if (component->m_DestroyPending || component->m_Destroying)
        return;
    component->m_DestroyPending = true;
    m_DestroyComponents.emplace_back(component);
}

void Engine::RunPendingDestroys()
{
    while (!m_DestroyObjects.empty() || !m_DestroyComponents.empty()) {
        // The lists are moved out because callbacks may queue more while these are walked; the
        // outer loop repeats until both stay empty.
        auto components = std::move(m_DestroyComponents);
        m_DestroyComponents.clear();
        for (auto& ref : components)
            if (Component* c = ref.Get())
                DestroyNow(c);
        auto objects = std::move(m_DestroyObjects);
        m_DestroyObjects.clear();
        for (auto& ref : objects)
            if (Object* o = ref.Get())
                DestroyNow(o);
    }
}

void Engine::DestroyNow(Component* c)
{
    if (c->m_Destroying)
        return;
    // Set before the callbacks, so that destroying the component again from one of them returns at
    // once, and new routines or delayed calls are refused.
    c->m_Destroying = true;
    if (c->m_EnabledState) {
        c->m_EnabledState = false;
        Guard::Call("OnDisable", c, [&] { c->OnDisable(); });
    }
    if (c->m_Awoken)
        Guard::Call("OnDestroy", c, [&] { c->OnDestroy(); });
    // The scheduler is cleared after the callbacks but before the component is freed, so it keeps
    // no work for a dead owner.
    if (c->m_RoutineCount > 0)
        m_Scheduler.StopAll(c);
    m_Scheduler.CancelAllInvokes(c);
    c->MarkDead();
    Unregister(c);

    // Components go last to first when their object is destroyed: search from the back.
    auto& list = c->m_Object->m_Components;
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i].get() == c) {
            // Holds the component until its entry is erased, so its destructor runs when the list
            // no longer contains it.
            std::unique_ptr<Component> doomed = std::move(list[i]);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void Engine::DestroyNow(Object* object)
{
    if (object->m_Destroying)
        return;
    // From here on RefreshState treats the object as inactive, so no component on it can wake or
    // enable.
    object->m_Destroying = true;
    while (!object->m_Children.Empty())
        DestroyNow(object->m_Children.Back());
    while (!object->m_Components.empty())
        DestroyNow(object->m_Components.back().get());
    object->MarkDead();

    std::unique_ptr<Object> doomed =
        object->m_Parent ? object->m_Parent->m_Children.Take(object) : TakeRoot(object);
}

size_t Engine::ObjectCount() const
{
    size_t n = 0;
    std::function<void(const Object&)> count = [&](const Object& o) {
        ++n;
        for (const auto& child : o.m_Children.Items())
            count(*child);
    };
    for (const auto& root : m_Roots.Items())
        count(*root);
    return n;
}

// Null slots stay in the list until compaction and must be subtracted: 100 entries with 10 dead
// count as 90.
size_t Engine::ComponentCount() const { return m_Components.size() - m_DeadComponents; }

Engine::BuildScope::BuildScope()
{
    if (Engine* e = Current())
        ++e->m_BuildDepth;
}

Engine::BuildScope::~BuildScope()
{
    Engine* e = Current();
    // Only the outermost scope goes on; an inner one just lowers the depth. At depth 0
    // RefreshState acts at once instead of queueing again.
    if (!e || --e->m_BuildDepth > 0)
        return;
    auto pending = std::move(e->m_PendingWake);
    e->m_PendingWake.clear();
    for (auto& ref : pending)
        if (Component* c = ref.Get())
            e->RefreshState(c);
}

// ----- scenes -----

bool Engine::LoadScene(const std::string& name)
{
    if (!SceneManager::Builder(name)) {
        Log::Error("Scene '{}' is not registered", name);
        return false;
    }
    // Activation destroys objects, so inside a frame it waits for AdvanceSceneLoad. A later
    // request replaces a pending one.
    if (m_InFrame) {
        m_SceneLoad = std::make_unique<PendingSceneLoad>(PendingSceneLoad{name, nullptr});
        return true;
    }
    ActivateScene(name);
    return true;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name)
{
    if (!SceneManager::Builder(name)) {
        Log::Error("Scene '{}' is not registered", name);
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    m_SceneLoad = std::make_unique<PendingSceneLoad>(PendingSceneLoad{name, operation});
    return operation;
}

void Engine::AdvanceSceneLoad()
{
    if (!m_SceneLoad)
        return;
    auto& load = *m_SceneLoad;
    if (!load.operation) {
        auto name = load.name;
        // The name is copied first because load refers into what is reset here. The reset comes
        // before activation so that a load requested during the build is kept.
        m_SceneLoad.reset();
        ActivateScene(name);
        return;
    }
    // Loading takes a couple of frames, then holds at 0.9 until activation is allowed.
    auto operation = load.operation;
    // From 0 the progress goes to 0.45 and then 0.9, one step a frame; the next frame is the first
    // that can activate.
    if (operation->Progress() < 0.9f) {
        operation->SetProgress(std::min(0.9f, operation->Progress() + 0.45f));
        return;
    }
    if (!operation->AllowSceneActivation())
        return;
    auto name = load.name;
    m_SceneLoad.reset();
    ActivateScene(name);
    // By now ActivateScene has closed its build scope, so the new components are awake before the
    // operation completes.
    operation->Complete();
}

void Engine::ActivateScene(const std::string& name)
{
    const auto* builder = SceneManager::Builder(name);
    if (!builder)
        return;
    // A copy stays callable even if the callbacks below change the registered builders.
    auto buildCopy = *builder;
    // Destroy the old scene's objects, newest first; persistent ones (scene 0) stay.
    std::vector<Ref<Object>> doomed;
    for (auto& root : m_Roots.Items())
        if (root->m_SceneId != 0)
            doomed.emplace_back(root.get());
    for (size_t i = doomed.size(); i-- > 0;)
        if (Object* o = doomed[i].Get())
            DestroyNow(o);
    // Loading the same scene again also gets a new id. Ids start above 0, which is kept for
    // persistent objects.
    m_ActiveSceneId = m_NextSceneId++;
    m_ActiveSceneName = name;
    // Closes when the function returns, after the build, and then wakes the new components
    // together.
    BuildScope scope;
    Guard::Call("Scene build", buildCopy);
}

} // namespace engine
