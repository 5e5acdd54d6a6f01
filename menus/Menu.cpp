/*
 * Builds a menu from an XML document and runs it each frame. Load parses the file, and Init takes
 * the graphics and input services and reads the items. ReadControls creates controls by element
 * name, and the registered handler's Init decides success before the first control is focused.
 * Update moves the cursor, gives focus to an eligible control under a moved cursor, updates every
 * control and then asks the handler whether the menu goes on. Draw stacks the back picture,
 * handler hooks, controls, footer and cursor, while focus is held by name in focusedName_ and
 * walked over controlNames_ in document order.
 */
#include "Menu.h"

#include "KSystem.h"
#include "MenuButton.h"
#include "MenuCheckBox.h"
#include "MenuHandler.h"
#include "MenuImageBox.h"
#include "MenuManager.h"
#include "MenuProgressBar.h"
#include "MenuServices.h"
#include "MenuTextBox.h"
#include "XFont.h"
#include "XGraphics.h"
#include "XInputMgr.h"
#include "XLogManager.h"
#include "XSprite.h"
#include "XString.h"
#include "XXMLNode.h"

#include <algorithm>

namespace {

void Log(int level, const std::string& text)
{
    XLogManager::Instance()->Log(level, text);
}

// Maps an element name to a new control; an unknown name gives nullptr, which ReadControls logs
// and skips.
std::unique_ptr<MenuObject> MakeControl(const std::string& kind)
{
    if (kind == "textbox") {
        return std::make_unique<MenuTextBox>();
    }
    if (kind == "button") {
        return std::make_unique<MenuButton>();
    }
    if (kind == "imagebox") {
        return std::make_unique<MenuImageBox>();
    }
    if (kind == "checkbox") {
        return std::make_unique<MenuCheckBox>();
    }
    if (kind == "progressbar") {
        return std::make_unique<MenuProgressBar>();
    }
    return nullptr;
}

} // namespace

Menu::Menu() = default;

// Controls are destroyed before the fonts, so a font from GetFont is still alive while its
// controls go; controls_ only holds pointers owned by the map.
Menu::~Menu()
{
    cursorSprite_.reset();
    controls_.clear();
    controlsByName_.clear();
    fonts_.clear();
    ReleaseBackImage();
}

bool Menu::Load(const std::string& file)
{
    Log(100, "Loading menu xml");
    XXMLNode document;
    // fileName_ is recorded only after the document parses.
    if (!document.Load(KSystem::AppRelativePath(ResourcePath(file)))) {
        return false;
    }
    Log(100, "Now calling Menu::Init(XXXMLNode&)");
    fileName_ = file;
    return Init(document);
}

bool Menu::Init(const XXMLNode& root)
{
    // Without MenuServices the graphics and input pointers stay null: no back picture is loaded
    // and every action reads 0.
    if (MenuServices* services = MenuServices::Instance()) {
        graphics_ = services->GetGraphics();
        input_ = services->GetInput();
    }
    Log(100, "Reading data from xml");
    bool result = false;
    try {
        result = ReadItems(root);
    } catch (const XMLError& error) {
        Log(1, error.GetErrorText());
        return false;
    }
    Log(100, "Finished Menu::Init(XXMLNode&)");
    return result;
}

