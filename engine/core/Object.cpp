/*
 * Implements the object tree: creating, moving, finding and destroying objects, and attaching
 * components to them. An object is owned by its parent's child list or, without a parent, by the
 * engine's list of roots, and the raw pointers handed out own nothing. Changes that can affect
 * whether a subtree is active are passed to the engine, which also carries out destruction.
 * Creating, attaching and destroying need a running engine and throw std::logic_error without one.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
Engine& RequireEngine()
{
    Engine* e = Engine::Current();
    if (!e)
        throw std::logic_error("no engine is running");
    return *e;
}
} // namespace

Object::Object(std::string name) : m_Name(std::move(name)) {}

Object::~Object() = default;

Object* Object::Create(std::string name, Object* parent)
{
    return Create(std::move(name), parent, [](Object* o) { return std::make_unique<Transform>(o); });
}

Object* Object::Create(std::string name, Object* parent, TransformMaker makeTransform)
{
    Engine& engine = RequireEngine();
    auto object = std::unique_ptr<Object>(new Object(std::move(name)));
    Object* raw = object.get();
    // The transform must exist before the object is linked, since OnParentChanged is called on it
    // below.
    raw->m_Transform = makeTransform(raw);
    if (parent) {
        raw->m_Parent = parent;
        raw->m_SceneId = parent->m_SceneId;
        parent->m_Children.PushBack(std::move(object));
        raw->m_Transform->OnParentChanged();
    } else {
        raw->m_SceneId = engine.ActiveSceneId();
        engine.AddRoot(std::move(object));
    }
    return raw;
}

bool Object::ActiveInHierarchy() const
{
    for (const Object* o = this; o; o = o->m_Parent)
        if (!o->m_ActiveSelf)
            return false;
    return true;
}

void Object::SetActive(bool active)
{
    if (m_ActiveSelf == active)
        return;
    const bool before = ActiveInHierarchy();
    m_ActiveSelf = active;
    // The engine is told only if the effective state changed: switching on a child whose parent is
    // inactive alters its own flag and nothing else.
    if (before != ActiveInHierarchy() && !m_Destroying)
        RequireEngine().RefreshSubtree(this);
}

void Object::SetParent(Object* parent, bool worldPositionStays)
{
    if (parent == m_Parent)
        return;
    // A cycle would leave the walks up the parents, as in ActiveInHierarchy, without an end.
    if (parent == this || (parent && parent->IsChildOf(this))) {
        Log::Error("Cannot parent '{}' under itself or one of its children", m_Name);
        return;
    }
    Engine& engine = RequireEngine();
    const bool wasActive = ActiveInHierarchy();
    // World values are read while the old parent is still in place; after the move they would be
    // worked out from the new one.
    const Vector3 worldPosition = m_Transform->Position();
    const Vector3 worldScale = m_Transform->LossyScale();
    const Vector3 worldEuler = m_Transform->WorldEulerAngles();

    // Holds ownership while the object is in neither list, so it is not destroyed between the two.
    std::unique_ptr<Object> self = m_Parent ? m_Parent->m_Children.Take(this) : engine.TakeRoot(this);

    if (parent) {
        m_Parent = parent;
        parent->m_Children.PushBack(std::move(self));
        // A child belongs to its root's scene.
        std::function<void(Object*, int)> setScene = [&](Object* o, int id) {
            o->m_SceneId = id;
            for (auto& c : o->m_Children.Items())
                setScene(c.get(), id);
        };
        setScene(this, parent->m_SceneId);
    } else {
        m_Parent = nullptr;
        engine.AddRoot(std::move(self));
    }
    m_Transform->OnParentChanged();

    if (worldPositionStays) {
        // Exact for translation; rotation and scale are carried over per axis, which is exact for the 2D case of
        // rotations about z and unrotated scaling.
        const Matrix parentWorld = parent ? parent->m_Transform->LocalToWorld() : Matrix::Identity();
        m_Transform->SetLocalPosition(parentWorld.Inverse().MultiplyPoint(worldPosition));
        const Vector3 parentScale = parent ? parent->m_Transform->LossyScale() : Vector3::One();
        const Vector3 parentEuler = parent ? parent->m_Transform->WorldEulerAngles() : Vector3::Zero();
        // A world scale of 6 under a parent scale of 2 becomes a local scale of 3. Where the
        // parent's scale is 0 no local value can restore it, so the world value is kept.
        auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
        m_Transform->SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                                    divide(worldScale.z, parentScale.z)});
        m_Transform->SetLocalEulerAngles(worldEuler - parentEuler);
    }

    if (wasActive != ActiveInHierarchy() && !m_Destroying)
        engine.RefreshSubtree(this);
}

int Object::SiblingIndex() const
{
    if (!m_Parent) {
        // Roots are counted without those being destroyed, so this can differ from the position in
        // the engine's own list; a root that is not found reports 0.
        auto roots = AllRoots();
        auto it = std::find(roots.begin(), roots.end(), this);
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    return static_cast<int>(m_Parent->m_Children.IndexOf(this));
}

void Object::SetSiblingIndex(int index)
{
    // Does nothing for a root. A negative index means the first place.
    if (m_Parent)
        m_Parent->m_Children.Move(this, index < 0 ? 0 : static_cast<size_t>(index));
}

void Object::SetAsLastSibling()
{
    if (m_Parent)
        m_Parent->m_Children.Move(this, m_Parent->m_Children.Size());
}

// Follows names separated by slashes, one level of children per name, and takes inactive children
// too. The first match at each level is final: if two children are called a and only the second
// has a child b, a/b gives null. An empty path gives the object itself, and a/ gives the same as
// a.
Object* Object::FindChild(std::string_view path) const
{
    const Object* node = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Object* next = nullptr;
        for (const auto& child : node->m_Children.Items()) {
            if (child->m_Name == name && !child->m_Destroying) {
                next = child.get();
                break;
            }
        }
        if (!next)
            return nullptr;
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(node);
}

bool Object::IsChildOf(const Object* ancestor) const
{
    for (const Object* o = m_Parent; o; o = o->m_Parent)
        if (o == ancestor)
            return true;
    return false;
}

Component* Object::Attach(std::unique_ptr<Component> component)
{
    Engine& engine = RequireEngine();
    Component* raw = component.get();
    // The owner is set and the component stored before the engine hears of it, so both are in
    // place during Register and RefreshState.
    raw->m_Object = this;
    m_Components.push_back(std::move(component));
    engine.Register(raw);
    engine.RefreshState(raw);
    return raw;
}

void Object::ReplaceTransform(std::unique_ptr<Transform> transform)
{
    // The old transform is destroyed by the assignment below, so its values must be copied first,
    // and pointers to it are invalid afterwards.
    transform->CopyFrom(*m_Transform);
    m_Transform = std::move(transform);
    m_Transform->OnParentChanged();
}

bool Object::IsPersistent() const
{
    // Scene id 0 is the mark that DontDestroyOnLoad sets; objects created or moved under a marked
    // parent take it over.
    return m_SceneId == 0;
}

int Object::SceneId() const { return m_SceneId; }

void Object::Destroy(Object* object)
{
    // Hands the object to the engine's queue, whereas DestroyImmediate calls DestroyNow; a null
    // pointer is ignored by both, even with no engine running.
    if (object)
        RequireEngine().QueueDestroy(object);
}

void Object::Destroy(Component* component)
{
    if (component)
        RequireEngine().QueueDestroy(component);
}

void Object::DestroyImmediate(Object* object)
{
    if (object)
        RequireEngine().DestroyNow(object);
}

void Object::DestroyImmediate(Component* component)
{
    if (component)
        RequireEngine().DestroyNow(component);
}

void Object::DontDestroyOnLoad(Object* object)
{
    if (!object)
        return;
    // The whole tree is marked from its root, not just the object given, so siblings and ancestors
    // become persistent as well.
    Object* root = object;
    while (root->m_Parent)
        root = root->m_Parent;
    std::function<void(Object*)> mark = [&](Object* o) {
        o->m_SceneId = 0;
        for (auto& c : o->m_Children.Items())
            mark(c.get());
    };
    mark(root);
}

std::vector<Object*> Object::AllRoots()
{
    std::vector<Object*> roots;
    // Without an engine the list is empty, so Find returns null instead of throwing.
    if (Engine* e = Engine::Current())
        for (auto& r : e->m_Roots.Items())
            if (!r->m_Destroying)
                roots.push_back(r.get());
    return roots;
}

Object* Object::Find(std::string_view name)
{
    // Searches depth first, a parent before its children and one root's tree before the next. An
    // inactive object ends the search of its branch, so nothing below it is found.
    std::function<Object*(Object*)> search = [&](Object* o) -> Object* {
        if (!o->ActiveInHierarchy())
            return nullptr;
        if (o->m_Name == name)
            return o;
        for (auto& c : o->m_Children.Items())
            if (Object* hit = search(c.get()))
                return hit;
        return nullptr;
    };
    for (Object* root : AllRoots())
        if (Object* hit = search(root))
            return hit;
    return nullptr;
}

} // namespace engine
