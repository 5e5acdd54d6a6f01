/*
 * Turns SDL events into the display's messages and observer calls. PumpMessage drains the queue
 * for the current display through DrainEvents, which hands each event to Dispatch. Dispatch
 * updates the quit and foreground flags, rescales on size changes, and turns typed text and the
 * Backspace, Tab and Return keys into Character messages for the handler; it then passes the event
 * to every registered observer. LookForQuitRequest only peeks at the queue, so the events it
 * inspects are still there for the next drain.
 */
#include "KDisplay.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstddef>

void KDisplay::PumpMessage()
{
    if (current_ != nullptr) {
        current_->DrainEvents();
    }
}

bool KDisplay::LookForQuitRequest()
{
    // Once the quit flag is set it stays set, so the queue is not looked at again.
    if (quit_) {
        return true;
    }
    SDL_PumpEvents();
    // Peeking with no array and a count of 0 only asks whether an SDL_QUIT is waiting; the event
    // stays queued for Dispatch.
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) {
        quit_ = true;
        return true;
    }
    // At most 64 window events are inspected; a close request behind them is found by a later call
    // or by the next drain.
    std::array<SDL_Event, 64> events{};
    const int count = SDL_PeepEvents(events.data(), static_cast<int>(events.size()), SDL_PEEKEVENT,
                                     SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < count; ++i) {
        const SDL_WindowEvent& window = events[static_cast<std::size_t>(i)].window;
        // Close events for other windows, or any close event while no window is open, do not set
        // the flag.
        if (window_ != nullptr && window.event == SDL_WINDOWEVENT_CLOSE &&
            window.windowID == SDL_GetWindowID(window_)) {
            quit_ = true;
        }
    }
    return quit_;
}

void KDisplay::DrainEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Dispatch(event);
    }
}

void KDisplay::Dispatch(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        quit_ = true;
        Send(KMessage{KMessage::Kind::Close, false, 0});
        break;
    case SDL_WINDOWEVENT:
        // Window events for another window, or arriving with no window open, leave the switch here
        // but still reach the observers below.
        if (window_ == nullptr || event.window.windowID != SDL_GetWindowID(window_)) {
            break;
        }
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            Send(KMessage{KMessage::Kind::Close, false, 0});
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            // Losing focus and minimising both map to Activate false, but SetForeground sends it
            // only on a change, so both events together send one message.
            SetForeground(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            SetForeground(true);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // A new drawable size may need a different choice between the off-screen picture and
            // the scaled viewport.
            UpdateScaling();
            break;
        default:
            break;
        }
        break;
    case SDL_TEXTINPUT:
        // Each Latin-1 character becomes its own message; text with only characters past Latin-1
        // sends nothing.
        for (const char c : TypedCharacters(event.text.text)) {
            Send(KMessage{KMessage::Kind::Character, false, static_cast<std::uint8_t>(c)});
        }
        break;
    case SDL_KEYDOWN:
        // Text input carries no editing keys; the text boxes expect them as characters.
        switch (event.key.keysym.sym) {
        case SDLK_BACKSPACE:
            Send(KMessage{KMessage::Kind::Character, false, 8});
            break;
        case SDLK_TAB:
            Send(KMessage{KMessage::Kind::Character, false, 9});
            break;
        case SDLK_RETURN:
            Send(KMessage{KMessage::Kind::Character, false, 13});
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    // A copy: an observer may add or remove observers.
    const auto observers = observers_;
    // Every event reaches the observers, whichever case handled it, after the handler has received
    // its messages.
    for (const auto& [id, observer] : observers) {
        observer(event);
    }
}

void KDisplay::Send(const KMessage& message)
{
    if (handler_) {
        handler_(message);
    }
}

void KDisplay::SetForeground(bool foreground)
{
    // Repeated focus or restore events with no change in state send no Activate message.
    if (foreground_ == foreground) {
        return;
    }
    foreground_ = foreground;
    Send(KMessage{KMessage::Kind::Activate, foreground, 0});
}

int KDisplay::AddEventObserver(KEventObserver observer)
{
    // Ids start at 1 and only grow, so a removed id is never handed out again.
    const int id = nextObserverId_++;
    observers_.emplace_back(id, std::move(observer));
    return id;
}

void KDisplay::RemoveEventObserver(int id)
{
    // Removing an id that is not registered changes nothing.
    std::erase_if(observers_, [id](const auto& entry) { return entry.first == id; });
}

std::string KDisplay::TypedCharacters(const char* utf8)
{
    std::string latin1;
    if (utf8 == nullptr) {
        return latin1;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p != 0) {
        const unsigned char lead = *p++;
        if (lead < 0x80) {
            latin1.push_back(static_cast<char>(lead));
            continue;
        }
        int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
        if (more < 0 || lead >= 0xF8) {
            continue; // a stray continuation byte or no valid lead
        }
        // The mask keeps the lead byte's payload bits: 0x1F for two-byte, 0x0F for three-byte and
        // 0x07 for four-byte forms. Example: "é" is C3 A9; C3 & 0x1F = 0x03, then (0x03 << 6) |
        // 0x29 = 0xE9.
        std::uint32_t code = lead & (0x3Fu >> more);
        // A byte that is not a continuation stops the loop with more above 0, so the character is
        // dropped and that byte is read as the next lead.
        for (; more > 0 && (*p & 0xC0u) == 0x80u; --more) {
            code = (code << 6) | (*p++ & 0x3Fu);
        }
        // Overlong forms of ASCII and everything past Latin-1 are dropped.
        if (more == 0 && code >= 0x80 && code < 0x100) {
            latin1.push_back(static_cast<char>(code));
        }
    }
    return latin1;
}
