#pragma once

namespace game {

// What both singleton bases offer: one-time initialisation and a way to forget the instance.
class ISingleton {
public:
    virtual ~ISingleton() = default;

    virtual bool IsInited() const = 0;
    // Runs OnInit the first time only.
    virtual void Init() = 0;
    virtual void OnInit() = 0;
    // Forgets the instance; the next Instance() makes a new one.
    virtual void Destroy() = 0;
};

} // namespace game
