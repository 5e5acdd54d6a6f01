/*
 * Checks the lookups that turn a menu choice number into scene content: the cue, table and room
 * models with their scale, rotation and position, the ball pictures for each ball set, and the
 * preview pictures for each chooser. Each test walks a table of cases that includes out-of-range
 * choices such as -1, 4, 1000 and -9, so the fallback of every lookup is pinned down as well.
 */
#include "SceneChoices.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

namespace {

// EXPECT_FLOAT_EQ allows a few units in the last place, so literals such as 1.5708f match without
// an exact bit pattern, and a failure names the one component that differs.
void ExpectVector(const platform::Vector3& actual, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(actual.x, x);
    EXPECT_FLOAT_EQ(actual.y, y);
    EXPECT_FLOAT_EQ(actual.z, z);
}

} // namespace

TEST(SceneChoices, ModelsByChoiceWithPlacement)
{
    struct Case {
        int value;
        const char* cue;   // "" = no model
        const char* table; // never empty
        const char* room;  // "" = no model
        const char* roomLight;
    };
    // Choices 1 and 2 get every model, and 3 gets a room but no cue and the first table. Any other
    // value, negative or large, gets only the first table. TableModelFor returns a model rather
    // than an optional, so some table is always there.
    const Case cases[] = {
        {-1, "", "3df\\table1.3df", "", ""},
        {0, "", "3df\\table1.3df", "", ""},
        {1, "3df\\cue1.3df", "3df\\table2.3df", "3df\\room1.3df", "3df\\room1light.3df"},
        {2, "3df\\cue2.3df", "3df\\table3.3df", "3df\\room2.3df", "3df\\room2light.3df"},
        {3, "", "3df\\table1.3df", "3df\\room3.3df", "3df\\room3light.3df"},
        {4, "", "3df\\table1.3df", "", ""},
        {1000, "", "3df\\table1.3df", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const auto cue = CueModelFor(c.value);
        // An absent optional is compared as an empty string, so an empty entry in the table means
        // there is no model, not a model with an empty file name.
        EXPECT_EQ(cue ? cue->file : std::string(), c.cue);
        EXPECT_EQ(TableModelFor(c.value).file, c.table);
        const auto room = RoomModelFor(c.value);
        EXPECT_EQ(room ? room->file : std::string(), c.room);
        EXPECT_EQ(room ? room->lightFile : std::string(), c.roomLight);
    }

    // Placements are checked only for a sample of choices. Dereferencing here relies on the loop
    // above having already required a cue for choice 2.
    const ModelPlacement cue = CueModelFor(2)->placement;
    ExpectVector(cue.scale, 3.2f, 3.8f, 3.2f);
    ExpectVector(cue.position, 0.0f, 1.0f, 0.0f);
    const ModelPlacement table = TableModelFor(3).placement;
    ExpectVector(table.scale, 3.2f, 2.8f, 3.25f);
    // Table 3 turns a quarter turn about the vertical axis, since 1.5708 is pi/2 to four places.
    // Room 2 below uses exactly pi as a float.
    ExpectVector(table.rotation, 0.0f, 1.5708f, 0.0f);
    ExpectVector(table.position, 27.8f, 1.0f, -11.1f);
    ExpectVector(RoomModelFor(1)->placement.scale, 230.0f, 230.0f, 230.0f);
    ExpectVector(RoomModelFor(1)->placement.position, -4.0f, -1.0f, 0.0f);
    ExpectVector(RoomModelFor(2)->placement.scale, 210.0f, 210.0f, 210.0f);
    ExpectVector(RoomModelFor(2)->placement.rotation, 0.0f, std::numbers::pi_v<float>, 0.0f);
    ExpectVector(RoomModelFor(2)->placement.position, -24.0f, -2.0f, 0.0f);
    ExpectVector(RoomModelFor(3)->placement.scale, 0.12f, 0.12f, 0.12f);
    ExpectVector(RoomModelFor(3)->placement.position, 150.0f, -18.0f, 50.0f);
}

TEST(SceneChoices, BallPicturesBySet)
{
    struct Case {
        int ball;
        int ballSet;
        const char* file;
    };
    // Sets 1 and 2 share the pictures up to ball 8. From ball 9 on, set 2 adds an "a" to the name.
    // Every set other than 2, including 0, 3 and -4, uses set 1's names.
    const Case cases[] = {
        {0, 1, "texture\\ball0.bmp"},
        {8, 2, "texture\\ball8.bmp"},
        {9, 1, "texture\\ball9.bmp"},
        {9, 2, "texture\\ball9a.bmp"},
        {15, 2, "texture\\ball15a.bmp"},
        {15, 1, "texture\\ball15.bmp"},
        // Any other set shows the first set, never ball 8's picture on every high ball.
        {12, 0, "texture\\ball12.bmp"},
        {12, 3, "texture\\ball12.bmp"},
        {15, -4, "texture\\ball15.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ball) + "/" + std::to_string(c.ballSet));
        EXPECT_EQ(BallTextureFor(c.ball, c.ballSet), c.file);
    }
}

TEST(SceneChoices, PreviewPictures)
{
    struct Case {
        int value;
        const char* table; // "" = none
        const char* room;
        const char* ballSet;
        const char* cue;
    };
    // Choices 0 to 2 each map to a table colour, and past that TablePreviewFor returns no picture.
    // The room, ball-set and cue previews give their second picture only for 2 and their first for
    // every other value shown.
    const Case cases[] = {
        {0, "texture\\tselred.jpg", "texture\\scsel1.jpg", "texture\\selbs1.jpg",
         "texture\\selpole1.jpg"},
        {1, "texture\\tselgreen.jpg", "texture\\scsel1.jpg", "texture\\selbs1.jpg",
         "texture\\selpole1.jpg"},
        {2, "texture\\tselblue.jpg", "texture\\scsel2.jpg", "texture\\selbs2.jpg",
         "texture\\selpole2.jpg"},
        {3, "", "texture\\scsel1.jpg", "texture\\selbs1.jpg", "texture\\selpole1.jpg"},
        {-9, "", "texture\\scsel1.jpg", "texture\\selbs1.jpg", "texture\\selpole1.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TablePreviewFor(c.value).value_or(""), c.table);
        EXPECT_EQ(RoomPreviewFor(c.value), c.room);
        EXPECT_EQ(BallSetPreviewFor(c.value), c.ballSet);
        EXPECT_EQ(CuePreviewFor(c.value), c.cue);
    }
}
