/*
 * Draws the score submission page inside the window and routes window messages to its widgets.
 * Show reads the record into the read-only boxes and sets up the edit boxes and buttons. Place
 * runs from Show and from every Render; it centres the page and converts dialog units to pixels.
 * HandleMessage turns mouse and key messages into box input, focus moves, Submit or Cancel, and
 * Render draws the page over the screen below.
 */
#include "ScoreSubmitDialog.h"

#include "ScreenServices.h"
#include "TextureFont.h"
#include "TournamentRecord.h"

#include "WindowMessages.h"

#include <array>

using namespace platform;

namespace {

// Every position is in the dialog's units; a unit is two pixels each way.
constexpr int kUnit = 2;
// The five value boxes share this left edge and size; at two pixels a unit each box is 188 x 24
// pixels.
constexpr int kBoxX = 48;
constexpr int kBoxWidth = 94;
constexpr int kBoxHeight = 12;

constexpr std::uint32_t kPageFill = 0xff203448;
constexpr std::uint32_t kPageFrame = 0xffc8c8c8;
constexpr std::uint32_t kCaptionFill = 0xff3c5a8c;
constexpr std::uint32_t kCaptionText = 0xffffffff;
constexpr std::uint32_t kLabelText = 0xffe6e6e6;
constexpr std::uint32_t kBoxText = 0xffc8c8ff;
constexpr std::uint32_t kBoxFill = 0xc8646464;
constexpr std::uint32_t kBoxFrame = 0xc8969696;
constexpr std::uint32_t kReadOnlyText = 0xffdcdcdc;
constexpr std::uint32_t kReadOnlyFill = 0xc8404040;

struct Label {
    const char* text;
    int x;
    int y;
};
// Positions are in units from the page's left edge and from the body top below the caption. Each
// field label sits two units below its box's top, for example "Name" at 42 against the name box at
// 40.
constexpr std::array<Label, 7> kLabels = {{
    {"Score", 11, 12},
    {"Sequence", 11, 26},
    {"Name", 12, 42},
    {"Country", 12, 58},
    {"Email", 12, 74},
    {"Please make sure your computer is", 26, 90},
    {"online when submit.", 14, 99},
}};

} // namespace

void ScoreSubmitDialog::Show(ScreenServices& app)
{
    app_ = &app;
    const SubmissionDisplay shown = DescribeContestRecord(ReadContestRecord());
    // The read-only boxes only get colours and text; HandleMessage never passes them a message.
    for (Widget* box : {&scoreBox, &sequenceBox})
        box->SetColours(kReadOnlyText, kReadOnlyFill, kBoxFrame);
    scoreBox.SetText(shown.score);
    sequenceBox.SetText(shown.sequence);
    const int width = kBoxWidth * kUnit;
    const int height = kBoxHeight * kUnit;
    // Each edit box is unfocused with its caret hidden first, so the name box, focused next, is
    // the only one holding the focus.
    for (EditBox* box : {&nameBox, &countryBox, &emailBox}) {
        box->Attach(app.GetDevice(), app.CurrentFont(), width, height);
        box->SetColours(kBoxText, kBoxFill, kBoxFrame);
        box->focused = false;
        box->caretShown = false;
    }
    nameBox.focused = true;
    nameBox.ShowCaret();
    submitButton.Setup("Submit", 0xffffffff, 0x96c89650, 0x32c8c8c8, 0xc8ff8000);
    cancelButton.Setup("Cancel", 0xffffffff, 0x96c89650, 0x32c8c8c8, 0xc8ff8000);
    open_ = true;
    // Placing here sets the button rectangles before the first Render, so a click that arrives
    // earlier can still be tested against them.
    Place();
}

void ScoreSubmitDialog::Place()
{
    if (app_ != nullptr) {
        const Rect client = app_->ClientRect();
        // For an 800-pixel-wide client, left is 400 - 159 = 241. Without an app, left and top keep
        // their last values.
        left = (client.right - client.left) / 2 - kWidth / 2;
        top = (client.bottom - client.top) / 2 - kHeight / 2;
    }
    const int bodyTop = top + kCaptionHeight;
    auto place = [&](Widget& widget, int x, int y, int w, int h) {
        // Units become pixels by doubling and offsetting from the page corner and the body top.
        // The name box at (48, 40) lands at (left + 96, top + 24 + 80).
        widget.SetRect(left + x * kUnit, bodyTop + y * kUnit, left + (x + w) * kUnit,
                       bodyTop + (y + h) * kUnit);
    };
    place(scoreBox, kBoxX, 9, kBoxWidth, kBoxHeight);
    place(sequenceBox, kBoxX, 24, kBoxWidth, kBoxHeight);
    place(nameBox, kBoxX, 40, kBoxWidth, kBoxHeight);
    place(emailBox, kBoxX, 72, kBoxWidth, kBoxHeight);
    place(countryBox, kBoxX, 56, kBoxWidth, kBoxHeight);
    place(submitButton, 19, 114, 50, 14);
    place(cancelButton, 91, 114, 50, 14);
}

