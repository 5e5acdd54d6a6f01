/*
 * Draws rectangular regions of one texture as immediate-mode GL quads: plain, blended, rotated and
 * zoomed, stretched, or onto four free corners. Each draw first calls Bind, which gives up when
 * headless or without a texture and otherwise keeps the texture bound across calls while the bind
 * cache is on. Callers give destination y top-down, so each method turns it into GL's upward y by
 * subtracting it from screenHeight_. Source coordinates always pass through TexCoord.
 */
#include "KGraphic.h"

#include <SDL_opengl.h>

#include <array>
#include <utility>

bool KGraphic::Bind() const
{
    if (headless_ || texture_ == 0) {
        return false;
    }
    // A cache miss also re-enables the texture target, which FillRect disables; that is why the
    // screen code sets boundTexture_ to -1, forcing both steps on the next draw.
    if (!bindCacheEnabled_ || boundTexture_ != static_cast<long>(texture_)) {
        EnableTarget(layout_.target);
        glBindTexture(layout_.target, texture_);
        boundTexture_ = static_cast<long>(texture_);
    }
    return true;
}

void KGraphic::SetBlending(bool on) const
{
    if (on) {
        glEnable(GL_BLEND);
        glBlendFunc(blendSource_, blendDestination_);
    } else {
        glDisable(GL_BLEND);
    }
}

void KGraphic::TexCoord(float x, float y) const
{
    // Rectangle textures are addressed in texels, 2D ones in fractions of the texture.
    if (layout_.target == kTarget2D) {
        // For a 2D texture 64 wide, x 32 becomes 0.5; layout_.width is the texture's own side,
        // which CaptureScreen may pad to a power of two.
        glTexCoord2f(x / static_cast<float>(layout_.width), y / static_cast<float>(layout_.height));
    } else {
        glTexCoord2f(x, y);
    }
}

void KGraphic::EmitQuad(float x1, float y1, float x2, float y2, int X, int Y, bool flipX,
                        bool flipY) const
{
    // The size is taken before the flips so it stays positive; flipping only swaps which texture
    // edge each vertex samples. Example: x1 10 and x2 42 give w 32, and with flipX the left
    // vertices sample x 42.
    const int w = static_cast<int>(x2 - x1);
    const int h = static_cast<int>(y2 - y1);
    if (flipX) {
        std::swap(x1, x2);
    }
    if (flipY) {
        std::swap(y1, y2);
    }
    // Y is the quad's top edge in GL's upward y, so the lower vertices sit at Y - h; corners run
    // top-left, bottom-left, bottom-right, top-right.
    glBegin(GL_QUADS);
    TexCoord(x1, y1);
    glVertex2i(X, Y);
    TexCoord(x1, y2);
    glVertex2i(X, Y - h);
    TexCoord(x2, y2);
    glVertex2i(X + w, Y - h);
    TexCoord(x2, y1);
    glVertex2i(X + w, Y);
    glEnd();
}

void KGraphic::DrawRegionUntransformed(float x1, float y1, float x2, float y2, short dx, short dy,
                                       bool flipX, bool flipY, bool blended) const
{
    if (!Bind()) {
        return;
    }
    SetBlending(blended);
    glPushMatrix();
    EmitQuad(x1, y1, x2, y2, dx, screenHeight_ - dy, flipX, flipY);
    glPopMatrix();
}

void KGraphic::DrawRegion(float x1, float y1, float x2, float y2, short dx, short dy, bool flipX,
                          bool flipY)
{
    DrawRegionUntransformed(x1, y1, x2, y2, dx, dy, flipX, flipY, false);
}

void KGraphic::DrawRegionBlended(float x1, float y1, float x2, float y2, short dx, short dy,
                                 bool flipX, bool flipY)
{
    DrawRegionUntransformed(x1, y1, x2, y2, dx, dy, flipX, flipY, true);
}

