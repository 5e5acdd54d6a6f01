/*
 * Builds a glyph atlas for a font and draws strings from it as textured triangles.
 * InitDeviceObjects packs the characters 32..255 with LayoutFontAtlas, renders them through a
 * GlyphSource and turns the coverage into a white A4R4G4B4 texture; RestoreDeviceObjects then
 * makes the vertex buffer and records two state blocks holding that texture, so it must come
 * second. Every draw entry point fills a Placement and goes through DrawGlyphs, which batches
 * quads into the buffer.
 */
#include "TextureFont.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace platform;

namespace {

// A pre-transformed screen vertex: pixel position with reciprocal w, ARGB colour and one texture
// coordinate; the buffer size and stride rely on its 28 bytes.
struct FontVertex {
    float x, y, z, rhw;
    std::uint32_t colour;
    float u, v;
};
static_assert(sizeof(FontVertex) == 28);
// The vertex format handed to SetVertexShader for FontVertex; it has to match that struct's
// layout.
constexpr std::uint32_t kFontFvf = 0x144;

struct Font3DVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
// At 32 bytes the world vertex is wider than FontVertex, which lowers the batch size in
// DrawGlyphs.
static_assert(sizeof(Font3DVertex) == 32);
constexpr std::uint32_t kFont3DFvf = 274; // position, normal, one texture coordinate set

// Windows' MulDiv: a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c)
{
    // Widened to 64 bits so the product cannot overflow; MulDiv(5, 3, 2) gives (15 + 1) / 2 = 8
    // and MulDiv(-5, 3, 2) gives (-15 - 1) / 2 = -8.
    const long long product = static_cast<long long>(a) * b;
    return static_cast<int>((product + (product >= 0 ? c / 2 : -c / 2)) / c);
}

} // namespace

FontAtlasLayout LayoutFontAtlas(GlyphSource& glyphs, std::uint32_t size, std::uint32_t maxSize)
{
    // Glyph sizes do not depend on the atlas size, so they are measured once and reused by every
    // doubling pass.
    std::array<std::array<int, 2>, 224> extents{};
    for (int c = 32; c < 256; ++c)
        glyphs.Measure(static_cast<std::uint8_t>(c), &extents[c - 32][0], &extents[c - 32][1]);
    FontAtlasLayout layout;
    while (true) {
        layout.size = size;
        const int edge = static_cast<int>(size);
        int x = 0;
        int y = 0;
        int bottom = 0;
        for (int i = 0; i < 224; ++i) {
            const int cx = extents[i][0];
            const int cy = extents[i][1];
            if (x + cx + 1 > edge) {
                x = 0;
                y += cy + 1;
            }
            layout.origins[i] = {x, y};
            const float s = static_cast<float>(size);
            // Cells are fractions of the atlas edge, so each size tried recomputes them: a glyph
            // at x 64, 10 wide, in a 256 atlas spans 0.25 to 0.289.
            layout.cells[i] = {static_cast<float>(x) / s, static_cast<float>(y) / s,
                               static_cast<float>(x + cx) / s, static_cast<float>(y + cy) / s};
            bottom = std::max(bottom, y + cy);
            x += cx + 1;
        }
        // Stops when the lowest glyph fits, when doubling would pass maxSize (the layout is then
        // returned as it is), or at size 0. From 256 with maxSize 1024 and a bottom of 300, the
        // pass at 512 returns.
        if (bottom <= edge || size == 0 || size * 2 > maxSize)
            return layout;
        size *= 2;
    }
}

TextureFont::TextureFont(const char* face, std::uint32_t points, std::uint32_t fontFlags,
                         GlyphFactory factory)
    : faceName(std::string(face != nullptr ? face : "").substr(0, 79)), height(points),
      flags(fontFlags), factory_(std::move(factory))
{
}

TextureFont::~TextureFont()
{
    // State blocks go first, while device is still set; once DeleteDeviceObjects clears device,
    // InvalidateDeviceObjects skips them.
    InvalidateDeviceObjects();
    DeleteDeviceObjects();
}

