// An image box: one picture from the texture cache, named in the menu file or set at run time.
// It holds at most one cache reference and gives back only a reference it holds; it never
// takes the focus.
#pragma once

#include "MenuObject.h"

#include <string>

class XPicture;

class MenuImageBox : public MenuObject {
public:
    MenuImageBox() = default;
    ~MenuImageBox() override;

    // Common keys, then "ck", "blend", "image"; the box is never enabled.
    bool Init(const XXMLNode& element, Menu* menu) override;
    bool Update() override { return true; }
    void Draw() override;

    // The same picture again changes nothing; otherwise the held one is given back and the new
    // one (may be null) gets a reference of the box's own.
    void SetImage(XPicture* picture);
    XPicture* GetImage() const { return picture_; }
    const std::string& GetImageFile() const { return imageFile_; }

private:
    void ReleaseHeld();

    XPicture* picture_ = nullptr; // one texture-cache reference while set
    std::string imageFile_;       // set only when the box loaded the picture itself
    int colorKey_ = 0;            // 0xRRGGBB
    bool useColorKey_ = false;
    bool blend_ = false;
    float alpha_ = 1.0f;
};