void KGraphic::DrawRegionTransformed(float x1, float y1, float x2, float y2, short dx, short dy,
                                     float angle, float zoom, bool flipX, bool flipY)
{
    // A zero zoom would collapse the quad, so it returns before binding.
    if (zoom == 0.0f || !Bind()) {
        return;
    }
    const float hw = (x2 - x1) / 2.0f;
    const float hh = (y2 - y1) / 2.0f;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // The origin moves to the centre of the destination rectangle so rotation and zoom pivot
    // there. Example: a 32 x 16 region at dx 100, dy 50 on a 480-high screen centres at 116, 422,
    // and the quad spans -16..16 by 8..-8.
    glTranslatef(static_cast<float>(dx) + hw, static_cast<float>(screenHeight_ - dy) - hh, 0.0f);
    glRotatef(angle, 0.0f, 0.0f, 1.0f);
    glScalef(zoom, zoom, 0.0f);
    SetBlending(false);
    glPushMatrix();
    EmitQuad(x1, y1, x2, y2, static_cast<int>(-hw), static_cast<int>(hh), flipX, flipY);
    glPopMatrix();
    glPopMatrix();
}

void KGraphic::DrawRegionTransformedBlended(float x1, float y1, float x2, float y2, short dx,
                                            short dy, float angle, float zoom, float alpha,
                                            bool flipX, bool flipY)
{
    if (zoom == 0.0f || alpha <= 0.0f || !Bind()) {
        return;
    }
    const float hw = (x2 - x1) / 2.0f;
    const float hh = (y2 - y1) / 2.0f;
    // Without rotation or zoom no transform is applied and the quad is drawn at its plain
    // position.
    const bool transformed = angle != 0.0f || zoom != 1.0f;
    glPushMatrix();
    if (transformed) {
        glTranslatef(static_cast<float>(dx) + hw, static_cast<float>(screenHeight_ - dy) - hh,
                     0.0f);
        if (angle != 0.0f) {
            glRotatef(angle, 0.0f, 0.0f, 1.0f);
        }
        if (zoom != 1.0f) {
            glScalef(zoom, zoom, 0.0f);
        }
    }
    // Alpha goes in through the current colour, which is reset to opaque white after the quad so
    // later drawing is not tinted.
    if (alpha != 1.0f) {
        glColor4f(1.0f, 1.0f, 1.0f, alpha);
    }
    SetBlending(true);
    glPushMatrix();
    if (transformed) {
        EmitQuad(x1, y1, x2, y2, static_cast<int>(-hw), static_cast<int>(hh), flipX, flipY);
    } else {
        EmitQuad(x1, y1, x2, y2, dx, screenHeight_ - dy, flipX, flipY);
    }
    glPopMatrix();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glPopMatrix();
}

void KGraphic::DrawBlendedQuad(const std::array<QuadCorner, 4>& corners, bool wholePixels) const
{
    if (!Bind()) {
        return;
    }
    SetBlending(true);
    glPushMatrix();
    glBegin(GL_QUADS);
    // Corners are drawn in array order with blending on; wholePixels truncates positions to
    // integers.
    for (const QuadCorner& corner : corners) {
        TexCoord(corner.sourceX, corner.sourceY);
        if (wholePixels) {
            glVertex2i(static_cast<int>(corner.x), static_cast<int>(corner.y));
        } else {
            glVertex2f(corner.x, corner.y);
        }
    }
    glEnd();
    glPopMatrix();
}

void KGraphic::DrawRegionStretched(float x1, float y1, float x2, float y2, float dx1, float dy1,
                                   float dx2, float dy2)
{
    const float H = screenHeight_;
    // Source corners map onto the destination rectangle in EmitQuad's order, top-left first.
    DrawBlendedQuad({{{x1, y1, dx1, H - dy1},
                      {x1, y2, dx1, H - dy2},
                      {x2, y2, dx2, H - dy2},
                      {x2, y1, dx2, H - dy1}}},
                    true);
}

void KGraphic::DrawQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4,
                        float sy4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                        float dx4, float dy4)
{
    const float H = screenHeight_;
    // Source corner n lands on destination corner n, so the four may form any quadrilateral;
    // positions keep their fractions.
    DrawBlendedQuad({{{sx1, sy1, dx1, H - dy1},
                      {sx2, sy2, dx2, H - dy2},
                      {sx3, sy3, dx3, H - dy3},
                      {sx4, sy4, dx4, H - dy4}}},
                    false);
}
