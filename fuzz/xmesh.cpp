// Feeds arbitrary text to the X mesh reader: it must refuse it or give a mesh whose every index
// and material number lies inside its own arrays.
#include "XFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::XMeshData mesh;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (platform::ParseXFile(text, mesh) != platform::DeviceOk)
        return 0;
    if (mesh.indices.size() != mesh.attributes.size() * 3)
        std::abort();
    for (const std::uint32_t index : mesh.indices)
        if (index >= mesh.vertices.size())
            std::abort();
    for (const std::uint32_t material : mesh.attributes)
        if (material >= mesh.materials.size())
            std::abort();
    return 0;
}
