/*
 * Tests TextureFont and GameFont. Both take glyphs from a GlyphSource made by a GlyphFactory, bake
 * them into a square atlas texture and draw text as textured quads through a Device.
 * LayoutFontAtlas places the glyphs, indexed by character minus 32, in rows and picks the atlas
 * size. InitDeviceObjects builds the atlas, RestoreDeviceObjects must follow before drawing, and
 * after InvalidateDeviceObjects drawing fails again. FakeGlyphs gives cells of fixed size, and the
 * RecordingBackend keeps each draw's vertex bytes and device state, so positions and states are
 * read straight from the recorded draws.
 */
#include "TextureFont.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Glyphs of fixed size; 'W' is twice as wide. Drawing fills the cell with one grey value.
class FakeGlyphs : public GlyphSource {
public:
    FakeGlyphs(int width, int height, std::uint32_t grey) : w_(width), h_(height), grey_(grey) {}
    // Every character measures w by h except 'W', which is twice as wide.
    void Measure(std::uint8_t c, int* width, int* height) override
    {
        *width = c == 'W' ? 2 * w_ : w_;
        *height = h_;
    }
    // Only 'A' leaves any pixels. They are clipped to the bitmap's width and height, and pitch
    // counts 32-bit pixels, not bytes.
    void Draw(std::uint8_t c, int x, int y, std::uint32_t* pixels, int width, int height,
              int pitch) override
    {
        if (c != 'A')
            return;
        for (int j = y; j < y + h_ && j < height; ++j)
            for (int i = x; i < x + w_ && i < width; ++i)
                pixels[j * pitch + i] = grey_;
    }

private:
    int w_;
    int h_;
    std::uint32_t grey_;
};

// maxTexture is declared with its initializer, so it already holds 2048 when the constructor body
// reads it.
struct FontFixture : public testing::Test {
    FontFixture()
    {
        auto backend = std::make_unique<RecordingBackend>();
        recorder = backend.get();
        DeviceCaps caps;
        caps.MaxTextureWidth = caps.MaxTextureHeight = maxTexture;
        device = std::make_unique<Device>(std::move(backend), PresentParameters{}, caps);
    }

    // Each factory call stores in requestedPixels the pixel height the font asks for. The name and
    // the two flags are ignored.
    GlyphFactory Factory(int width, int height, std::uint32_t grey = 0x888888)
    {
        return [this, width, height, grey](const std::string&, int pixels, bool, bool) {
            requestedPixels = pixels;
            return std::make_unique<FakeGlyphs>(width, height, grey);
        };
    }

    std::uint32_t maxTexture = 2048;
    RecordingBackend* recorder = nullptr;
    std::unique_ptr<Device> device;
    int requestedPixels = 0;
};

} // namespace

TEST(FontAtlas, RowsFillLeftToRightAndTheAtlasGrowsUntilTheLastRowFits)
{
    struct Case {
        int glyphW, glyphH;
        std::uint32_t size;
        int index;                 // character - 32
        std::uint32_t atlas;       // final size
        std::array<int, 2> origin; // of the glyph at index
    };
    // Row 4 of the 256 atlas holds indices 48 to 58 around the 42-pixel cell of 'W', so the
    // following rows start at 59, 71 and so on. For the last glyph, 223 - 59 = 164 = 13 × 12 + 8,
    // which puts it in row 18, column 8, at (8 × 21, 18 × 11) = (168, 198).
    const Case cases[] = {
        {20, 10, 256, 0, 256, {0, 0}},
        {20, 10, 256, 11, 256, {231, 0}}, // 12 glyphs of 21 pixels per row
        {20, 10, 256, 12, 256, {0, 11}},  // the 13th starts the second row
        // 'W' (index 55) is 41 wide and pushes the last glyph of its row to the next one.
        {20, 10, 256, 223, 256, {168, 198}},
        {20, 30, 256, 223, 512, {168, 279}}, // 19 rows of 31 do not fit in 256: 512, 24 a row
        {20, 30, 256, 24, 512, {0, 31}},
    };
    // With 30-pixel glyphs in 512, a row holds 24 cells and 'W' pushes index 71 to row 3. Then 223
    // - 71 = 152 = 6 × 24 + 8 gives row 9, column 8, at (168, 9 × 31) = (168, 279).
    for (const Case& c : cases) {
        FakeGlyphs glyphs(c.glyphW, c.glyphH, 0);
        const FontAtlasLayout layout = LayoutFontAtlas(glyphs, c.size, 2048);
        EXPECT_EQ(layout.size, c.atlas) << c.glyphH << "/" << c.index;
        EXPECT_EQ(layout.origins[c.index], c.origin) << c.glyphH << "/" << c.index;
        // Cells are in texture coordinates: pixel positions divided by the final atlas size, with
        // the bottom adding the glyph height.
        const float s = static_cast<float>(layout.size);
        EXPECT_FLOAT_EQ(layout.cells[c.index].left, c.origin[0] / s);
        EXPECT_FLOAT_EQ(layout.cells[c.index].bottom, (c.origin[1] + c.glyphH) / s);
    }
}