bool Menu::ReadItems(const XXMLNode& root)
{
    name_ = root.GetAttribute("name")->value;
    Log(1, "Initializing menu: " + name_);
    position_ = root.GetChild("position")->GetPoint();
    size_ = root.GetChild("size")->GetPoint();
    if (root.HasChild("cursor")) {
        const XXMLNode* cursor = root.GetChild("cursor");
        // The cursor exists only for show="true" and starts at the centre of the 640 by 480
        // screen, 320 by 240.
        if (cursor->HasAttribute("show") && cursor->GetAttribute("show")->value == "true") {
            cursorSprite_ =
                std::make_unique<XSprite>(ResourcePath("cursor.tga"), XPoint{0, 0}, 1, 1, 0xff00ff);
            cursor_ = XPoint{320, 240};
        }
    }
    backColor_ = HexStringToInt(root.GetChild("backcolor")->text);
    if (root.HasChild("backck")) {
        backColorKey_ = HexStringToInt(root.GetChild("backck")->text);
        // The separate flag lets a key of 0 count as given.
        backColorKeyGiven_ = true;
    }
    footerSuppressed_ = root.HasChild("donotdrawlast");

    Log(100, "Getting Menu handler");
    // A handler that is not registered is only noticed at the end, after controls are read, where
    // it makes the load fail.
    handler_ = MenuHandlerRegistry::Find(root.GetChild("menuhandler")->text);

    Log(100, "Checking for a back image");
    // An empty backimage text counts as no back picture.
    if (root.HasChild("backimage") && !root.GetChild("backimage")->text.empty()) {
        Log(100, "Loading a back image");
        backPictureFile_ = root.GetChild("backimage")->text;
        if (graphics_ != nullptr) {
            backPicture_ =
                graphics_->GetTextureCache().Acquire(ResourcePath(backPictureFile_), false, 0);
        }
        if (backPicture_ != nullptr && backColorKeyGiven_) {
            backPicture_->SetColorKey(static_cast<int>(backColorKey_));
        }
    }

    Log(100, "Loading menu objects");
    ReadControls(*root.GetChild("objects"));

    Log(100, "Checking for and adding custom data");
    if (root.HasChild("custom")) {
        ReadCustom(*root.GetChild("custom"));
    }

    Log(100, "Calling menu handler init");
    // Focus goes to the first focusable control only after the handler's Init, so controls it
    // hides or disables there are passed over.
    if (handler_ != nullptr && handler_->Init(this)) {
        FocusFirst();
        return true;
    }
    Log(1, "Message handler failed to initialize for the menu: " + name_);
    return false;
}

void Menu::ReadControls(const XXMLNode& objects)
{
    for (const auto& element : objects.Children()) {
        std::unique_ptr<MenuObject> control = MakeControl(element->name);
        if (control != nullptr) {
            Log(100, "Adding menu object to the control list - type: " + element->name);
        }
        // Names are unique within a menu: a second control of a taken name is refused like a
        // control that failed, so the first keeps its place in the map and in drawing order.
        const bool ready = control != nullptr && control->Init(*element, this) &&
                           controlsByName_.find(control->GetName()) == controlsByName_.end();
        if (!ready) {
            Log(1, "Failed to init UI object: " + element->name + " for menu: " + name_);
            continue;
        }
        // The name is copied before the move empties control; the raw pointer in controls_ stays
        // valid because the map owns the object.
        const std::string name = control->GetName();
        controlNames_.push_back(name);
        controls_.push_back(control.get());
        controlsByName_.emplace(name, std::move(control));
    }
}

void Menu::ReadCustom(const XXMLNode& custom)
{
    for (const auto& child : custom.Children()) {
        // A child with text is stored as that text, one without as its serialised XML; a repeated
        // name keeps the last value.
        custom_[child->name] = child->text.empty() ? child->ToString(0) : child->text;
    }
}

int Menu::ActionValue(int id) const
{
    if (input_ == nullptr) {
        return 0;
    }
    XInputAction* action = input_->GetAction(id);
    return action != nullptr ? action->GetValue() : 0;
}

void Menu::SetCursorPosition(const XPoint& point)
{
    // Clamped to 0..639 and 0..479, e.g. x 635 moved by 10 stays at 639.
    cursor_.x = std::clamp(point.x, 0, kScreenWidth - 1);
    cursor_.y = std::clamp(point.y, 0, kScreenHeight - 1);
}

bool Menu::Update()
{
    int dx = 0;
    int dy = 0;
    if (cursorSprite_ != nullptr) {
        dx = ActionValue(kActionXAxis);
        dy = ActionValue(kActionYAxis);
        SetCursorPosition(XPoint{cursor_.x + dx, cursor_.y + dy});
    }
    // Focus follows the cursor only on a frame it moved, so a cursor at rest does not take focus
    // back after FocusNext or FocusPrevious.
    const bool moved = dx != 0 || dy != 0;
    // Map order means name order: when several controls under the cursor qualify, each takes focus
    // in turn and the last by name keeps it.
    for (auto& [name, control] : controlsByName_) {
        if (moved && control->HitTest(cursor_) && control->IsVisible() && control->IsEnabled() &&
            (focusedName_ != name || !control->IsFocused())) {
            if (!focusedName_.empty()) {
                if (MenuObject* old = GetControl(focusedName_)) {
                    old->SetFocus(false);
                }
            }
            control->SetFocus(true);
            focusedName_ = name;
        }
        control->Update();
    }
    // The handler's result decides whether the menu carries on.
    return handler_ != nullptr ? handler_->Update(this) : true;
}