HResult TextureFont::InitDeviceObjects(Device* newDevice)
{
    if (newDevice == nullptr)
        return ResultFail;
    device = newDevice;
    textScale = 1.0f;
    // Starting atlas edge by point size: above 40 points 1024, above 20 points 512, otherwise 256.
    std::uint32_t size = height > 40 ? 1024u : height > 20 ? 512u : 256u;
    const std::uint32_t maximum = device->GetDeviceCaps().MaxTextureWidth;
    if (maximum == 0)
        return ResultFail; // no texture can hold the atlas; the doubling below would never end
    // A device limit below that edge shrinks the glyphs instead: 50 points with a 512 limit gives
    // textScale 0.5 and a 512 atlas.
    if (maximum < size) {
        textScale = static_cast<float>(maximum) / static_cast<float>(size);
        size = maximum;
    }
    // Points to pixels at 96 per inch, scaled with the atlas: 12 points give 12 * 96 / 72 = 16
    // pixels, 50 points at scale 0.5 give 50 * 48 / 72 = 33.
    const int pixels = MulDiv(static_cast<int>(height), static_cast<int>(96 * textScale), 72);
    std::unique_ptr<GlyphSource> source =
        factory_ ? factory_(faceName, pixels, (flags & FontBold) != 0, (flags & FontItalic) != 0)
                 : nullptr;
    if (source == nullptr)
        return ResultFail;
    const FontAtlasLayout layout =
        LayoutFontAtlas(*source, size, std::max(size, std::min(maximum, 4096u)));
    std::shared_ptr<Texture> atlas;
    if (const HResult made =
            device->CreateTexture(layout.size, layout.size, 1, FMT_A4R4G4B4, &atlas);
        Failed(made))
        return made;
    const int edge = static_cast<int>(layout.size);
    // One 32-bit value per atlas texel; each glyph is drawn at its packed origin with the edge as
    // width, height and row stride.
    std::vector<std::uint32_t> bitmap(static_cast<std::size_t>(edge) *
                                      static_cast<std::size_t>(edge));
    for (int i = 0; i < 224; ++i)
        source->Draw(static_cast<std::uint8_t>(i + 32), layout.origins[i][0], layout.origins[i][1],
                     bitmap.data(), edge, edge, edge);
    LockedRect locked;
    if (Failed(atlas->LockRect(0, locked)))
        return ResultFail;
    // Rows are reached through the locked pitch, which can be wider than edge 16-bit texels.
    for (int y = 0; y < edge; ++y) {
        auto* row = reinterpret_cast<std::uint16_t*>(static_cast<std::uint8_t*>(locked.Bits) +
                                                     static_cast<std::ptrdiff_t>(y) * locked.Pitch);
        for (int x = 0; x < edge; ++x) {
            const std::uint32_t pixel =
                bitmap[static_cast<std::size_t>(y) * static_cast<std::size_t>(edge) +
                       static_cast<std::size_t>(x)];
            const std::uint16_t a = static_cast<std::uint16_t>((pixel >> 4) & 0xF);
            // Bits 4..7 of each drawn value become the alpha over white, so the
            // texture-times-diffuse stage tints it; zero coverage gives a fully clear texel.
            row[x] = a != 0 ? static_cast<std::uint16_t>((a << 12) | 0x0FFF) : 0;
        }
    }
    atlas->UnlockRect(0);
    texture = std::move(atlas);
    textureWidth = textureHeight = layout.size;
    // Reached only on success, so a failed init leaves the previous cells and sizes in place.
    glyphs = layout.cells;
    return ResultOk;
}

