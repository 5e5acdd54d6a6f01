// One state of the application: the menus or the game session. The main loop calls Frame once
// per active turn; one call draws one whole frame of that state and ends with the flip.
#pragma once

class AppState {
public:
    virtual ~AppState() = default;
    // Called by the main loop on the game clock's turn; may hand itself to the main loop for
    // deletion at the end of the turn, never delete itself.
    virtual void Frame() = 0;
};
