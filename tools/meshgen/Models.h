// The models of corvanta's data root, one builder each. Every builder works in the space the
// game places the model in and hands back the mesh in the file's own local space.
#pragma once

#include "MeshBuilder.h"

#include <string>

// World heights every model agrees on.
inline constexpr double kFloorY = -24.0;     // floor under the table legs and in every room
inline constexpr double kClothY = 0.30;      // table bed; balls rest at 1.2 with radius 0.89
inline constexpr double kRailY = 1.2;        // cushion and rail tops
inline constexpr double kPocketDepth = -2.9; // pocket bottoms

// colour: 0 red, 1 green, 2 blue.
MeshBuilder BuildTable(int colour);
// style: 1 or 2.
MeshBuilder BuildCue(int style);
// room: 1..3. The light-map coordinates are each corner's uv2; `lightMapTexture` names the
// light-map picture as the light-map file writes it.
MeshBuilder BuildRoom(int room, std::string& lightMapTexture);
