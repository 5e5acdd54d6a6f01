/*
 * Shows one texture-cache picture at the control's position, either plain or alpha-blended. Init
 * acquires the picture named in the XML, and SetImage swaps in a picture from elsewhere.
 * ReleaseHeld, shared by SetImage and the destructor, gives back the single reference the box
 * holds: by file name when the box loaded the picture, and by pointer otherwise.
 */
#include "MenuImageBox.h"

#include "XGraphics.h"
#include "XLogManager.h"
#include "XString.h"
#include "XXMLNode.h"

MenuImageBox::~MenuImageBox()
{
    ReleaseHeld();
}

bool MenuImageBox::Init(const XXMLNode& element, Menu* menu)
{
    try {
        if (!MenuObject::Init(element, menu))
            return false;
        if (element.HasChild("ck") && !element.GetChild("ck")->text.empty()) {
            // Read before the image, so that Acquire below receives the colour key.
            colorKey_ = static_cast<int>(HexStringToInt(element.GetChild("ck")->text));
            useColorKey_ = true;
        }
        if (element.HasChild("blend")) {
            // The key's presence alone turns blending on; its text only sets the alpha.
            blend_ = true;
            alpha_ = static_cast<float>(StringToFloat(element.GetChild("blend")->text));
        }
        if (element.HasChild("image") && !element.GetChild("image")->text.empty()) {
            const std::string file = element.GetChild("image")->text;
            if (graphics_ != nullptr) {
                picture_ = graphics_->GetTextureCache().Acquire(ResourcePath(file), useColorKey_,
                                                                colorKey_);
            }
            // Only a picture the box holds is given back by name later.
            if (picture_ != nullptr) {
                imageFile_ = file;
            }
        }
        enabled_ = false;
    } catch (const XMLError& error) {
        XLogManager::Instance()->Log(1, error.GetErrorText());
        return false;
    }
    return true;
}

void MenuImageBox::Draw()
{
    if (picture_ == nullptr || !visible_) {
        return;
    }
    const XPictureRegion whole{0, 0, picture_->GetWidth(), picture_->GetHeight()};
    if (blend_) {
        picture_->DrawTransformed(whole, XPoint{rect_.x, rect_.y}, 0.0f, 1.0f, alpha_, false,
                                  false);
    } else {
        picture_->Draw(whole, XPoint{rect_.x, rect_.y});
    }
}

void MenuImageBox::ReleaseHeld()
{
    // Nothing is given back once graphics_ is no longer the current graphics instance, but the
    // pointer is still dropped.
    if (picture_ != nullptr && graphics_ != nullptr && XGraphics::Instance() == graphics_) {
        if (!imageFile_.empty()) {
            graphics_->GetTextureCache().ReleaseByName(ResourcePath(imageFile_));
        } else {
            graphics_->GetTextureCache().Release(picture_);
        }
    }
    picture_ = nullptr;
    imageFile_.clear();
}

void MenuImageBox::SetImage(XPicture* picture)
{
    // Setting the held picture again keeps its single reference instead of releasing it and adding
    // it back.
    if (picture_ != nullptr && picture_ == picture) {
        return;
    }
    ReleaseHeld();
    picture_ = picture;
    // The box holds its own reference; the caller keeps its one.
    if (picture_ != nullptr && graphics_ != nullptr) {
        graphics_->GetTextureCache().AddReference(picture_);
    }
}