TEST_F(FontFixture, AtlasSizeTextScaleAndPixelHeightFollowThePointSize)
{
    struct Case {
        std::uint32_t points;
        std::uint32_t maxTexture;
        std::uint32_t atlas;
        float scale;
        int pixels;
    };
    // The expected pixel heights equal the point size × 4 / 3, rounded: 41 gives 54.67, rounded to
    // 55. With a 512 limit, a 41-point font gets a 512 atlas, textScale 0.5 and half the height,
    // 27. Glyphs of 4 by 4 fit in any of these atlases, so the larger sizes for 25 and 41 points
    // follow from the point size.
    for (const Case c : {Case{10, 2048, 256, 1.0f, 13}, Case{13, 2048, 256, 1.0f, 17},
                         Case{18, 2048, 256, 1.0f, 24}, Case{25, 2048, 512, 1.0f, 33},
                         Case{41, 2048, 1024, 1.0f, 55}, Case{41, 512, 512, 0.5f, 27}}) {
        DeviceCaps caps;
        caps.MaxTextureWidth = caps.MaxTextureHeight = c.maxTexture;
        // Each case makes a new device with that case's texture limit.
        device = std::make_unique<Device>(std::make_unique<RecordingBackend>(), PresentParameters{},
                                          caps);
        TextureFont font("Arial", c.points, 0, Factory(4, 4));
        ASSERT_EQ(font.InitDeviceObjects(device.get()), ResultOk);
        EXPECT_EQ(font.textureWidth, c.atlas) << c.points;
        EXPECT_FLOAT_EQ(font.textScale, c.scale) << c.points;
        EXPECT_EQ(requestedPixels, c.pixels) << c.points;
    }
}

// A device that reports no texture size gets a failed font, not an endless atlas search.
TEST_F(FontFixture, ADeviceWithoutTextureSizeFailsTheFont)
{
    DeviceCaps caps;
    caps.MaxTextureWidth = caps.MaxTextureHeight = 0;
    device =
        std::make_unique<Device>(std::make_unique<RecordingBackend>(), PresentParameters{}, caps);
    TextureFont font("Arial", 10, 0, Factory(4, 4));
    EXPECT_EQ(font.InitDeviceObjects(device.get()), ResultFail);
    FakeGlyphs glyphs(4, 4, 0);
    EXPECT_EQ(LayoutFontAtlas(glyphs, 0, 0).size, 0u);
}

TEST_F(FontFixture, CoverageBecomesWhiteTexelsWithFourBitAlpha)
{
    // Coverage comes from the top four bits of the grey: 0x88 gives alpha 8 and 0xFF gives F. In
    // these cases the colour bits are white when alpha is above 0, and a zero alpha leaves the
    // whole texel 0.
    for (const auto& [grey, texel] : {std::pair<std::uint32_t, std::uint16_t>{0x888888, 0x8FFF},
                                      {0xFFFFFF, 0xFFFF},
                                      {0x0F0F0F, 0x0000}}) {
        TextureFont font("Arial", 10, 0, Factory(8, 12, grey));
        ASSERT_EQ(font.InitDeviceObjects(device.get()), ResultOk);
        LockedRect locked;
        ASSERT_EQ(font.texture->LockRect(0, locked), DeviceOk);
        const auto* texels = static_cast<const std::uint16_t*>(locked.Bits);
        // 'A' is the 34th glyph: 28 cells of 9 pixels fill a row, so it sits at (45, 13).
        const GlyphCell& cell = font.glyphs['A' - 32];
        EXPECT_FLOAT_EQ(cell.left * 256, 45.0f);
        EXPECT_FLOAT_EQ(cell.top * 256, 13.0f);
        // The lookup takes rows as 256 texels apart, the width of this atlas. Texel 3 of row 13
        // lies inside the glyph drawn from (45, 13).
        EXPECT_EQ(texels[13 * 256 + 45 + 3], texel) << std::hex << grey;
        EXPECT_EQ(texels[0], 0u) << "space stays transparent";
        font.texture->UnlockRect(0);
    }
}

