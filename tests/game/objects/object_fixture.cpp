/*
 * Provides StandIn, a minimal game object with one valid animation whose collision box is w x h;
 * it loads without reading anything, counts its updates and calls an optional hook.
 * RegisterStandInKinds lists StandIn under each object tag that has no class with a make function.
 * DataRoot makes a scratch data folder, points the data directory variable at it for its lifetime,
 * starts headless 640 x 480 graphics, and writes resource files and pictures into it. The
 * remaining helpers build sprite, wall and tile text.
 */
#include "objects/object_fixture.h"

#include "objects/ObjectLibrary.h"

#include <filesystem>

namespace objtest {

StandIn::StandIn(int typeId, int w, int h, int creatureKind)
{
    typeId_ = typeId;
    SetCreatureKind(creatureKind);
    auto animation = std::make_unique<Animation>();
    animation->SetCollisionRect(XRect(0, 0, w, h));
    animation->SetValid(true);
    AddAnimation(std::move(animation));
}

// Starts from a default GameObject and takes the prototype's state through CopyFrom.
StandIn::StandIn(const StandIn& prototype) : GameObject()
{
    CopyFrom(prototype);
}

bool StandIn::LoadFromNode(const XXMLNode& /*root*/)
{
    return true;
}

bool StandIn::LoadFromFile(const std::string& /*path*/)
{
    return true;
}

void StandIn::Update()
{
    // The counter rises before the hook runs, so a hook already sees this update counted.
    ++updates;
    if (onUpdate) {
        onUpdate(*this);
    }
}

void StandIn::AddSecondAnimation()
{
    // Duplicates animation 0, so it relies on the animation the constructor added.
    auto animation = std::make_unique<Animation>(*GetAnimation(0));
    AddAnimation(std::move(animation));
}

void RegisterStandInKinds()
{
    const char* tags[] = {"creature", "generator", "exit",       "powerup",   "door",
                          "key",      "container", "teleporter", "infocenter"};
    // ids pair with tags by index, nine of each.
    const int ids[] = {2, 4, 5, 6, 7, 8, 9, 10, 11};
    for (int i = 0; i < 9; ++i) {
        const ObjectKind* existing = ObjectLibrary::FindKindByTag(tags[i]);
        // A kind that already has a make function is kept. Otherwise StandIn is registered with a
        // null third entry, and copies are made by CopyObjectAs.
        if (existing != nullptr && existing->make != nullptr) {
            continue; // a real class is listed: keep it
        }
        ObjectLibrary::RegisterKind({tags[i], ids[i], nullptr, CopyObjectAs<StandIn>});
    }
}

DataRoot::DataRoot()
{
    folder_ = (testfiles::Scratch() / "data").string();
    std::filesystem::create_directories(folder_ + "/resources");
    // The variable stays set until env_ is destroyed along with the DataRoot.
    env_ = std::make_unique<testfiles::ScopedEnv>("QUELLBAY_DATA_DIR", folder_.c_str());
    graphics_ = std::make_unique<XGraphics>();
    graphics_->InitHeadless(640, 480);
}

DataRoot::~DataRoot() = default;

void DataRoot::WriteResource(const std::string& name, const std::string& text) const
{
    testfiles::Write(folder_ + "/resources/" + name, text);
}

void DataRoot::WritePicture(const std::string& name, int w, int h) const
{
    // An 18-byte header with width and height stored low byte first at offsets 12 to 15, then w *
    // h * 4 bytes of 0x7f. A width of 300 gives 44 and 1.
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = static_cast<char>(w & 0xFF);
    bytes[13] = static_cast<char>(w >> 8);
    bytes[14] = static_cast<char>(h & 0xFF);
    bytes[15] = static_cast<char>(h >> 8);
    bytes[16] = 32;
    bytes[17] = 0x28;
    bytes.append(static_cast<std::size_t>(w * h * 4), '\x7f');
    testfiles::Write(folder_ + "/resources/" + name, bytes);
}

std::string SpriteXml(const std::string& file, int w, int h)
{
    return "<sprite filename=\"" + file + "\"><size>" + std::to_string(w) + "," +
           std::to_string(h) + "</size><frames>1</frames><framesperrow>1</framesperrow></sprite>";
}

namespace {

std::string IdleXml(const std::string& rect)
{
    return "<animation name=\"idle\"><startframe>0</startframe><endframe>0</endframe>"
           "<collisionrect>" +
           rect +
           "</collisionrect><onetimeplay>0</onetimeplay>"
           "<framespersecond>0</framespersecond></animation>";
}

} // namespace

std::string WallXml(const std::string& extra, const std::string& rect)
{
    // Walls are destructable with health 5. rect sets only the idle animation's box, while the
    // object-level box stays 0,0,32,32.
    return "<wall>" + SpriteXml("wall.tga") +
           "<collisionrect>0,0,32,32</collisionrect><destructable>1</destructable>"
           "<health>5</health>" +
           extra + IdleXml(rect) + "</wall>";
}

std::string TileXml(int walkable)
{
    // Tiles are never destructable, and walkable goes in as the number given.
    return "<tile>" + SpriteXml("wall.tga") +
           "<destructable>0</destructable><health>0</health><damage>3</damage><walkable>" +
           std::to_string(walkable) + "</walkable>" + IdleXml("0,0,32,32") + "</tile>";
}

} // namespace objtest
