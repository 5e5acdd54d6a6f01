/*
 * Maps the preference values for cue, table colour, room and ball set to model and picture file
 * names, with each model's placement. Every function stands alone, keeps no state and returns a
 * value; a value outside the listed cases gives nothing or the first file.
 */
#include "SceneChoices.h"

#include <numbers>

std::optional<ModelChoice> CueModelFor(int cue)
{
    // Only cues 1 and 2 load a model, so 0 or 3 returns nothing.
    if (cue != 1 && cue != 2)
        return std::nullopt;
    ModelChoice choice;
    choice.file = cue == 1 ? "3df\\cue1.3df" : "3df\\cue2.3df";
    choice.placement.scale = {3.2f, 3.8f, 3.2f};
    choice.placement.position = {0.0f, 1.0f, 0.0f};
    return choice;
}

ModelChoice TableModelFor(int tableColour)
{
    ModelChoice choice;
    // Colour 1 picks table2 and colour 2 picks table3, while 0 or any other value picks table1.
    choice.file = tableColour == 1   ? "3df\\table2.3df"
                  : tableColour == 2 ? "3df\\table3.3df"
                                     : "3df\\table1.3df";
    choice.placement.scale = {3.2f, 2.8f, 3.25f};
    // 1.5708 radians is a quarter turn about the vertical axis.
    choice.placement.rotation = {0.0f, 1.5708f, 0.0f};
    choice.placement.position = {27.8f, 1.0f, -11.1f};
    return choice;
}

std::optional<ModelChoice> RoomModelFor(int room)
{
    ModelChoice choice;
    switch (room) {
    case 1:
        choice.placement.scale = {230.0f, 230.0f, 230.0f};
        choice.placement.position = {-4.0f, -1.0f, 0.0f};
        break;
    case 2:
        choice.placement.scale = {210.0f, 210.0f, 210.0f};
        choice.placement.rotation = {0.0f, std::numbers::pi_v<float>, 0.0f};
        choice.placement.position = {-24.0f, -2.0f, 0.0f};
        break;
    case 3:
        choice.placement.scale = {0.12f, 0.12f, 0.12f};
        choice.placement.position = {150.0f, -18.0f, 50.0f};
        break;
    default:
        // An unknown room returns before the names are built, so no "room4" file is ever asked
        // for.
        return std::nullopt;
    }
    // For room 2 the stem gives "3df\\room2.3df" and its light model "3df\\room2light.3df".
    const std::string stem = "3df\\room" + std::to_string(room);
    choice.file = stem + ".3df";
    choice.lightFile = stem + "light.3df";
    return choice;
}

std::string BallTextureFor(int ball, int ballSet)
{
    const std::string number = std::to_string(ball);
    // Ball 12 with set 2 gives "texture\\ball12a.bmp". Ball 5 with set 2, or ball 12 with set 1,
    // gives the plain name.
    if (ball >= 9 && ballSet == 2)
        return "texture\\ball" + number + "a.bmp";
    return "texture\\ball" + number + ".bmp";
}

std::optional<std::string> TablePreviewFor(int tableColour)
{
    switch (tableColour) {
    case 0:
        return "texture\\tselred.jpg";
    case 1:
        return "texture\\tselgreen.jpg";
    case 2:
        return "texture\\tselblue.jpg";
    default:
        return std::nullopt;
    }
}

std::string RoomPreviewFor(int room)
{
    // Only room 2 has its own preview, so rooms 1 and 3 and any other value share the first.
    return room == 2 ? "texture\\scsel2.jpg" : "texture\\scsel1.jpg";
}

std::string BallSetPreviewFor(int ballSet)
{
    return ballSet == 2 ? "texture\\selbs2.jpg" : "texture\\selbs1.jpg";
}

std::string CuePreviewFor(int cue)
{
    return cue == 2 ? "texture\\selpole2.jpg" : "texture\\selpole1.jpg";
}
