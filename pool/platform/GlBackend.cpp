/*
 * Turns the device's recorded state and draw calls into OpenGL calls on one SDL window, choosing
 * between the window's own buffer and an off-screen framebuffer of the back-buffer size. Configure
 * sets the size and full-screen mode and then picks the target; Draw, Clear and ReadBackBuffer
 * bind that target first, and Present letterboxes an off-screen image into the window, swaps, and
 * picks the target again. Clear and Present reset statesValid_ after changing GL state themselves,
 * so the next draw sets its states again. Index buffers are uploaded only when their dirty flag is
 * set.
 */
#include "GlBackend.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include "AppWindow.h"
#include "Letterbox.h"

#include <algorithm>
#include <cstddef>

namespace platform {

namespace {

// Handed to SetGlReleaser so destroyed textures and buffers can give their GL names back.
void ReleaseTextureName(unsigned name)
{
    glDeleteTextures(1, &name);
}

void ReleaseBufferName(unsigned name)
{
    glDeleteBuffers(1, &name);
}
GLenum GlPrimitive(PrimitiveType type)
{
    switch (type) {
    case PT_POINTLIST:
        return GL_POINTS;
    case PT_LINELIST:
        return GL_LINES;
    case PT_LINESTRIP:
        return GL_LINE_STRIP;
    case PT_TRIANGLESTRIP:
        return GL_TRIANGLE_STRIP;
    case PT_TRIANGLEFAN:
        return GL_TRIANGLE_FAN;
    // Any other type, triangle lists included, draws as GL_TRIANGLES.
    default:
        return GL_TRIANGLES;
    }
}
} // namespace

GlBackend::GlBackend(SDL_Window* window) : window_(window)
{
    SetGlReleaser(ReleaseTextureName, ReleaseBufferName);
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    // Limiting the 1x1 white texture to level 0 lets GL treat it as complete without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
}

GlBackend::~GlBackend()
{
    glDeleteTextures(1, &whiteTexture_);
    // The three names are made together in ChooseTarget, so a nonzero framebuffer means all three
    // exist.
    if (framebuffer_ != 0) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(1, &colourBuffer_);
        glDeleteRenderbuffers(1, &depthBuffer_);
    }
}

void GlBackend::Configure(const PresentParameters& parameters)
{
    windowed_ = parameters.Windowed;
    if (window_ != nullptr) {
        SDL_SetWindowFullscreen(
            window_, windowed_ ? 0u : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        // A zero back-buffer width or height takes the window's size read after the full-screen
        // switch; without a window the given values are used as they are.
        width_ = parameters.BackBufferWidth != 0 ? parameters.BackBufferWidth
                                                 : static_cast<std::uint32_t>(w);
        height_ = parameters.BackBufferHeight != 0 ? parameters.BackBufferHeight
                                                   : static_cast<std::uint32_t>(h);
    } else {
        width_ = parameters.BackBufferWidth;
        height_ = parameters.BackBufferHeight;
    }
    statesValid_ = false;
    enabledUnits_ = -1;
    ChooseTarget();
}

void GlBackend::ChooseTarget()
{
    int drawableWidth = static_cast<int>(width_);
    int drawableHeight = static_cast<int>(height_);
    if (window_ != nullptr)
        WindowPixelSize(window_, &drawableWidth, &drawableHeight);
    // Full screen always draws off screen: the window's own buffer follows the switch only when
    // the window system gets round to it, and a window manager may never do so.
    const bool offScreen = !windowed_ || drawableWidth != static_cast<int>(width_) ||
                           drawableHeight != static_cast<int>(height_);
    // Windowed with a drawable exactly the back-buffer size, the framebuffer is deleted and
    // drawing goes straight to framebuffer 0.
    if (!offScreen) {
        if (framebuffer_ != 0) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &framebuffer_);
            glDeleteRenderbuffers(1, &colourBuffer_);
            glDeleteRenderbuffers(1, &depthBuffer_);
            framebuffer_ = colourBuffer_ = depthBuffer_ = 0;
        }
    } else if (framebuffer_ == 0 || targetWidth_ != static_cast<int>(width_) ||
               targetHeight_ != static_cast<int>(height_)) {
        // Names are made once and reused; storage is reallocated only when the size changed, for
        // example from 800x600 to 1024x768.
        if (framebuffer_ == 0) {
            glGenFramebuffers(1, &framebuffer_);
            glGenRenderbuffers(1, &colourBuffer_);
            glGenRenderbuffers(1, &depthBuffer_);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, colourBuffer_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, static_cast<GLsizei>(width_),
                              static_cast<GLsizei>(height_));
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, static_cast<GLsizei>(width_),
                              static_cast<GLsizei>(height_));
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  colourBuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  depthBuffer_);
        targetWidth_ = static_cast<int>(width_);
        targetHeight_ = static_cast<int>(height_);
    }
    // In the on-screen case framebuffer_ is 0, so this binds the window's buffer.
    BindTarget();
}

