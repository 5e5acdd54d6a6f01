/*
 * Runs a teleporter pad one update at a time. While idle, it looks for a player character on its
 * pad and asks the nearest teleporter to receive. Once that pad accepts, it plays its own "active"
 * cycle, dissolves the held object at the action frame and hands it over at teleportFrame_. held_,
 * receiver_, busy_ and handedOver_ are the state that StartSending, RunCycle, ActivateReceiver and
 * Receive share. A receiving pad is busy with a null receiver_, so its cycle only returns it to
 * idle or off at the end. Loading must succeed before Update, because the cycle reads animations
 * by index.
 */
#include "objects/Teleporter.h"

#include "XLogManager.h"
#include "XMLError.h"
#include "XXMLNode.h"
#include "level/Level.h"
#include "objects/Animation.h"
#include "objects/Exit.h"

#include <algorithm>

Teleporter::Teleporter()
{
    typeId_ = ObjectType::kTeleporter;
}

// Copies only the loaded settings, plus what CopyFrom copies; the cycle state keeps its defaults,
// so a copy starts idle.
Teleporter::Teleporter(const Teleporter& prototype)
    : GameObject(), teleportFrame_(prototype.teleportFrame_), receiveOnly_(prototype.receiveOnly_)
{
    CopyFrom(prototype);
}

// A non-empty frame sequence is searched for the frame; otherwise the animation runs from start to
// end inclusive, e.g. start 0 and end 15 show frame 12 but not 16.
bool Teleporter::ShowsFrame(const Animation& animation, int frame)
{
    const std::vector<int>& sequence = animation.GetFrameSequence();
    if (!sequence.empty()) {
        return std::find(sequence.begin(), sequence.end(), frame) != sequence.end();
    }
    return frame >= animation.GetStart() && frame <= animation.GetEnd();
}

bool Teleporter::LoadFromNode(const XXMLNode& root)
{
    try {
        if (!LoadSprites(root)) {
            return false;
        }
        LoadSounds(root);
        LoadCollisionMask(*root.GetChild("collides"));
        receiveOnly_ = root.HasChild("receiveonly");
        // Animation indices follow push order: idle is kIdle (0), active is kActive (1), and off
        // is kOff (2) only for a receive-only pad.
        std::vector<const char*> names = {"idle", "active"};
        if (receiveOnly_) {
            names.push_back("off");
        }
        for (const char* name : names) {
            AddAnimation(RequiredAnimation(root, name));
        }
        SetCurrentAnimationIndex(receiveOnly_ ? kOff : kIdle);
        // The last animation is "active" for a sender and "off" for a receive-only pad; e.g. an
        // action frame of 10 plus kHandOverDelay gives a hand-over frame of 18.
        teleportFrame_ = GetAnimation(GetAnimationCount() - 1)->ActionFrame() + kHandOverDelay;
        // A sender whose "active" never shows the hand-over frame would dissolve a player and
        // never hand it over.
        if (!receiveOnly_ && !ShowsFrame(*GetAnimation(kActive), teleportFrame_)) {
            XLogManager::Instance()->Log(1, "Failed to load Teleporter: \"active\" never shows "
                                            "frame " +
                                                std::to_string(teleportFrame_));
            return false;
        }
    } catch (const XMLError& error) {
        XLogManager::Instance()->Log(1, "Failed to load Teleporter: " + error.GetErrorText());
        return false;
    }
    return true;
}

bool Teleporter::LoadFromFile(const std::string& path)
{
    XXMLNode document;
    LoadObjectDocument(path, document);
    return LoadFromNode(document);
}

bool Teleporter::ActivateReceiver()
{
    XLogManager::Instance()->Log(1, "Receiving teleporter activated");
    // Refuses while in a cycle or while still holding an arrival that has not stepped off;
    // otherwise plays "active" with receiver_ left null.
    if (busy_ || held_ != nullptr) {
        return false;
    }
    busy_ = true;
    SetCurrentAnimationIndex(kActive);
    GetCurrentAnimation()->Restart();
    return true;
}

