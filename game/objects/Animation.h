// One named frame sequence of a game object: which sheet frames, how fast on the game clock,
// looping or one-time, forwards or backwards, plus the collision box, action frame and bullet
// point it gives its object. Drawing reads the frame without stepping; only the level's
// AdvanceAnimations steps it, once per drawn frame, so the fixed update never moves frames.
#pragma once

#include "XPoint.h"
#include "XRect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class XXMLNode;

// A box an object file may give (collision box, area of effect): offsets within
// -kMaxBoxPixels..kMaxBoxPixels and sizes within 0..kMaxBoxPixels, so that positions plus boxes
// stay far inside the int range and a query never spans more than a few regions of cells.
constexpr int kMaxBoxPixels = 4096;
bool IsBoxInBounds(const XRect& box);

class Animation {
public:
    // Defaults: frames 0..0, collision box (0, 0, 32, 32), no action frame, shadow on, not valid.
    Animation();
    // Defaults, then LoadFromNode(element).
    explicit Animation(const XXMLNode& element);
    // Defaults; loads root's "animation" child whose "name" attribute equals name. When there is
    // none, logs at level 20 and stays not valid.
    Animation(const XXMLNode& root, const std::string& name);
    // Copies every field; the timing restarts (last step = now, no step due) and the copy is
    // valid. The action-frame latch is copied too.
    Animation(const Animation& other);
    Animation& operator=(const Animation&) = delete;

    // Reads "name", "framesequence" (with "count") or "startframe"/"endframe", the optional
    // keys, "onetimeplay" and "framespersecond". A missing required key, or a sequence whose
    // count is below 1 or above its number of tokens, logs "Invalid Animation: [name]..." at
    // level 1 and leaves the animation not valid.
    void LoadFromNode(const XXMLNode& element);

    // advance false: the frame at the position, nothing changes (drawing). advance true: one
    // step when due (frame delay 0: always; else when more than the delay of game time has
    // passed since the last step); returns the frame shown before the step.
    int Frame(bool advance);
    // Forwards from start again (a sequence-length animation keeps a position within its
    // range); clears finished and the step timing. The action-frame latch is not touched.
    void Restart();
    // Backwards from the end; clears finished and the step timing.
    void ReverseFromEnd();
    // Moves to sequence position n when 0 <= n < sequence count; returns n.
    int SeekFrame(int n);
    // Without an action frame: whether the position is at start. With one: true once each time
    // the shown frame arrives at the action frame, however often it is asked meanwhile.
    bool ReachedActionFrame();
    int ActionFrame() const { return actionFrame_; }

    bool IsValid() const { return valid_; }
    bool IsFinished() const { return finished_; }
    bool IsOneTimePlay() const { return oneTimePlay_; }
    bool IsBackwards() const { return backwards_; }
    bool HasShadow() const { return shadow_; }
    int GetStart() const { return start_; }
    int GetEnd() const { return end_; }
    int GetPosition() const { return position_; }
    int GetSequenceLength() const { return sequenceLength_; }
    int GetBulletHeight() const { return bulletHeight_; }
    std::uint32_t GetFrameDelay() const { return frameDelay_; }
    const std::vector<int>& GetFrameSequence() const { return sequence_; }
    const std::string& GetName() const { return name_; }
    const std::string& GetSpriteName() const { return spriteName_; }
    const XPoint& GetBulletPoint() const { return bulletPoint_; }
    // x, y: offset of the object's collision box inside the frame; w, h: its size. Fixed once
    // the animation belongs to an object (the object keeps the size of its current one).
    const XRect& CollisionRect() const { return collisionRect_; }
    // Code-built animations only, before they are given to an object.
    void SetCollisionRect(const XRect& rect) { collisionRect_ = rect; }
    // Stores and returns the box's centre (x + w / 2, y + h / 2) in its centre fields.
    XPoint StoreCentre() { return collisionRect_.Centre(); }

    // Code-built animations (tests, generated objects): start..end looping at fps 0.
    void SetFrames(int start, int end);
    void SetOneTimePlay(bool oneTime) { oneTimePlay_ = oneTime; }
    void SetName(const std::string& name) { name_ = name; }
    void SetShadow(bool shadow) { shadow_ = shadow; }
    void SetValid(bool valid) { valid_ = valid; }

private:
    int FrameAt(int position) const;
    bool TakeStepDue();
    void StepForwards();
    void StepBackwards();

    int start_ = 0;
    int end_ = 0;
    int position_ = 0; // start..end; indexes sequence_ when there is one
    bool backwards_ = false;
    bool oneTimePlay_ = false;
    bool finished_ = false;
    bool valid_ = false;
    std::vector<int> sequence_; // frame numbers by position; empty = position is the frame
    int sequenceLength_ = -1;   // steps before a one-time play finishes; below 1 = not used
    int stepsCounted_ = 0;
    XRect collisionRect_{0, 0, 32, 32};
    int actionFrame_ = -1; // -1 = none
    bool actionReached_ = false;
    int bulletHeight_ = 0; // elevation a fired bullet starts at
    bool shadow_ = true;
    std::string spriteName_; // key into the object's named sprites; empty = its single sprite
    std::string name_;
    std::uint32_t frameDelay_ = 0; // ms of game time between steps; 0 = every drawn frame
    std::uint32_t lastStep_ = 0;   // game-clock ms
    bool stepDue_ = false;
    XPoint bulletPoint_; // where in the frame a bullet starts
};

// root's animation called name, for objects that cannot do without it: throws XMLError (node
// missing, "animation <name>") when it is missing or not valid.
std::unique_ptr<Animation> RequiredAnimation(const XXMLNode& root, const std::string& name);
