// The tournament score submission as a modal page inside the window: the best score and its
// sequence, the name, country and e-mail boxes, "Submit" and "Cancel". While it is open it takes
// every window message, so the page under it neither hovers nor takes clicks; it is drawn over
// that page.
#pragma once

#include "ScoreSubmission.h"
#include "Screen.h"

#include <cstdint>

class ScoreSubmitDialog : public Panel {
public:
    // The page, pixels: the dialog's 159 x 141 units at two pixels each, under a caption strip.
    static constexpr int kWidth = 318;
    static constexpr int kCaptionHeight = 24;
    static constexpr int kHeight = kCaptionHeight + 282;

    // Reads "pic.dat" into the two read-only boxes, empties the three typed boxes and gives the
    // name box the focus.
    void Show(ScreenServices& app);
    bool IsOpen() const { return open_; }

    // While open: the pointer hovers the buttons; a click focuses the box under it and presses
    // a button; keys go to the focused box, except Tab (next box), Enter ("Submit") and Esc
    // ("Cancel"). Always true.
    bool HandleMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    // Draws the page over whatever is drawn already; nothing while closed.
    void Render() override;

    // "Submit": the three checks, then the request (messages and the browser through their
    // hooks). The page stays open.
    SubmissionOutcome Submit();
    // "Cancel": the page closes.
    void Cancel() { open_ = false; }

    // What is typed, without the caret.
    SubmissionForm Form() const;

    Widget scoreBox;    // read-only
    Widget sequenceBox; // read-only
    EditBox nameBox;
    EditBox countryBox;
    EditBox emailBox;
    Button submitButton;
    Button cancelButton;
    // Top-left corner of the page: the page is centred in the client area.
    int left = 0;
    int top = 0;

private:
    void Place();
    void FocusNextBox();

    ScreenServices* app_ = nullptr;
    bool open_ = false;
};