TEST_F(FontFixture, ExtentsSumCellsPerLineAndCountRows)
{
    TextureFont font("Arial", 10, 0, Factory(8, 12));
    ASSERT_EQ(font.InitDeviceObjects(device.get()), ResultOk);
    struct Case {
        const char* text;
        int width;
        int height;
    };
    // "A\nBC" is 16 wide and two rows, 24, high. "W" is 16 because it measures twice 8. The tab
    // adds no width. A string of three non-ASCII bytes measures three cells. An empty string is 0
    // wide but still one row high.
    for (const Case c : {Case{"AB", 16, 12}, Case{"A\nBC", 16, 24}, Case{"W", 16, 12},
                         Case{"A\tB", 16, 12}, Case{"\xE9\xE9\xE9", 24, 12}, Case{"", 0, 12}}) {
        int size[2] = {-1, -1};
        ASSERT_EQ(font.GetTextExtent(c.text, size), ResultOk);
        EXPECT_EQ(size[0], c.width) << c.text;
        EXPECT_EQ(size[1], c.height) << c.text;
    }
    int size[2];
    EXPECT_EQ(font.GetTextExtent(nullptr, size), ResultFail);
}

TEST_F(FontFixture, SixtyCharactersDrawInBatchesOfFifty)
{
    TextureFont font("Arial", 10, 0, Factory(8, 12));
    EXPECT_EQ(font.DrawText(0, 0, 0xFFFFFFFF, "A", 0), ResultFail) << "no device yet";
    ASSERT_EQ(font.InitDeviceObjects(device.get()), ResultOk);
    ASSERT_EQ(font.RestoreDeviceObjects(), ResultOk);
    // Sixty glyphs at two triangles each go out as 50 glyphs (100 triangles), then 10 glyphs (20
    // triangles).
    ASSERT_EQ(font.DrawText(5, 7, 0xFFFFFFFF, std::string(60, 'A').c_str(), 0), ResultOk);
    ASSERT_EQ(recorder->draws.size(), 2u);
    EXPECT_EQ(recorder->draws[0].call.primitiveCount, 100u);
    EXPECT_EQ(recorder->draws[1].call.primitiveCount, 20u);
    // The first quad's top-left corner sits half a pixel before the pen.
    float corner[2];
    // Vertices are 28 bytes, so offset 28 is the second vertex, the top-left corner of the 51st
    // glyph. That glyph starts at 5 + 50 × 8.
    std::memcpy(corner, recorder->draws[1].call.vertices + 28, 8);
    EXPECT_FLOAT_EQ(corner[0], 5.0f + 50 * 8 - 0.5f) << "the second batch goes on from the pen";
    EXPECT_FLOAT_EQ(corner[1], 7.0f - 0.5f);
}

