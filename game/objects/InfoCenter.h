// A help terminal in the level: a player's character that runs into it opens the help pop-up
// with its text (a campaign string the level loader sets); it can also show the text once when
// the level starts. It never moves and blocks the character.
#pragma once

#include "objects/GameObject.h"

#include <string>

class InfoCenter : public GameObject {
public:
    InfoCenter();
    explicit InfoCenter(const InfoCenter& prototype);

    // "sprite", the "idle" animation and "collides" are required; "sounds" and "showonload"
    // are not.
    bool LoadFromNode(const XXMLNode& root) override;
    bool LoadFromFile(const std::string& path) override;
    // Shows the text on the first update when asked to; forgets the visitor once nothing its
    // mask takes in overlaps it.
    void Update() override;

    // A player's character bumped into it: the help opens unless that character is the one it
    // was last shown to.
    void Activate(GameObject* creature);

    const std::string& GetText() const { return text_; }
    void SetText(const std::string& text) { text_ = text; }
    GameObject* GetVisitor() const { return visitor_; }
    bool ShowsOnLoad() const { return showOnLoad_; }

private:
    void ShowText();

    std::string text_;
    GameObject* visitor_ = nullptr; // not owned
    bool showOnLoad_ = false;
};