HResult TextureFont::RestoreDeviceObjects()
{
    if (device == nullptr)
        return ResultFail;
    // Room for BatchVertices screen vertices, 300 * 28 = 8400 bytes, which DrawGlyphs also divides
    // by the wider world stride.
    if (const HResult made =
            device->CreateVertexBuffer(BatchVertices * sizeof(FontVertex), 0, &vertexBuffer);
        Failed(made))
        return made;
    // Both blocks record the same states. drawingStateBlock keeps the font's values, while
    // savedStateBlock is recaptured from the caller before each draw and applied afterwards, which
    // also undoes the filter and cull changes DrawGlyphs makes. The recorded texture is the atlas,
    // so InitDeviceObjects must come first.
    for (std::uint32_t* block : {&savedStateBlock, &drawingStateBlock}) {
        device->BeginStateBlock();
        device->SetTexture(0, texture);
        device->SetRenderState(RS_ALPHABLENDENABLE, 1);
        device->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
        device->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
        device->SetRenderState(RS_ALPHATESTENABLE, 1);
        // Alpha testing at reference 0x08 rejects the clear texels around glyphs instead of
        // blending them.
        device->SetRenderState(RS_ALPHAREF, 0x08);
        device->SetRenderState(RS_ALPHAFUNC, CMP_GREATEREQUAL);
        device->SetRenderState(RS_FILLMODE, FILL_SOLID);
        device->SetRenderState(RS_CULLMODE, CULL_CCW);
        device->SetRenderState(RS_ZENABLE, 0);
        device->SetRenderState(RS_STENCILENABLE, 0);
        device->SetRenderState(RS_CLIPPING, 1);
        device->SetRenderState(RS_EDGEANTIALIAS, 0);
        device->SetRenderState(RS_CLIPPLANEENABLE, 0);
        device->SetRenderState(RS_VERTEXBLEND, 0);
        device->SetRenderState(RS_INDEXEDVERTEXBLENDENABLE, 0);
        device->SetRenderState(RS_FOGENABLE, 0);
        device->SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
        device->SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
        device->SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
        device->SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
        device->SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
        device->SetTextureStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
        device->SetTextureStageState(0, TSS_MINFILTER, TEXF_POINT);
        device->SetTextureStageState(0, TSS_MAGFILTER, TEXF_POINT);
        device->SetTextureStageState(0, TSS_MIPFILTER, TEXF_NONE);
        device->SetTextureStageState(0, TSS_TEXCOORDINDEX, 0);
        device->SetTextureStageState(0, TSS_TEXTURETRANSFORMFLAGS, 0);
        device->SetTextureStageState(1, TSS_COLOROP, TOP_DISABLE);
        device->SetTextureStageState(1, TSS_ALPHAOP, TOP_DISABLE);
        device->EndStateBlock(block);
    }
    return ResultOk;
}

HResult TextureFont::InvalidateDeviceObjects()
{
    vertexBuffer.reset();
    if (device != nullptr) {
        if (savedStateBlock != 0)
            device->DeleteStateBlock(savedStateBlock);
        if (drawingStateBlock != 0)
            device->DeleteStateBlock(drawingStateBlock);
    }
    // Zeroed handles mean nothing is left to delete, so a second call deletes nothing.
    savedStateBlock = drawingStateBlock = 0;
    return ResultOk;
}

HResult TextureFont::DeleteDeviceObjects()
{
    texture.reset();
    device = nullptr;
    return ResultOk;
}

float TextureFont::RowHeight() const
{
    // The cell height of character 32, in texels, is the row height used by every line feed and
    // extent.
    return (glyphs[0].bottom - glyphs[0].top) * static_cast<float>(textureHeight);
}

HResult TextureFont::DrawText(float x, float y, std::uint32_t colour, const char* text,
                              std::uint32_t drawFlags)
{
    return Draw(x, y, 1.0f, false, colour, text, drawFlags);
}

HResult TextureFont::DrawTextSized(float x, float y, float size, std::uint32_t colour,
                                   const char* text, std::uint32_t drawFlags)
{
    return Draw(x, y, size, true, colour, text, drawFlags);
}

HResult TextureFont::Draw(float x, float y, float size, bool sized, std::uint32_t colour,
                          const char* text, std::uint32_t drawFlags)
{
    Placement placement;
    placement.x = x;
    placement.y = y;
    // Plain text undoes textScale so it keeps its point size in a shrunk atlas: at 0.5 each texel
    // covers two pixels. Sized text multiplies the texel size by size instead.
    placement.glyphWidth = sized ? size : 1.0f / textScale;
    placement.glyphHeight = placement.glyphWidth;
    placement.lineFeed = RowHeight();
    return DrawGlyphs(placement, colour, text, drawFlags);
}

HResult TextureFont::DrawTextScaled(float x, float y, float z, float xScale, float yScale,
                                    std::uint32_t colour, const char* text, std::uint32_t drawFlags)
{
    if (device == nullptr)
        return ResultFail;
    const SurfaceDesc viewport = device->GetBackBufferDesc();
    const float width = static_cast<float>(viewport.Width);
    const float height = static_cast<float>(viewport.Height);
    const float row = RowHeight();
    Placement placement;
    // Maps -1..1 onto the back buffer: on 800 x 600, x = 0 and y = 0 give pixel (400, 300), and y
    // = 1 gives the top row.
    placement.x = (x + 1.0f) * width / 2.0f;
    // y grows upwards like x grows rightwards, so every y of -1..1 lies on the screen.
    placement.y = (1.0f - y) * height / 2.0f;
    placement.z = z;
    // One font row spans yScale viewport heights: row 20 texels, height 600 and yScale 0.05 give
    // 1.5 pixels per texel, a 30-pixel row. A zero row height gives zero-size glyphs.
    placement.glyphWidth = row > 0.0f ? xScale * height / row : 0.0f;
    placement.glyphHeight = row > 0.0f ? yScale * height / row : 0.0f;
    placement.lineFeed = yScale * height;
    return DrawGlyphs(placement, colour, text, drawFlags);
}