TEST_F(FontFixture, DrawingAppliesItsStateAndPutsTheCallersBack)
{
    TextureFont font("Arial", 10, 0, Factory(8, 12));
    ASSERT_EQ(font.InitDeviceObjects(device.get()), ResultOk);
    ASSERT_EQ(font.RestoreDeviceObjects(), ResultOk);
    std::shared_ptr<Texture> callers;
    device->CreateTexture(2, 2, 1, FMT_A8R8G8B8, &callers);
    device->SetTexture(0, callers);
    // These caller states all differ from the font's. The test can therefore tell that the font
    // applied its own states during the draw and put these back afterwards.
    device->SetRenderState(RS_ZENABLE, 1);
    device->SetRenderState(RS_ALPHAREF, 100);
    device->SetRenderState(RS_ALPHATESTENABLE, 0);
    ASSERT_EQ(font.DrawText(0, 0, 0xFFFFFFFF, "A", FontFiltered), ResultOk);
    ASSERT_EQ(recorder->draws.size(), 1u);
    const DeviceState& during = recorder->draws[0].state;
    EXPECT_EQ(during.renderStates[RS_ALPHATESTENABLE], 1u);
    EXPECT_EQ(during.renderStates[RS_ALPHAREF], 8u);
    EXPECT_EQ(during.renderStates[RS_ALPHAFUNC], static_cast<std::uint32_t>(CMP_GREATEREQUAL));
    EXPECT_EQ(during.renderStates[RS_ZENABLE], 0u);
    EXPECT_EQ(during.renderStates[RS_ALPHABLENDENABLE], 1u);
    EXPECT_EQ(during.stageStates[0][TSS_COLORARG2], static_cast<std::uint32_t>(TA_DIFFUSE));
    EXPECT_EQ(during.stageStates[0][TSS_MINFILTER], static_cast<std::uint32_t>(TEXF_LINEAR));
    EXPECT_EQ(during.textures[0], font.texture);
    // Vertices in format 0x144 are 28 bytes apart, as the offsets in these tests read them.
    EXPECT_EQ(during.vertexFormat, 0x144u);

    std::uint32_t value = 0;
    device->GetRenderState(RS_ZENABLE, &value);
    EXPECT_EQ(value, 1u);
    device->GetRenderState(RS_ALPHAREF, &value);
    EXPECT_EQ(value, 100u);
    device->GetRenderState(RS_ALPHATESTENABLE, &value);
    EXPECT_EQ(value, 0u);
    // Minification reads POINT afterwards, so the linear filter that FontFiltered asked for does
    // not stay set.
    device->GetTextureStageState(0, TSS_MINFILTER, &value);
    EXPECT_EQ(value, static_cast<std::uint32_t>(TEXF_POINT));
    EXPECT_EQ(device->GetTexture(0), callers);

    // After InvalidateDeviceObjects, drawing fails.
    font.InvalidateDeviceObjects();
    EXPECT_EQ(font.DrawText(0, 0, 0xFFFFFFFF, "A", 0), ResultFail);
}

namespace {

// The floats of vertex `index` of the last draw (stride in bytes).
std::vector<float> VertexOf(const RecordingBackend& recorder, std::uint32_t stride, int index,
                            int floats)
{
    // Copies rather than casts, because the recorded vertices are addressed byte by byte with the
    // stride.
    std::vector<float> out(static_cast<std::size_t>(floats));
    std::memcpy(out.data(),
                recorder.draws.back().call.vertices + static_cast<std::size_t>(index) * stride,
                out.size() * sizeof(float));
    return out;
}

} // namespace

TEST_F(FontFixture, ScaledTextIsPlacedAndSizedByTheViewport)
{
    PresentParameters screen;
    screen.BackBufferWidth = 800;
    screen.BackBufferHeight = 600;
    auto backend = std::make_unique<RecordingBackend>();
    recorder = backend.get();
    DeviceCaps caps;
    caps.MaxTextureWidth = caps.MaxTextureHeight = maxTexture;
    // recorder is taken again because the fixture's device and backend are replaced by an 800 by
    // 600 one.
    device = std::make_unique<Device>(std::move(backend), screen, caps);
    TextureFont font("Arial", 10, 0, Factory(8, 12)); // rows of 12 atlas pixels
    // Scaled drawing also fails before InitDeviceObjects.
    EXPECT_EQ(font.DrawTextScaled(0, 0, 0.5f, 0.1f, 0.1f, 0xFFFFFFFF, "A", 0), ResultFail);
    ASSERT_EQ(font.InitDeviceObjects(device.get()), ResultOk);
    ASSERT_EQ(font.RestoreDeviceObjects(), ResultOk);

    // The pen starts where (x, y) lies in the viewport: -1 left or bottom, 1 right or top.
    struct Case {
        float x, y;
        float penX, penY;
    };
    // Viewport (x, y) maps to pixels as ((x + 1) / 2 × 800, (1 - y) / 2 × 600). For example,
    // (-0.5, 0.5) gives (200, 150).
    for (const Case c : {Case{-1, 1, 0, 0}, Case{0, 0, 400, 300}, Case{1, -1, 800, 600},
                         Case{-0.5f, 0.5f, 200, 150}}) {
        ASSERT_EQ(font.DrawTextScaled(c.x, c.y, 0.25f, 0.05f, 0.1f, 0xFF00FF00, "A", 0), ResultOk);
        // Vertex 1 of the quad is its top-left corner, and its third float is the depth passed in.
        const std::vector<float> topLeft = VertexOf(*recorder, 28, 1, 4);
        EXPECT_FLOAT_EQ(topLeft[0], c.penX - 0.5f) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(topLeft[1], c.penY - 0.5f) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(topLeft[2], 0.25f) << "the depth asked for";
    }

    // A glyph is xs (ys) viewport heights per row: 8 x 0.05 x 600 / 12 = 20 pixels wide and
    // 12 x 0.1 x 600 / 12 = 60 high; a line feed moves down by 0.1 x 600 = 60.
    recorder->draws.clear();
    ASSERT_EQ(font.DrawTextScaled(-1, 1, 0.25f, 0.05f, 0.1f, 0xFF00FF00, "AA\nA", 0), ResultOk);
    ASSERT_EQ(recorder->draws.size(), 1u);
    // Three glyphs of two triangles each make one draw of six triangles. Each glyph has six
    // vertices, so vertex 7 is the second glyph's top-left and vertex 13 the third's.
    EXPECT_EQ(recorder->draws[0].call.primitiveCount, 6u);
    EXPECT_EQ(recorder->draws[0].state.vertexFormat, 0x144u);
    const std::vector<float> bottomLeft = VertexOf(*recorder, 28, 0, 4);
    // The first glyph's bottom-left lies one 60-pixel glyph below the pen at y = 0.
    EXPECT_FLOAT_EQ(bottomLeft[1], 60.0f - 0.5f);
    EXPECT_FLOAT_EQ(VertexOf(*recorder, 28, 6 + 1, 1)[0], 20.0f - 0.5f) << "second glyph";
    const std::vector<float> thirdTopLeft = VertexOf(*recorder, 28, 12 + 1, 2);
    EXPECT_FLOAT_EQ(thirdTopLeft[0], -0.5f) << "the line feed goes back to the start";
    EXPECT_FLOAT_EQ(thirdTopLeft[1], 60.0f - 0.5f);
}

