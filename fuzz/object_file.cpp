// Feeds arbitrary object files to the object library, as a level's object table and drops name
// them: the first byte picks the name the file is read under (so a file may drop itself or a
// bundled object), the rest is the file. A prototype that loads must give copies that move,
// update without a level and draw their animations; every other file is refused, not cached.
#include "objects/GameObject.h"
#include "objects/ObjectLibrary.h"
#include "quellbay_root.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

const char* const kNames[] = {"fuzz.xml", "bluekey.xml",   "crate.xml",    "brute.xml",
                              "exit.xml", "door_blue.xml", "gen_hive.xml", "health.xml"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzroot::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string name = kNames[data[0] % std::size(kNames)];
    fuzzroot::WriteResource(name,
                            std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    const std::string path = "resources\\" + name;
    ObjectLibrary library;
    std::unique_ptr<GameObject> object(library.Get(path));
    Check((object != nullptr) == library.IsCached(path));
    if (!object)
        return 0;
    std::unique_ptr<GameObject> copy(ObjectLibrary::Clone(object.get()));
    Check(copy != nullptr && copy->GetTypeId() == object->GetTypeId());
    copy->SetPosition({64, 64});
    (void)copy->GetRect();
    copy->MoveBy({3, -2});
    for (int frame = 0; frame < 3; ++frame)
        copy->DrawAt({10, 10});
    return 0;
}
