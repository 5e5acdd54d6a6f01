// Parsing speed of XXMLNode against tinyxml2 and pugixml on the same generated documents,
// shaped like level and object files: tens of thousands of elements with attributes and text.
// Reported as bytes per second; the 4 MB figure against the 1 MB one shows the scaling.
// Hostile shapes (unclosed closing tags, unpaired quotes, floods of entities, comments and
// attributes, deep nesting) are read by XXMLNode alone: their rate must not fall with size.
// Freed memory stays in the heap, so that every parser is timed on warm pages rather than on
// the kernel's cost of faulting in fresh ones, which dominates on some virtual machines.
#include "XXMLNode.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <malloc.h>
#include <map>
#include <string>
#include <string_view>

namespace {

std::string MakeDocument(std::size_t targetBytes)
{
    static const char* const kinds[] = {"door.xml",   "crystal.xml",    "generator.xml",
                                        "redkey.xml", "teleporter.xml", "wall.xml"};
    std::string doc = "<?xml version=\"1.0\" ?>\r\n<level name=\"generated\" size=\"64,64\">\r\n";
    doc += "\t<objects>\r\n";
    std::uint32_t state = 1;
    for (int i = 0; doc.size() < targetBytes; ++i) {
        state = state * 214013u + 2531011u;
        const unsigned r = (state >> 16) & 0x7fffu;
        const std::string n = std::to_string(i);
        doc += "\t\t<object file=\"" + std::string(kinds[r % 6]) + "\" position=\"" +
               std::to_string(r % 2048) + "," + std::to_string((r * 7) % 2048) + "\" name=\"obj" +
               n + "\">\r\n";
        doc += "\t\t\t<rect>" + std::to_string(r % 32) + ",0,32,32</rect>\r\n";
        doc += "\t\t\t<health>" + std::to_string(r % 500) + "</health>\r\n";
        doc += "\t\t\t<text>Crystal &amp; key number " + n + "</text>\r\n";
        doc += "\t\t\t<anim name=\"idle\" frames=\"0,1,2,3\" delay=\"100\" />\r\n";
        doc += "\t\t</object>\r\n";
    }
    doc += "\t</objects>\r\n</level>\r\n";
    return doc;
}

const std::string& Document(std::int64_t kilobytes)
{
    static const bool heapKept =
        mallopt(M_MMAP_THRESHOLD, 1 << 30) == 1 && mallopt(M_TRIM_THRESHOLD, 1 << 30) == 1;
    benchmark::DoNotOptimize(heapKept);
    static std::map<std::int64_t, std::string> documents;
    std::string& doc = documents[kilobytes];
    if (doc.empty()) {
        doc = MakeDocument(static_cast<std::size_t>(kilobytes) * 1024);
    }
    return doc;
}

void BM_XXMLNode(benchmark::State& state)
{
    const std::string& doc = Document(state.range(0));
    for (auto _ : state) {
        XXMLNode root;
        root.Parse(doc);
        benchmark::DoNotOptimize(root.Children().size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}

void BM_TinyXml2(benchmark::State& state)
{
    const std::string& doc = Document(state.range(0));
    for (auto _ : state) {
        tinyxml2::XMLDocument parsed;
        if (parsed.Parse(doc.data(), doc.size()) != tinyxml2::XML_SUCCESS) {
            state.SkipWithError("tinyxml2 rejected the document");
            break;
        }
        benchmark::DoNotOptimize(parsed.RootElement());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}

void BM_PugiXml(benchmark::State& state)
{
    const std::string& doc = Document(state.range(0));
    for (auto _ : state) {
        pugi::xml_document parsed;
        if (!parsed.load_buffer(doc.data(), doc.size())) {
            state.SkipWithError("pugixml rejected the document");
            break;
        }
        benchmark::DoNotOptimize(parsed.first_child());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}

// A document of about targetBytes made of one fragment repeated between a head and a tail.
std::string Repeated(std::string_view head, std::string_view fragment, std::string_view tail,
                     std::size_t targetBytes)
{
    std::string doc(head);
    doc.reserve(targetBytes + fragment.size() + tail.size());
    while (doc.size() + tail.size() < targetBytes) {
        doc += fragment;
    }
    doc += tail;
    return doc;
}

struct HostileShape {
    const char* name;
    std::string_view head;
    std::string_view fragment;
    std::string_view tail;
};

// Indexed by the benchmark's first argument.
constexpr HostileShape kHostileShapes[] = {
    {"unclosed closing tags", "<a>", "</b", "</a>"},
    {"closing tags with blanks", "<a>", "</b c", "</a>"},
    {"unpaired quotes", "<a>", "<b x=\"", "</a>"},
    {"quotes in text", "<a>", "x\"<b>\"", "</a>"},
    {"unclosed elements", "<a>", "<b>", "</a>"},
    {"unended tags", "<a>", "<b", "</a>"},
    {"entity flood", "<a>", "&amp;&#38;#60;&lt&#34;&", "</a>"},
    {"unended comments", "<a>", "<!--", "</a>"},
    {"comments", "<a>", "<!-- c -->", "</a>"},
    {"unended cdata", "<a>", "<![CDATA[", "</a>"},
    {"attributes", "<a", " k=\"v&amp;\"", "></a>"},
    {"deep nesting", "<r>",
     "<a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a>"
     "</a></a></a></a></a></a></a></a></a></a></a></a></a></a></a></a>",
     "</r>"},
    {"nesting past the limit", "<r>", "<a>", "</r>"},
    {"one closing tag for many", "<r>", "<a><a><a><a>x</a>", "</r>"},
};

void BM_XXMLNodeHostile(benchmark::State& state)
{
    const HostileShape& shape = kHostileShapes[state.range(0)];
    const std::string doc = Repeated(shape.head, shape.fragment, shape.tail,
                                     static_cast<std::size_t>(state.range(1)) * 1024);
    state.SetLabel(shape.name);
    for (auto _ : state) {
        XXMLNode root;
        try {
            root.Parse(doc);
        } catch (const XMLError&) {
            // Refusing the document is as good as reading it; only the time counts here.
        }
        benchmark::DoNotOptimize(root.Children().size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}

// Shapes by sizes in kilobytes: 75 KB, 300 KB, 1 MB and 4 MB.
void HostileSizes(benchmark::internal::Benchmark* b)
{
    for (std::int64_t shape = 0; shape < static_cast<std::int64_t>(std::size(kHostileShapes));
         ++shape) {
        for (const std::int64_t kilobytes : {75, 300, 1024, 4096}) {
            b->Args({shape, kilobytes});
        }
    }
    b->ArgNames({"shape", "KB"})->Unit(benchmark::kMillisecond);
}

// Sizes in kilobytes: 75 KB, 300 KB, 1 MB and 4 MB.
void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(75)->Arg(300)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_XXMLNode)->Apply(Sizes);
BENCHMARK(BM_XXMLNodeHostile)->Apply(HostileSizes);
BENCHMARK(BM_TinyXml2)->Apply(Sizes);
BENCHMARK(BM_PugiXml)->Apply(Sizes);

} // namespace