void Menu::Draw()
{
    if (backPicture_ != nullptr && drawBackImage_) {
        // The whole picture is drawn at the menu's position.
        backPicture_->Draw(
            XPictureRegion{0, 0, backPicture_->GetWidth(), backPicture_->GetHeight()}, position_);
    }
    if (handler_ != nullptr) {
        handler_->PreDraw(this);
    }
    for (MenuObject* control : controls_) {
        if (control->IsVisible()) {
            control->Draw();
        }
    }
    if (handler_ != nullptr) {
        handler_->PostDraw(this);
    }
    // The footer comes from the menu manager and is skipped when the file has "donotdrawlast".
    if (!footerSuppressed_) {
        MenuServices* services = MenuServices::Instance();
        if (MenuManager* manager = services != nullptr ? services->GetMenuManager() : nullptr) {
            manager->DrawFooter();
        }
    }
    if (cursorSprite_ != nullptr) {
        cursorSprite_->DrawFrame(cursor_, 0);
    }
}

void Menu::SetFocus(const std::string& name)
{
    if (!focusedName_.empty()) {
        if (MenuObject* old = GetControl(focusedName_)) {
            old->SetFocus(false);
        }
    }
    // An unknown name also leaves focusedName_ unchanged, although the old control has already
    // lost its flag.
    if (!name.empty()) {
        if (MenuObject* control = GetControl(name)) {
            control->SetFocus(true);
            focusedName_ = name;
        }
    }
}

bool Menu::IsFocusable(const std::string& name) const
{
    const MenuObject* control = GetControl(name);
    return control != nullptr && control->IsEnabled() && control->IsVisible();
}

void Menu::FocusFirst()
{
    for (const std::string& name : controlNames_) {
        if (IsFocusable(name)) {
            SetFocus(name);
            return;
        }
    }
}

void Menu::FocusNext()
{
    WalkFocus(1);
}

void Menu::FocusPrevious()
{
    WalkFocus(-1);
}

// Steps from the focused control's place in document order with wrap-around; e.g. with 4 controls,
// start 0 and step -1 try 3, 2 and 1 but never the start again.
void Menu::WalkFocus(int step)
{
    // With nothing focused, the first focusable control takes focus and the walk then moves on
    // from it.
    if (focusedName_.empty()) {
        FocusFirst();
    }
    const auto found = std::find(controlNames_.begin(), controlNames_.end(), focusedName_);
    if (focusedName_.empty() || found == controlNames_.end()) {
        return;
    }
    const int count = static_cast<int>(controlNames_.size());
    const int start = static_cast<int>(found - controlNames_.begin());
    for (int n = (start + step + count) % count; n != start; n = (n + step + count) % count) {
        if (IsFocusable(controlNames_[static_cast<std::size_t>(n)])) {
            SetFocus(controlNames_[static_cast<std::size_t>(n)]);
            return;
        }
    }
    // No other control is focusable: the flag is cleared while focusedName_ keeps the old name.
    SetFocus("");
}

MenuObject* Menu::GetControl(const std::string& name) const
{
    const auto found = controlsByName_.find(name);
    return found != controlsByName_.end() ? found->second.get() : nullptr;
}

XFont* Menu::GetFont(const std::string& name)
{
    auto found = fonts_.find(name);
    if (found == fonts_.end()) {
        // Each font is created once per name and kept until the menu is destroyed.
        found = fonts_.emplace(name, std::make_unique<XFont>(ResourcePath(name))).first;
    }
    return found->second.get();
}

std::string Menu::GetCustom(const std::string& key) const
{
    const auto found = custom_.find(key);
    return found != custom_.end() ? found->second : std::string();
}

void Menu::HideAllControls()
{
    for (MenuObject* control : controls_) {
        control->SetVisible(false);
    }
}

void Menu::LoadBackImage()
{
    drawBackImage_ = true;
    // Loads only when a file was named and no picture is held; a failed load switches drawing back
    // off.
    if (!backPictureFile_.empty() && backPicture_ == nullptr) {
        if (graphics_ != nullptr) {
            backPicture_ =
                graphics_->GetTextureCache().Acquire(ResourcePath(backPictureFile_), false, 0);
        }
        if (backPicture_ == nullptr) {
            drawBackImage_ = false;
        }
    }
}

void Menu::ReleaseBackImage()
{
    // Only while the manager that lent the picture still exists.
    if (backPicture_ != nullptr && graphics_ != nullptr && XGraphics::Instance() == graphics_) {
        graphics_->GetTextureCache().Release(backPicture_);
    }
    // The pointer is dropped even when nothing was released, so a later call or the destructor
    // never releases it twice.
    backPicture_ = nullptr;
    drawBackImage_ = false;
}
