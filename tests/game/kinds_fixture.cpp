/*
 * Builds the XML text of object kinds used by object tests: animations, doors, keys and containers
 * with four opening states. KindsTest runs the level setup, then registers the built-in kinds, and
 * Advance steps every animation of the level a given number of times.
 */
#include "kinds_fixture.h"

#include "ObjectLibrary.h"

namespace objtest {

std::string AnimXml(const std::string& name, int first, int last, int actionFrame, bool oneTime,
                    const std::string& rect)
{
    std::string text = "<animation name=\"" + name + "\"><startframe>" + std::to_string(first) +
                       "</startframe><endframe>" + std::to_string(last) + "</endframe>";
    // A negative action frame leaves the actionframe element out.
    if (actionFrame >= 0) {
        text += "<actionframe>" + std::to_string(actionFrame) + "</actionframe>";
    }
    return text + "<collisionrect>" + rect + "</collisionrect><onetimeplay>" +
           (oneTime ? "1" : "0") + "</onetimeplay><framespersecond>0</framespersecond></animation>";
}

std::string FourStateAnims(int openingActionFrame)
{
    // closed shows frame 0 and open frame 4; closing and opening both play frames 0 to 4 once, and
    // only opening gets the action frame.
    return AnimXml("closed", 0, 0) + AnimXml("open", 4, 4) + AnimXml("closing", 0, 4, -1, true) +
           AnimXml("opening", 0, 4, openingActionFrame, true);
}

std::string DoorXml(const std::string& openKey, const std::string& extra)
{
    return "<door name=\"door.xml\">" + SpriteXml("wall.tga") + "<openkey>" + openKey +
           "</openkey><closekey></closekey>" + extra + FourStateAnims() + "</door>";
}

std::string KeyXml(const std::string& name, const std::string& type, const std::string& extra)
{
    return "<key name=\"" + name + "\" friendlyname=\"A Key\">" + SpriteXml("wall.tga") +
           "<collisionrect>6,6,20,20</collisionrect><keytype>" + type + "</keytype>" + extra +
           AnimXml("idle", 0, 0, -1, false, "6,6,20,20") + "</key>";
}

std::string ContainerXml(const std::string& openKey, const std::string& offset, int actionFrame)
{
    return "<container name=\"chest.xml\">" + SpriteXml("wall.tga") +
           "<collisionrect>0,0,32,32</collisionrect><openkey>" + openKey +
           "</openkey><closekey></closekey><dropoffset>" + offset + "</dropoffset>" +
           FourStateAnims(actionFrame) + "</container>";
}

void KindsTest::SetUp()
{
    // The base level setup runs first, then the built-in kinds are registered.
    LevelTest::SetUp();
    ObjectLibrary::RegisterBuiltInKinds();
}

void KindsTest::Advance(int n)
{
    // Each call to AdvanceAnimations moves the level's animations on by one step, so n calls move
    // them n steps.
    for (int i = 0; i < n; ++i) {
        L().AdvanceAnimations();
    }
}

} // namespace objtest