HResult TextureFont::Render3DText(const char* text, std::uint32_t drawFlags)
{
    if (device == nullptr || text == nullptr)
        return ResultFail;
    constexpr float UnitsPerTexel = 0.1f;
    Placement placement;
    placement.world = true;
    // 0.1 units per texel divided by textScale, so a shrunk atlas does not shrink the text.
    placement.glyphWidth = UnitsPerTexel / textScale;
    placement.glyphHeight = placement.glyphWidth;
    placement.lineFeed = RowHeight() * UnitsPerTexel;
    if (drawFlags & FontCentered) {
        int extent[2] = {0, 0};
        GetTextExtent(text, extent);
        // The extent is in atlas pixels and becomes world units at 0.1 per pixel before halving.
        placement.x = -static_cast<float>(extent[0]) * UnitsPerTexel / 2.0f;
        placement.y = -static_cast<float>(extent[1]) * UnitsPerTexel / 2.0f;
    }
    // World vertices carry no colour, so none is passed.
    return DrawGlyphs(placement, 0, text, drawFlags);
}

HResult TextureFont::DrawGlyphs(const Placement& placement, std::uint32_t colour, const char* text,
                                std::uint32_t drawFlags)
{
    if (device == nullptr || vertexBuffer == nullptr || text == nullptr)
        return ResultFail;
    const std::uint32_t stride = placement.world ? sizeof(Font3DVertex) : sizeof(FontVertex);
    // Quads per batch as the buffer holds them: 50 of the screen's vertices, fewer of the
    // larger world vertices, which must not run past the buffer's end.
    const std::uint32_t capacity = std::min(BatchVertices, vertexBuffer->Length() / stride) / 6 * 6;
    if (capacity == 0)
        return ResultFail;
    // Takes the caller's current values of the recorded states before the font's own are applied.
    device->CaptureStateBlock(savedStateBlock);
    device->ApplyStateBlock(drawingStateBlock);
    device->SetVertexShader(placement.world ? kFont3DFvf : kFontFvf);
    device->SetStreamSource(0, vertexBuffer, stride);
    // Set after the drawing block so they override its point sampling.
    if (drawFlags & FontFiltered) {
        device->SetTextureStageState(0, TSS_MINFILTER, TEXF_LINEAR);
        device->SetTextureStageState(0, TSS_MAGFILTER, TEXF_LINEAR);
    }
    if (placement.world && (drawFlags & FontTwoSided))
        device->SetRenderState(RS_CULLMODE, CULL_NONE);
    std::uint8_t* bytes = nullptr;
    vertexBuffer->Lock(0, 0, &bytes, LOCK_DISCARD);
    std::uint32_t count = 0; // vertices in the batch
    float penX = placement.x;
    float penY = placement.y;
    const float w = static_cast<float>(textureWidth);
    const float h = static_cast<float>(textureHeight);
    for (const char* p = text; *p != '\0'; ++p) {
        const auto c = static_cast<std::uint8_t>(*p);
        // A line feed returns the pen to the start x; other bytes below 32 have no cell and are
        // skipped.
        if (c == '\n') {
            penX = placement.x;
            // Down the screen, or down in the world where y grows upwards.
            penY += placement.world ? -placement.lineFeed : placement.lineFeed;
            continue;
        }
        if (c < 32)
            continue;
        const GlyphCell& cell = glyphs[c - 32];
        // Quad size is the cell's extent in texels times the placement's per-texel scale.
        const float gw = (cell.right - cell.left) * w * placement.glyphWidth;
        const float gh = (cell.bottom - cell.top) * h * placement.glyphHeight;
        std::uint8_t* at = bytes + static_cast<std::size_t>(count) * stride;
        if (placement.world) {
            // Clockwise seen from -z, where the normals face.
            const float x0 = penX;
            const float x1 = penX + gw;
            const float y0 = penY;
            const float y1 = penY + gh;
            const Font3DVertex quad[6] = {
                {x0, y0, 0.0f, 0.0f, 0.0f, -1.0f, cell.left, cell.bottom},
                {x0, y1, 0.0f, 0.0f, 0.0f, -1.0f, cell.left, cell.top},
                {x1, y0, 0.0f, 0.0f, 0.0f, -1.0f, cell.right, cell.bottom},
                {x1, y1, 0.0f, 0.0f, 0.0f, -1.0f, cell.right, cell.top},
                {x1, y0, 0.0f, 0.0f, 0.0f, -1.0f, cell.right, cell.bottom},
                {x0, y1, 0.0f, 0.0f, 0.0f, -1.0f, cell.left, cell.top}};
            std::memcpy(at, quad, sizeof quad);
        } else {
            // Screen corners move half a pixel up and left so texel centres land on pixel centres
            // with pre-transformed vertices.
            const float x0 = penX - 0.5f;
            const float x1 = penX + gw - 0.5f;
            const float y0 = penY - 0.5f;
            const float y1 = penY + gh - 0.5f;
            const float z = placement.z;
            const FontVertex quad[6] = {{x0, y1, z, 1.0f, colour, cell.left, cell.bottom},
                                        {x0, y0, z, 1.0f, colour, cell.left, cell.top},
                                        {x1, y1, z, 1.0f, colour, cell.right, cell.bottom},
                                        {x1, y0, z, 1.0f, colour, cell.right, cell.top},
                                        {x1, y1, z, 1.0f, colour, cell.right, cell.bottom},
                                        {x0, y0, z, 1.0f, colour, cell.left, cell.top}};
            std::memcpy(at, quad, sizeof quad);
        }
        count += 6;
        // Flushes once the next quad would not fit, on screen after 300 vertices as 300 > 294,
        // then relocks with discard for the next batch.
        if (count > capacity - 6) {
            vertexBuffer->Unlock();
            device->DrawPrimitive(PT_TRIANGLELIST, 0, count / 3);
            vertexBuffer->Lock(0, 0, &bytes, LOCK_DISCARD);
            count = 0;
        }
        penX += gw;
    }
    vertexBuffer->Unlock();
    // The last partial batch is drawn only when it holds vertices; the lock is released in any
    // case.
    if (count > 0)
        device->DrawPrimitive(PT_TRIANGLELIST, 0, count / 3);
    device->ApplyStateBlock(savedStateBlock);
    return ResultOk;
}

