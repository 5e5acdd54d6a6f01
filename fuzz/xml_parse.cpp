// Feeds arbitrary bytes to XXMLNode::Parse. A document that reads must also survive the
// lookups, the conversions and writing; a malformed one must end in XMLError and nothing else.
// Parse time against size is the hostile-shape benchmark's business (bench/xml_parse.cpp), so
// every input here is parsed once and the fuzzer keeps its speed.
#include "XXMLNode.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void Walk(const XXMLNode& node)
{
    (void)node.GetRect();
    (void)node.GetPoint();
    (void)node.HasChildWithAttribute(node.name, "id", node.text);
    for (const auto& child : node.Children()) {
        Walk(*child);
    }
}

// Parses a document; true when it read.
bool ParseChecked(std::string_view document, XXMLNode& root)
{
    try {
        root.Parse(document);
    } catch (const XMLError& error) {
        if (error.GetCode() != XMLError::kNotTerminated &&
            error.GetCode() != XMLError::kNestedTooDeep) {
            __builtin_trap();
        }
        return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view document(reinterpret_cast<const char*>(data), size);
    XXMLNode root;
    if (!ParseChecked(document, root)) {
        return 0;
    }
    Walk(root);
    const std::string written = root.ToString(0);
    XXMLNode again;
    try {
        again.Parse(written);
    } catch (const XMLError&) {
        // Names holding markup need not read back; only crashes count here.
    }
    return 0;
}