bool Teleporter::Receive(GameObject* object)
{
    // One object at a time; keeping it in held_ is what stops StartSending from sending it
    // straight back while it stays on this pad.
    if (held_ != nullptr) {
        XLogManager::Instance()->Log(1, "Did not receive a valid object");
        return false;
    }
    XLogManager::Instance()->Log(1, "Teleporter Received object " + object->GetName());
    held_ = object;
    object->ReRes();
    return true;
}

void Teleporter::StartSending()
{
    Level& level = *GetLevel();
    const int n = level.FindCollisions(GetRect(), *this, Direction::kNone);
    // An empty pad clears held_, which is how an arrival, or an object whose send failed, becomes
    // sendable again once it leaves.
    if (n == 0) {
        held_ = nullptr;
        return;
    }
    if (receiveOnly_) {
        return;
    }
    for (int i = 0; i < n; ++i) {
        GameObject* result = level.GetResults()[i];
        if (result == held_) {
            return; // just arrived, or its sending failed: not sent while it stays
        }
        // Only player characters are sent; anything else on the pad is skipped.
        if (Exit::AsPlayerCharacter(result) == nullptr) {
            continue;
        }
        // held_ is set even when no receiver accepts, so a failed send is not retried until the
        // player steps off; the sound plays either way.
        held_ = result;
        handedOver_ = false;
        auto* candidate = dynamic_cast<Teleporter*>(
            level.FindNearestOfType(GetPosition(), ObjectType::kTeleporter, Direction::kNone));
        // Were this pad itself returned, ActivateReceiver would refuse it, since held_ was just
        // set.
        if (candidate != nullptr && candidate->ActivateReceiver()) {
            receiver_ = candidate;
            busy_ = true;
            SetCurrentAnimationIndex(kActive);
            GetCurrentAnimation()->Restart();
        }
        PlaySound("teleport");
        return;
    }
}

void Teleporter::RunCycle()
{
    Level& level = *GetLevel();
    Animation* animation = GetCurrentAnimation();
    // Only a sender reaches this check; the held object dissolves if it is still on the pad,
    // otherwise it is dropped and nothing is handed over.
    if (animation->ReachedActionFrame() && receiver_ != nullptr) {
        const int n = level.FindCollisions(GetRect(), *this, Direction::kNone);
        GameObject* const* results = level.GetResults();
        // Only the held object matters: a second player on the pad waits for the next cycle
        // instead of cancelling this one.
        if (held_ != nullptr && std::find(results, results + n, held_) != results + n) {
            held_->DeRes();
        } else {
            held_ = nullptr;
        }
    }
    // At most one hand-over per cycle. If the receiver refuses, handedOver_ stays false and the
    // end-of-cycle check below dissolves the object back in here.
    if (animation->Frame(false) == teleportFrame_ && receiver_ != nullptr && held_ != nullptr &&
        !handedOver_ && receiver_->Receive(held_)) {
        handedOver_ = true;
        XPoint position = held_->GetPosition();
        level.MoveInRegionGrid(position, receiver_->GetPosition(), *held_);
        held_->SetPosition(position);
    }
    // Senders and receivers alike leave the cycle here; a receiver keeps held_ so its arrival is
    // not sent back at once.
    if (animation->IsFinished()) {
        if (receiver_ != nullptr) {
            // A sender: a held object that never reached the receiver comes back here rather
            // than staying dissolved.
            if (held_ != nullptr && !handedOver_ && held_->GetEffectState() != kEffectNormal) {
                held_->ReRes();
            }
            held_ = nullptr;
            receiver_ = nullptr;
        }
        busy_ = false;
        SetCurrentAnimationIndex(receiveOnly_ ? kOff : kIdle);
    }
}

void Teleporter::Update()
{
    // Nothing happens until the object belongs to a level.
    if (GetLevel() == nullptr) {
        return;
    }
    if (busy_) {
        RunCycle();
    } else {
        StartSending();
    }
}
