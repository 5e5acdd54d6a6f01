// A pad of the tile grid that moves a player's character standing on it to the nearest other
// teleporter: the sender plays "active", dissolves the character at the action frame and eight
// frames later hands it to the receiver, which dissolves it in while playing its own "active".
// A receive-only pad never sends and shows "off" while idle.
#pragma once

#include "objects/GameObject.h"

#include <string>

class Teleporter : public GameObject {
public:
    static constexpr int kIdle = 0;
    static constexpr int kActive = 1;
    static constexpr int kOff = 2;
    static constexpr int kHandOverDelay = 8; // frames after the action frame: one dissolve

    Teleporter();
    // Teleport frame and receive-only copied; nothing held, no receiver, not busy.
    explicit Teleporter(const Teleporter& prototype);

    // "collides", "idle" and "active" ("off" too for a receive-only pad) are required; a sender
    // whose "active" never shows its hand-over frame is refused.
    bool LoadFromNode(const XXMLNode& root) override;
    bool LoadFromFile(const std::string& path) override;
    void Update() override;

    // A sender asks this pad to receive: false when busy or still holding something.
    bool ActivateReceiver();
    // Takes the handed-over object (it dissolves in); false when already holding one.
    bool Receive(GameObject* object);

    GameObject* GetHeldObject() const { return held_; }
    Teleporter* GetReceiver() const { return receiver_; }
    bool IsBusy() const { return busy_; }
    bool IsReceiveOnly() const { return receiveOnly_; }
    int GetTeleportFrame() const { return teleportFrame_; }

private:
    void StartSending();
    void RunCycle();
    // Whether the animation ever shows frame.
    static bool ShowsFrame(const class Animation& animation, int frame);

    GameObject* held_ = nullptr;     // not owned
    Teleporter* receiver_ = nullptr; // not owned
    bool busy_ = false;
    bool handedOver_ = false; // this cycle's held object reached its receiver
    int teleportFrame_ = 0;
    bool receiveOnly_ = false;
};