TEST_F(FontFixture, ThreeDimensionalTextIsGeometryAtZeroFacingMinusZ)
{
    TextureFont font("Arial", 10, 0, Factory(8, 12));
    EXPECT_EQ(font.Render3DText("A", 0), ResultFail) << "no device yet";
    ASSERT_EQ(font.InitDeviceObjects(device.get()), ResultOk);
    ASSERT_EQ(font.RestoreDeviceObjects(), ResultOk);
    // The caller culls clockwise. During the draw the font culls counterclockwise, or not at all
    // with FontTwoSided, and clockwise culling is back afterwards.
    device->SetRenderState(RS_CULLMODE, CULL_CW);

    struct Case {
        const char* text;
        std::uint32_t flags;
        int vertex;         // which vertex to look at
        float x, y;         // where it lies
        std::uint32_t cull; // the culling during the draw
    };
    const Case cases[] = {
        // 0.1 units per atlas pixel: 'A' is 0.8 wide and 1.2 high, resting on y = 0.
        {"AB", 0, 0, 0.0f, 0.0f, CULL_CCW},    // first quad's bottom-left
        {"AB", 0, 1, 0.0f, 1.2f, CULL_CCW},    // its top-left
        {"AB", 0, 2, 0.8f, 0.0f, CULL_CCW},    // its bottom-right
        {"AB", 0, 6, 0.8f, 0.0f, CULL_CCW},    // the second glyph goes on from the pen
        {"A\nB", 0, 6, 0.0f, -1.2f, CULL_CCW}, // a line feed: back to x = 0, one row down
        // Centred: the 16 x 12 extent of "AB" moves the start by (-0.8, -0.6).
        {"AB", FontCentered, 0, -0.8f, -0.6f, CULL_CCW},
        {"AB", FontTwoSided, 0, 0.0f, 0.0f, CULL_NONE},
    };
    for (const Case& c : cases) {
        recorder->draws.clear();
        ASSERT_EQ(font.Render3DText(c.text, c.flags), ResultOk);
        ASSERT_EQ(recorder->draws.size(), 1u);
        const DeviceState& during = recorder->draws[0].state;
        // Format 274 vertices are 32 bytes, with the position at floats 0 to 2 and the normal at 3
        // to 5, so float 5 is the normal's z.
        EXPECT_EQ(during.vertexFormat, 274u);
        EXPECT_EQ(recorder->draws[0].call.stride, 32u);
        EXPECT_EQ(during.renderStates[RS_CULLMODE], c.cull) << c.text << " " << c.flags;
        const std::vector<float> v = VertexOf(*recorder, 32, c.vertex, 8);
        EXPECT_NEAR(v[0], c.x, 1e-5f) << c.text << " " << c.flags << " vertex " << c.vertex;
        EXPECT_NEAR(v[1], c.y, 1e-5f) << c.text << " " << c.flags << " vertex " << c.vertex;
        EXPECT_EQ(v[2], 0.0f);
        EXPECT_EQ(v[5], -1.0f) << "the normal faces -z";
        std::uint32_t cull = 0;
        device->GetRenderState(RS_CULLMODE, &cull);
        EXPECT_EQ(cull, static_cast<std::uint32_t>(CULL_CW)) << "the caller's culling is back";
    }
}