void GlBackend::BindTarget()
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_));
}
void GlBackend::Draw(const DeviceState& state, const DrawCall& call)
{
    BindTarget();
    const bool pretransformed = (state.vertexFormat & FVF_POSITION_MASK) == FVF_XYZRHW;
    ApplyRenderStates(state, pretransformed);
    ApplyTransformsAndLights(state, pretransformed);
    ApplyStages(state);
    BindArrays(call, state);
    const GLenum mode = GlPrimitive(call.type);
    const GLsizei count =
        static_cast<GLsizei>(VerticesForPrimitives(call.type, call.primitiveCount));
    // The byte offset is startIndex times the index size, so startIndex 30 with 16-bit indices
    // starts 60 bytes in; baseVertex is added to every fetched index.
    if (call.indexBuffer != nullptr) {
        IndexBuffer& indices = *call.indexBuffer;
        if (indices.glName == 0)
            glGenBuffers(1, &indices.glName);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.glName);
        if (indices.dirty) {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.Length(), indices.Data(), GL_STATIC_DRAW);
            indices.dirty = false;
        }
        const GLenum type = indices.IndexSize() == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
        const std::size_t offset = static_cast<std::size_t>(call.startIndex) * indices.IndexSize();
        glDrawElementsBaseVertex(mode, count, type, reinterpret_cast<const void*>(offset),
                                 static_cast<GLint>(call.baseVertex));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    } else {
        // Without indices, vertices are taken in order starting at startVertex.
        glDrawArrays(mode, static_cast<GLint>(call.startVertex), count);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GlBackend::Clear(std::uint32_t flags, std::uint32_t color, float z, std::uint32_t)
{
    BindTarget();
    GLbitfield mask = 0;
    if (flags & CLEAR_TARGET) {
        float c[4];
        ToFloats(color, c);
        glClearColor(c[0], c[1], c[2], c[3]);
        // glClear obeys the write masks and the scissor box, so both are forced open here to clear
        // the whole target; the stencil value is not used.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & CLEAR_ZBUFFER) {
        glClearDepth(z);
        glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    glDisable(GL_SCISSOR_TEST);
    glClear(mask);
    // The masks were forced on: the next draw sets them again.
    statesValid_ = false;
}

void GlBackend::Present()
{
    if (window_ == nullptr)
        return;
    if (framebuffer_ != 0) {
        // Into the window's real size: SDL's own idea of it is what was asked for, not what the
        // window system did.
        int drawableWidth = 0;
        int drawableHeight = 0;
        WindowPixelSize(window_, &drawableWidth, &drawableHeight);
        const Letterbox box = FitLetterbox(static_cast<int>(width_), static_cast<int>(height_),
                                           drawableWidth, drawableHeight);
        const int w = box.width;
        const int h = box.height;
        const int x = box.left;
        // With a drawable height of 1080, box top 60 and box height 960, y is 1080 - 60 - 960 =
        // 60.
        const int y = drawableHeight - box.top - box.height; // GL rows count from the bottom
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glViewport(0, 0, drawableWidth, drawableHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Clearing the whole window black leaves black bars around the letterboxed image.
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        // GL_LINEAR smooths the scaling when the box differs from the back-buffer size.
        glBlitFramebuffer(0, 0, static_cast<GLint>(width_), static_cast<GLint>(height_), x, y,
                          x + w, y + h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        statesValid_ = false;
    }
    SDL_GL_SwapWindow(window_);
    // Choosing the target again after the swap picks up a window size change before the next frame
    // is drawn.
    ChooseTarget();
}

std::vector<std::uint8_t> GlBackend::ReadBackBuffer()
{
    BindTarget();
    const std::size_t row = static_cast<std::size_t>(width_) * 3;
    std::vector<std::uint8_t> bottomUp(row * height_);
    glReadBuffer(framebuffer_ != 0 ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    // Pack alignment 1 makes each row exactly width times 3 bytes, so width 801 gives 2403-byte
    // rows with no padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_), GL_RGB,
                 GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    for (std::uint32_t y = 0; y < height_; ++y)
        std::copy_n(bottomUp.data() + (height_ - 1 - y) * row, row, topDown.data() + y * row);
    return topDown;
}
} // namespace platform
