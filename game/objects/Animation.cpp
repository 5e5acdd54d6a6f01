/*
 * Builds animations from XML nodes or from code, and steps them on the game clock. LoadFromNode
 * sets valid_ only after every read has succeeded, so a rejected node leaves a usable but invalid
 * object. Frame(true) asks TakeStepDue whether the frame delay has passed, then moves one step
 * with StepForwards or StepBackwards. These wrap or finish at either a frame range or a step
 * count. FrameAt maps a position to a sheet frame through the optional sequence, and
 * ReachedActionFrame latches so that it reports each arrival once.
 */
#include "objects/Animation.h"

#include "GameClock.h"
#include "XLogManager.h"
#include "XMLError.h"
#include "XString.h"
#include "XXMLNode.h"

namespace {

// Counts comma-separated tokens as the sequence reader sees them ("" counts as none).
int CountTokens(const std::string& text)
{
    // Any non-empty text has one token more than it has commas, so "1,,2" counts 3, matching what
    // GetToken can index.
    if (text.empty()) {
        return 0;
    }
    int count = 1;
    for (const char c : text) {
        if (c == ',') {
            ++count;
        }
    }
    return count;
}

} // namespace

bool IsBoxInBounds(const XRect& box)
{
    // Both ends are inclusive: a width of 4096 passes and 4097 fails, and offsets may go down to
    // -4096.
    const auto within = [](int value, int low) { return value >= low && value <= kMaxBoxPixels; };
    return within(box.x, -kMaxBoxPixels) && within(box.y, -kMaxBoxPixels) && within(box.w, 0) &&
           within(box.h, 0);
}

// Starting the clock at construction makes the first step wait a full frame delay.
Animation::Animation() : lastStep_(GameClock::GameTime())
{
}

Animation::Animation(const XXMLNode& element) : Animation()
{
    LoadFromNode(element);
}

Animation::Animation(const XXMLNode& root, const std::string& name) : Animation()
{
    // When no child matches, valid_ keeps its default of false, which RequiredAnimation relies on.
    if (root.HasChildWithAttribute("animation", "name", name)) {
        LoadFromNode(*root.FindChildByAttribute("animation", "name", name));
        return;
    }
    XLogManager::Instance()->Log(20, "Animation " + name + " was not found in node " + root.name);
}

Animation::Animation(const Animation& other)
    : start_(other.start_), end_(other.end_), position_(other.position_),
      backwards_(other.backwards_), oneTimePlay_(other.oneTimePlay_), finished_(other.finished_),
      valid_(true), sequence_(other.sequence_), sequenceLength_(other.sequenceLength_),
      stepsCounted_(other.stepsCounted_), collisionRect_(other.collisionRect_),
      actionFrame_(other.actionFrame_), actionReached_(other.actionReached_),
      bulletHeight_(other.bulletHeight_), shadow_(other.shadow_), spriteName_(other.spriteName_),
      name_(other.name_), frameDelay_(other.frameDelay_), lastStep_(GameClock::GameTime()),
      stepDue_(false), bulletPoint_(other.bulletPoint_)
{
}

void Animation::LoadFromNode(const XXMLNode& element)
{
    // An XMLError from a missing required child or attribute is caught below, so valid_, set last,
    // is never reached.
    try {
        name_ = element.GetAttribute("name")->value;
        if (element.HasChild("framesequence")) {
            const XXMLNode* sequence = element.GetChild("framesequence");
            const int count = StringToInt(sequence->GetAttribute("count")->value);
            const int tokens = CountTokens(sequence->text);
            // The count may be smaller than the list: with text "3,4,5" and count 2, frames 3 and
            // 4 are used, while a count of 4 is rejected.
            if (count < 1 || count > tokens) {
                XLogManager::Instance()->Log(1, "Invalid Animation: [" + name_ +
                                                    "] framesequence count " + IntToString(count) +
                                                    " for " + IntToString(tokens) + " frames");
                return;
            }
            sequence_.resize(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) {
                sequence_[static_cast<std::size_t>(i)] =
                    StringToInt(GetToken(sequence->text, ",", i));
            }
            // With a sequence, start and end are positions into sequence_, not sheet frames.
            start_ = 0;
            end_ = count - 1;
            position_ = 0;
        } else {
            start_ = StringToInt(element.GetChild("startframe")->text);
            end_ = StringToInt(element.GetChild("endframe")->text);
        }
        if (element.HasChild("actionframe")) {
            actionFrame_ = StringToInt(element.GetChild("actionframe")->text);
        }
        if (element.HasChild("bulletpoint")) {
            bulletPoint_ = element.GetChild("bulletpoint")->GetPoint();
        }
        if (element.HasChild("bulletzcoord")) {
            bulletHeight_ = StringToInt(element.GetChild("bulletzcoord")->text);
        }
        if (element.HasChild("spritename")) {
            spriteName_ = element.GetChild("spritename")->text;
        }
        if (element.HasChild("collisionrect")) {
            collisionRect_ = element.GetChild("collisionrect")->GetRect();
            // Rejecting returns before valid_ is set, although the fields read so far stay loaded.
            if (!IsBoxInBounds(collisionRect_)) {
                XLogManager::Instance()->Log(1,
                                             "Invalid Animation: [" + name_ + "] collisionrect " +
                                                 collisionRect_.ToString(",") + " is not within " +
                                                 IntToString(kMaxBoxPixels) + " pixels");
                return;
            }
        }
        if (element.HasChild("sequencelength")) {
            sequenceLength_ = StringToInt(element.GetChild("sequencelength")->text);
            stepsCounted_ = 0;
        }
        if (element.HasChild("shadow")) {
            shadow_ = StringToInt(element.GetChild("shadow")->text) != 0;
        }
        oneTimePlay_ = StringToInt(element.GetChild("onetimeplay")->text) != 0;
        position_ = start_;
        const int fps = StringToInt(element.GetChild("framespersecond")->text);
        // Integer milliseconds: 30 fps gives 33 ms. Any fps above 1000, or 0 and below, gives 0,
        // which means a step on every call.
        frameDelay_ = fps > 0 ? static_cast<std::uint32_t>(1000 / fps) : 0;
        lastStep_ = GameClock::GameTime();
        stepDue_ = false;
        valid_ = true;
    } catch (const XMLError& error) {
        XLogManager::Instance()->Log(1,
                                     "Invalid Animation: [" + name_ + "]" + error.GetErrorText());
    }
}