HResult TextureFont::GetTextExtent(const char* text, int size[2]) const
{
    if (text == nullptr || size == nullptr)
        return ResultFail;
    // Width is the widest line and height one row per line: an empty string gives width 0 and one
    // row, "ab\nc" gives the wider of "ab" and "c" by two rows.
    const float row = RowHeight();
    float lineWidth = 0.0f;
    float width = 0.0f;
    float totalHeight = row;
    for (const char* p = text; *p != '\0'; ++p) {
        const auto c = static_cast<std::uint8_t>(*p);
        if (c == '\n') {
            lineWidth = 0.0f;
            totalHeight += row;
        } else if (c >= 32) {
            lineWidth +=
                (glyphs[c - 32].right - glyphs[c - 32].left) * static_cast<float>(textureWidth);
        }
        // Updated after every byte, so the maximum follows each line's running width.
        width = std::max(width, lineWidth);
    }
    // Both sizes are truncated toward zero.
    size[0] = static_cast<int>(width);
    size[1] = static_cast<int>(totalHeight);
    return ResultOk;
}

GameFont::GameFont(const char* face, std::uint32_t points, std::uint32_t fontFlags,
                   GlyphFactory factory)
    : TextureFont(face, points, fontFlags, std::move(factory))
{
}

HResult GameFont::DrawText(float x, float y, std::uint32_t colour, const char* text,
                           std::uint32_t drawFlags)
{
    // Only this entry point translates; DrawTextSized, DrawTextScaled and Render3DText come from
    // TextureFont unchanged.
    if (translator != nullptr && text != nullptr) {
        char translated[200] = {};
        translator->Translate(text, translated, sizeof translated);
        // The last byte is forced to a terminator, so at most 199 characters are drawn even when
        // Translate fills the buffer.
        translated[sizeof translated - 1] = '\0';
        return TextureFont::DrawText(x, y, colour, translated, drawFlags);
    }
    return TextureFont::DrawText(x, y, colour, text, drawFlags);
}