TEST_F(FontFixture, ThreeDimensionalTextBatchesWithinTheBufferAndUndoesTheTextScale)
{
    // Larger vertices: 262 of them fit in the 300-vertex screen buffer, so 43 glyphs a batch.
    {
        TextureFont font("Arial", 10, 0, Factory(8, 12));
        ASSERT_EQ(font.InitDeviceObjects(device.get()), ResultOk);
        ASSERT_EQ(font.RestoreDeviceObjects(), ResultOk);
        // The 300 screen vertices of 28 bytes hold 300 × 28 / 32 = 262 vertices of 32 bytes. 262 /
        // 6 rounds down to 43 glyphs a batch.
        ASSERT_EQ(font.Render3DText(std::string(60, 'A').c_str(), 0), ResultOk);
        ASSERT_EQ(recorder->draws.size(), 2u);
        // Sixty glyphs split into 43 (86 triangles) and 17 (34). The last draw starts at the 44th
        // glyph, 43 × 0.8 units along.
        EXPECT_EQ(recorder->draws[0].call.primitiveCount, 86u);
        EXPECT_EQ(recorder->draws[1].call.primitiveCount, 34u);
        EXPECT_NEAR(VertexOf(*recorder, 32, 0, 1)[0], 43 * 0.8f, 1e-4f);
    }

    // An atlas cut to half its size by the device draws its glyphs at the full size.
    DeviceCaps small;
    small.MaxTextureWidth = small.MaxTextureHeight = 512;
    auto backend = std::make_unique<RecordingBackend>();
    recorder = backend.get();
    device = std::make_unique<Device>(std::move(backend), PresentParameters{}, small);
    TextureFont large("Arial", 41, 0, Factory(8, 12));
    ASSERT_EQ(large.InitDeviceObjects(device.get()), ResultOk);
    ASSERT_EQ(large.RestoreDeviceObjects(), ResultOk);
    // A 41-point font wants a 1024 atlas, and the 512 limit halves it, so textScale is 0.5.
    ASSERT_FLOAT_EQ(large.textScale, 0.5f);
    ASSERT_EQ(large.Render3DText("AA", 0), ResultOk);
    // Dividing by textScale keeps glyphs at full size. The first 8-pixel glyph advances 8 × 0.1 /
    // 0.5 = 1.6 units, which is where vertex 6 of the second glyph starts.
    EXPECT_NEAR(VertexOf(*recorder, 32, 6, 1)[0], 1.6f, 1e-5f);
}

TEST_F(FontFixture, GameFontDrawsTheTranslation)
{
    class Upper : public TextTranslator {
    public:
        void Translate(const char*, char* out, std::size_t size) const override
        {
            // Writes "AAA" whatever the text is, with strncpy bounded by size.
            std::strncpy(out, "AAA", size);
        }
    };
    // upper is declared before font, so it outlives the raw translator pointer that font holds.
    const Upper upper;
    GameFont font("Arial", 10, 0, Factory(8, 12));
    ASSERT_EQ(font.InitDeviceObjects(device.get()), ResultOk);
    ASSERT_EQ(font.RestoreDeviceObjects(), ResultOk);
    font.translator = &upper;
    // The one-character text "x" draws as the three glyphs of its translation, six triangles.
    ASSERT_EQ(font.DrawText(0, 0, 0xFFFFFFFF, "x", 0), ResultOk);
    ASSERT_EQ(recorder->draws.size(), 1u);
    EXPECT_EQ(recorder->draws[0].call.primitiveCount, 6u);
}
