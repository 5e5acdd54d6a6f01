// A door in a cell of the tile grid: it blocks until enough keys named like its open key have
// been counted, then opens (and unlocks the closed doors it is connected to in neighbouring
// cells). It never closes again. The state is the current animation index.
#pragma once

#include "objects/GameObject.h"

#include <array>
#include <string>

// A door's and a container's state: its current animation index.
namespace DoorState {
constexpr int kClosed = 0;
constexpr int kOpen = 1;
constexpr int kClosing = 2;
constexpr int kOpening = 3;
} // namespace DoorState

class Door : public GameObject {
public:
    Door();
    explicit Door(const Door& prototype);

    // "sprite", "openkey", "closekey" and the four animations "closed", "open", "closing",
    // "opening" are required; "connection", "numkeys", "impassable", "sounds" and "drawlast"
    // are optional.
    bool LoadFromNode(const XXMLNode& root) override;
    bool LoadFromFile(const std::string& path) override;
    // Opening and Closing end in Open and Closed when their animation has finished.
    void Update() override;

    bool IsClosed() const { return GetCurrentAnimationIndex() == DoorState::kClosed; }
    bool IsOpen() const { return GetCurrentAnimationIndex() == DoorState::kOpen; }
    bool IsImpassable() const { return impassable_; }
    const std::string& GetKeyName() const { return openKey_; }
    const std::string& GetCloseKey() const { return closeKey_; }
    int GetKeysCounted() const { return keysCounted_; }
    int GetKeysNeeded() const { return keysNeeded_; }
    bool IsConnected(int direction) const { return connections_[direction]; }

    // Counts a key of the open key's name on a closed door; with enough keys the door starts
    // opening (and its connected closed doors are unlocked with the same name, silently).
    // True when this call started the opening.
    bool Unlock(const std::string& keyName, bool playSound);
    // The same, but the door is Open at once without animation or sound (permanent keys at
    // level load).
    bool OpenWithKey(const std::string& keyName);
    // Opens a closed door whatever its key count (the time-out on easy difficulties).
    bool ForceOpen(bool playSound);

private:
    // Counts a matching key on a closed door; true when enough are counted.
    bool CountKey(const std::string& keyName);
    // The first closed door connected to this one in a direction from direction (0..7) on;
    // direction is left past it. Null, with direction 8, when there is none.
    Door* NextConnectedClosedDoor(int& direction) const;
    // Hands the key to the closed doors connected to this one (which has just opened), and on
    // from each that opens with it; the doors that open take openState.
    void OpenChain(const std::string& keyName, int openState);

    int keysCounted_ = 0;
    int keysNeeded_ = 1;
    std::string openKey_;
    std::string closeKey_; // kept only
    std::array<bool, 8> connections_{};
    bool impassable_ = false;
};
