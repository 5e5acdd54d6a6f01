/*
 * Keeps one prototype per object file and hands out copies, choosing each class through a
 * process-wide kind table. Get reads a file once, selects the kind by the document's root tag,
 * lets that class's LoadFromNode fill a new object and caches it by path. Clone finds the kind by
 * type id and calls its copy function. The table starts as a copy of the built-in list, which
 * itself never changes, so RegisterBuiltInKinds can restore the originals after rows are replaced.
 */
#include "objects/ObjectLibrary.h"

#include "KSystem.h"
#include "XLogManager.h"
#include "XMLError.h"
#include "XXMLNode.h"
#include "objects/Bullet.h"
#include "objects/Container.h"
#include "objects/Creature.h"
#include "objects/Door.h"
#include "objects/Exit.h"
#include "objects/GameObject.h"
#include "objects/Generator.h"
#include "objects/InfoCenter.h"
#include "objects/Key.h"
#include "objects/PowerUp.h"
#include "objects/Teleporter.h"
#include "objects/TileObject.h"
#include "objects/Wall.h"

#include <vector>

namespace {

// The classes that exist. Each object class adds its row here once it is built.
const std::vector<ObjectKind>& BuiltInKinds()
{
    static const std::vector<ObjectKind> kinds = {
        {"wall", ObjectType::kWall, MakeObject<Wall>, CopyObjectAs<Wall>},
        {"tile", ObjectType::kTileObject, MakeObject<TileObject>, CopyObjectAs<TileObject>},
        {"door", ObjectType::kDoor, MakeObject<Door>, CopyObjectAs<Door>},
        {"key", ObjectType::kKey, MakeObject<Key>, CopyObjectAs<Key>},
        {"container", ObjectType::kContainer, MakeObject<Container>, CopyObjectAs<Container>},
        {"exit", ObjectType::kExit, MakeObject<Exit>, CopyObjectAs<Exit>},
        {"generator", ObjectType::kGenerator, MakeObject<Generator>, CopyObjectAs<Generator>},
        {"powerup", ObjectType::kPowerUp, MakeObject<PowerUp>, CopyObjectAs<PowerUp>},
        {"teleporter", ObjectType::kTeleporter, MakeObject<Teleporter>, CopyObjectAs<Teleporter>},
        {"infocenter", ObjectType::kInfoCenter, MakeObject<InfoCenter>, CopyObjectAs<InfoCenter>},
        {"creature", ObjectType::kCreature, MakeObject<Creature>, CopyObjectAs<Creature>},
        {"bullet", ObjectType::kBullet, MakeObject<Bullet>, CopyObjectAs<Bullet>},
    };
    return kinds;
}

std::vector<ObjectKind>& KindTable()
{
    // A mutable copy made on first use; registering changes only this table.
    static std::vector<ObjectKind> kinds = BuiltInKinds();
    return kinds;
}

// The root's "name" attribute for the failure line; a root without one is named "".
std::string RootName(const XXMLNode& root)
{
    const XXMLAttribute* name = root.HasAttribute("name") ? root.GetAttribute("name") : nullptr;
    return name ? name->value : std::string();
}

} // namespace

ObjectLibrary::~ObjectLibrary()
{
    Clear();
}

void ObjectLibrary::RegisterKind(const ObjectKind& kind)
{
    // Tags are compared by content, so a replacement keeps its row's position; a new tag is
    // appended, which can invalidate pointers returned earlier by the Find functions.
    for (ObjectKind& existing : KindTable()) {
        if (std::string(existing.tag) == kind.tag) {
            existing = kind;
            return;
        }
    }
    KindTable().push_back(kind);
}

void ObjectLibrary::RegisterBuiltInKinds()
{
    for (const ObjectKind& kind : BuiltInKinds()) {
        RegisterKind(kind);
    }
}

const ObjectKind* ObjectLibrary::FindKindByTag(const std::string& tag)
{
    for (const ObjectKind& kind : KindTable()) {
        if (tag == kind.tag) {
            return &kind;
        }
    }
    return nullptr;
}

const ObjectKind* ObjectLibrary::FindKindByType(int typeId)
{
    // The first row with the type id wins, so Clone never picks a row added under a new tag that
    // reuses a built-in's type id.
    for (const ObjectKind& kind : KindTable()) {
        if (kind.typeId == typeId) {
            return &kind;
        }
    }
    return nullptr;
}

GameObject* ObjectLibrary::Get(const std::string& path)
{
    const auto cached = prototypes_.find(path);
    if (cached != prototypes_.end()) {
        return Clone(cached->second.get());
    }
    // A path already in loading_ means this file's own LoadFromNode led back here before it
    // finished.
    if (loading_.count(path) != 0) {
        // A file that drops or generates itself would be read forever.
        XLogManager::Instance()->Log(1, "Object file refers to itself while loading: " + path);
        return nullptr;
    }
    XXMLNode document;
    if (!document.Load(KSystem::AppRelativePath(path))) {
        return nullptr;
    }
    const ObjectKind* kind = FindKindByTag(document.name);
    if (kind == nullptr || kind->make == nullptr) {
        XLogManager::Instance()->Log(1, "Unknown object type: " + document.name);
        return nullptr;
    }
    std::unique_ptr<GameObject> prototype(kind->make());
    // The path is marked once the kind is known and unmarked after every outcome below, so a
    // failed file can be tried again by a later Get.
    loading_.insert(path);
    bool loaded = false;
    try {
        loaded = prototype->LoadFromNode(document);
    } catch (const XMLError& error) {
        XLogManager::Instance()->Log(1, "Failed to load the object: " + error.GetErrorText());
    } catch (const std::exception& error) {
        // Out of memory or a length past a container's limit: the file is refused like any
        // other, and the level that asked goes on without the object.
        XLogManager::Instance()->Log(1, "Failed to load the object: " + path + ": " + error.what());
    }
    loading_.erase(path);
    // On failure nothing is cached, and the unique_ptr deletes the half-loaded prototype.
    if (!loaded) {
        XLogManager::Instance()->Log(1, "Failed to load the object: " + RootName(document));
        return nullptr;
    }
    GameObject* stored = prototype.get();
    // The cache keeps the prototype; the caller receives and owns a separate copy.
    prototypes_[path] = std::move(prototype);
    return Clone(stored);
}

GameObject* ObjectLibrary::Clone(const GameObject* prototype)
{
    // Also returns null when the type id has no row in the table.
    if (prototype == nullptr) {
        return nullptr;
    }
    const ObjectKind* kind = FindKindByType(prototype->GetTypeId());
    return kind ? kind->copy(*prototype) : nullptr;
}

void ObjectLibrary::Clear()
{
    prototypes_.clear();
}