bool ScoreSubmitDialog::HandleMessage(std::uint32_t message, std::uintptr_t wParam,
                                      std::intptr_t lParam)
{
    // A closed dialog acts on nothing but still returns true.
    if (!open_)
        return true;
    const std::array<EditBox*, 3> boxes = {&nameBox, &countryBox, &emailBox};
    if (message == WM_MOUSEMOVE) {
        const int x = PointParamX(lParam);
        const int y = PointParamY(lParam);
        submitButton.UpdateHover(x, y);
        cancelButton.UpdateHover(x, y);
    } else if (message == WM_LBUTTONDOWN) {
        const int x = PointParamX(lParam);
        const int y = PointParamY(lParam);
        for (EditBox* box : boxes)
            box->HandleMessage(message, wParam, lParam);
        if (submitButton.Contains(x, y))
            Submit();
        else if (cancelButton.Contains(x, y))
            Cancel();
    } else if (message == WM_KEYDOWN && wParam == VK_RETURN) {
        Submit();
    } else if (message == WM_KEYDOWN && wParam == VK_ESCAPE) {
        Cancel();
    } else if (message == WM_KEYDOWN && wParam == VK_TAB) {
        FocusNextBox();
    } else if (message == WM_CHAR &&
               (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_TAB)) {
        // The character that follows those keys is theirs, not text.
    } else if (message == WM_KEYDOWN || message == WM_CHAR) {
        for (EditBox* box : boxes)
            box->HandleMessage(message, wParam, lParam);
    }
    return true;
}

void ScoreSubmitDialog::FocusNextBox()
{
    const std::array<EditBox*, 3> boxes = {&nameBox, &countryBox, &emailBox};
    std::size_t next = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // When no box holds the focus, next stays 0 and the name box gets it. Focus on the email
        // box (index 2) wraps to the name box.
        if (boxes[i]->focused)
            next = (i + 1) % boxes.size();
        boxes[i]->focused = false;
        boxes[i]->HideCaret();
    }
    boxes[next]->focused = true;
    boxes[next]->ShowCaret();
}

SubmissionForm ScoreSubmitDialog::Form() const
{
    return {nameBox.Value(), countryBox.Value(), emailBox.Value()};
}

SubmissionOutcome ScoreSubmitDialog::Submit()
{
    // The outcome is returned without closing the page, so after a failed check the typed texts
    // stay for another try.
    return SubmitScore(Form());
}

void ScoreSubmitDialog::Render()
{
    if (!open_ || app_ == nullptr)
        return;
    // Placing the page every frame keeps it centred after the client area changes size.
    Place();
    Device* device = app_->GetDevice();
    TextureFont* font = app_->CurrentFont();
    // Without a device nothing is drawn. Without a font, the page and widgets are drawn but the
    // caption and labels are not.
    if (device == nullptr)
        return;
    // The page under it may leave stage 0 selecting the texture alone; the fills need the
    // vertex colour.
    device->SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
    const WidgetRect page{left, top, left + kWidth, top + kHeight};
    DrawFilledRect(device, page, kPageFill, true);
    DrawFilledRect(device, {left, top, left + kWidth, top + kCaptionHeight}, kCaptionFill, true);
    DrawFrame(device, page, kPageFrame);
    if (font != nullptr) {
        font->DrawText(static_cast<float>(left + 8), static_cast<float>(top + 4), kCaptionText,
                       "Tarvo Pool Tournament", 0);
        for (const Label& label : kLabels)
            font->DrawText(static_cast<float>(left + label.x * kUnit),
                           static_cast<float>(top + kCaptionHeight + label.y * kUnit), kLabelText,
                           label.text, 0);
    }
    scoreBox.DrawBox(device, font, false);
    sequenceBox.DrawBox(device, font, false);
    // The edit boxes draw at their rectangles' corners, which Place set this frame.
    for (EditBox* box : {&nameBox, &countryBox, &emailBox})
        box->Draw(box->rect.left, box->rect.top);
    submitButton.Draw(device, font);
    cancelButton.Draw(device, font);
}
