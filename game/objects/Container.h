// A chest in the level: it always blocks, a player's bump opens it (with a matching regular key
// when it names one), and while its opening animation plays it releases its content, the drop
// the level file gave it, at its centre plus the drop offset. Once open it stays open.
#pragma once

#include "objects/Door.h"
#include "objects/GameObject.h"

#include <string>

class Container : public GameObject {
public:
    Container();
    explicit Container(const Container& prototype);

    // "sprite", "collisionrect", "openkey", "closekey", "dropoffset" and the four animations
    // "closed", "open", "closing", "opening" are required; "sounds" is not.
    bool LoadFromNode(const XXMLNode& root) override;
    // False when the file cannot be read.
    bool LoadFromFile(const std::string& path) override;
    // Releases the content at the opening animation's action frame (or when it finishes).
    void Update() override;

    // Open, Opening or Closing.
    bool IsOpened() const { return GetCurrentAnimationIndex() != DoorState::kClosed; }
    const std::string& GetKeyName() const { return openKey_; }
    const XPoint& GetDropOffset() const { return dropOffset_; }
    // A closed container given its open key's name starts opening; true then.
    bool Open(const std::string& keyName, bool playSound);
    // Where the content is placed: the bounding rectangle's centre plus the drop offset.
    XPoint DropPoint();

private:
    std::string openKey_;  // empty: no key needed
    std::string closeKey_; // kept only
    XPoint dropOffset_;
};