// Clearing the sequence makes positions start..end the sheet frames themselves.
void Animation::SetFrames(int start, int end)
{
    start_ = start;
    end_ = end;
    position_ = start;
    sequence_.clear();
}

int Animation::FrameAt(int position) const
{
    if (sequence_.empty()) {
        return position;
    }
    return sequence_[static_cast<std::size_t>(position)];
}

bool Animation::TakeStepDue()
{
    // With delay 33 and last step 1000, the step is due at 1034, not 1033. lastStep_ takes now
    // rather than last + delay, so lateness is not carried into the next step.
    if (frameDelay_ == 0) {
        stepDue_ = true;
    } else {
        const std::uint32_t now = GameClock::GameTime();
        if (now > frameDelay_ && now - lastStep_ > frameDelay_) {
            stepDue_ = true;
            lastStep_ = now;
        }
    }
    const bool due = stepDue_;
    stepDue_ = false;
    return due;
}

int Animation::Frame(bool advance)
{
    // The caller draws the frame from before this step; the step only shows on the next call.
    const int shown = position_;
    if (advance && TakeStepDue()) {
        if (backwards_) {
            StepBackwards();
        } else {
            StepForwards();
        }
    }
    return FrameAt(shown);
}

// In step-count mode the position wraps freely and the count decides the end. With start 0, end 2
// and sequence length 4, the positions go 1, 2, 0, 1; on the fifth step the count becomes 5, which
// is above 4, so a one-time play goes back to 1 and finishes. Without a count, a one-time play
// stops on end_ and a looping one wraps to start_.
void Animation::StepForwards()
{
    const int before = position_;
    ++position_;
    if (sequenceLength_ >= 1) {
        ++stepsCounted_;
        if (position_ > end_) {
            position_ = start_;
        }
        if (stepsCounted_ > sequenceLength_) {
            if (oneTimePlay_) {
                position_ = before;
                finished_ = true;
            } else {
                stepsCounted_ = 0;
            }
        }
    } else if (position_ > end_) {
        if (oneTimePlay_) {
            position_ = end_;
            finished_ = true;
        } else {
            position_ = start_;
        }
    }
}

// Mirrors StepForwards: it wraps from start_ to end_, and a one-time play without a count stops on
// start_.
void Animation::StepBackwards()
{
    const int before = position_;
    --position_;
    if (sequenceLength_ >= 1) {
        ++stepsCounted_;
        if (position_ < start_) {
            position_ = end_;
        }
        if (stepsCounted_ > sequenceLength_) {
            if (oneTimePlay_) {
                position_ = before;
                finished_ = true;
            } else {
                stepsCounted_ = 0;
            }
        }
    } else if (position_ < start_) {
        if (oneTimePlay_) {
            position_ = start_;
            finished_ = true;
        } else {
            position_ = end_;
        }
    }
}

void Animation::Restart()
{
    backwards_ = false;
    // In step-count mode the position is kept, since wrapping makes any position up to end_ a
    // valid place to go on from.
    if (!(sequenceLength_ >= 1 && position_ <= end_)) {
        position_ = start_;
    }
    stepsCounted_ = 0;
    lastStep_ = GameClock::GameTime();
    stepDue_ = false;
    finished_ = false;
}

void Animation::ReverseFromEnd()
{
    position_ = end_;
    backwards_ = true;
    stepsCounted_ = 0;
    lastStep_ = GameClock::GameTime();
    stepDue_ = false;
    finished_ = false;
}

int Animation::SeekFrame(int n)
{
    // Without a frame sequence, sequence_ is empty, so the position never moves.
    if (n >= 0 && n < static_cast<int>(sequence_.size())) {
        position_ = n;
    }
    return n;
}

bool Animation::ReachedActionFrame()
{
    // Without an action frame there is no latch: this is true on every call while the position
    // sits at start.
    if (actionFrame_ == -1) {
        return position_ == start_;
    }
    const int frame = FrameAt(position_);
    // The latch clears only once the shown frame has left the action frame, so a frame held over
    // several calls reports true once.
    if (actionReached_) {
        if (frame != actionFrame_) {
            actionReached_ = false;
        }
        return false;
    }
    if (frame == actionFrame_) {
        actionReached_ = true;
        return true;
    }
    return false;
}

std::unique_ptr<Animation> RequiredAnimation(const XXMLNode& root, const std::string& name)
{
    auto animation = std::make_unique<Animation>(root, name);
    if (!animation->IsValid()) {
        throw XMLError(XMLError::kNodeMissing, "animation " + name);
    }
    return animation;
}
