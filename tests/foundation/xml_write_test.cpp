// Writing XML documents: the exact layout, escaping that survives a read back, and files
// loaded and saved safely.
#include "XLogManager.h"
#include "XPaths.h"
#include "XXMLNode.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// Each line ends with \r\n, and the level passed to ToString sets how many tabs indent the line.
// An element with no content is written with a space before "/>".
TEST(XmlWrite, Layout)
{
    XXMLNode empty("a", "");
    empty.AddAttribute("x", "1");
    empty.AddAttribute("y", "2");
    EXPECT_EQ(empty.ToString(1), "\t<a x=\"1\" y=\"2\" />\r\n");

    XXMLNode parent("a", "");
    parent.AddChild("b", "x");
    // Level 0 adds the declaration line, and each child is written one level deeper.
    EXPECT_EQ(parent.ToString(0), "<?xml version=\"1.0\" ?>\r\n<a>\r\n\t<b>x</b>\r\n</a>\r\n");

    XXMLNode mixed("m", "tail \t\r\n");
    mixed.AddChild("c", "")->AddAttribute("k", "v");
    mixed.cdata.push_back("&amp; <raw>");
    // Children come first, then CDATA sections raw and indented, then the text trimmed on its own
    // line with no indent, and finally the closing tag at the element's own level. So the text
    // "tail \t\r\n" appears as "tail".
    EXPECT_EQ(mixed.ToString(1), "\t<m>\r\n\t\t<c k=\"v\" />\r\n"
                                 "\t<![CDATA[&amp; <raw>]]>\r\n"
                                 "tail\r\n"
                                 "\t</m>\r\n");

    const XXMLNode blanksOnly("s", " \t ");
    // Text made only of blanks is dropped, which leaves an opening and closing tag with nothing
    // between them.
    EXPECT_EQ(blanksOnly.ToString(2), "\t\t<s></s>\r\n");
}

// In both text and values, &, <, > and " are escaped but ' is not. The & of an already escaped
// "&lt;" is escaped again, so the value reads back as the literal "&lt;".
TEST(XmlWrite, EscapesMarkupInValuesAndText)
{
    XXMLNode node("e", "a&b<c>d\"e'f");
    node.AddAttribute("v", "\"/>&lt;");
    EXPECT_EQ(node.ToString(1),
              "\t<e v=\"&quot;/&gt;&amp;lt;\">a&amp;b&lt;c&gt;d&quot;e'f</e>\r\n");
}

// A small deterministic generator of trees with every character the writer must escape.
class TreeMaker {
public:
    // The seed fixes the whole tree, so any failing seed can be rerun alone.
    explicit TreeMaker(std::uint32_t seed) : state_(seed) {}

    XXMLNode Make()
    {
        XXMLNode root("root", "");
        Fill(root, 0);
        return root;
    }

private:
    // The same generator step as in the reference test: bits 16 to 30 of the new state, modulo
    // bound.
    unsigned Next(unsigned bound)
    {
        state_ = state_ * 214013u + 2531011u;
        return ((state_ >> 16) & 0x7fffu) % bound;
    }

    // Joins 0 to 5 random pieces. Node text is built without trailing blanks, so an all-blank text
    // becomes empty, which Layout shows is written as nothing. Leading blanks are kept.
    std::string Text(bool trailingBlanksAllowed)
    {
        static const char* const pieces[] = {
            "a",     "Z9",        " ",   "\t", "&",    "<",     ">",    "\"",      "'",    "/>",
            "&amp;", "&#38;#60;", "]]>", "=",  "\xe9", "&#34;", "\r\n", "</root>", "<!--", "x"};
        std::string text;
        const unsigned count = Next(6);
        for (unsigned i = 0; i < count; ++i) {
            text += pieces[Next(sizeof(pieces) / sizeof(pieces[0]))];
        }
        if (!trailingBlanksAllowed) {
            // If every character is a blank, find_last_not_of gives npos, and npos + 1 wraps to 0,
            // so the whole string is erased.
            text.erase(text.find_last_not_of("\t\r\n ") + 1);
        }
        return text;
    }

    void Fill(XXMLNode& node, int depth)
    {
        const unsigned attributes = Next(4);
        for (unsigned i = 0; i < attributes; ++i) {
            node.AddAttribute(std::string("k").append(std::to_string(i)), Text(true));
        }
        // About one node in four gets a CDATA section.
        if (Next(4) == 0) {
            // CDATA is written raw: its terminator and closing tags cannot stand in it.
            std::string section = Text(true);
            // Each search restarts from the beginning, because a removal can join the pieces
            // around it into a new match. For example, "]]]]>>>" becomes "]]>>" and then ">".
            for (const std::string_view cut : {"]]>", "</"}) {
                for (std::size_t at = section.find(cut); at != std::string::npos;
                     at = section.find(cut)) {
                    section.erase(at, cut.size());
                }
            }
            node.cdata.push_back(section);
        }
        // Fill at depth 4 adds no children, so a tree has the root and at most four levels below
        // it.
        const unsigned children = depth < 4 ? Next(4) : 0;
        for (unsigned i = 0; i < children; ++i) {
            // Names follow the pattern d<level>_<0 to 2>, so siblings often share a name.
            std::string childName = std::string("d").append(std::to_string(depth + 1));
            childName.append("_").append(std::to_string(Next(3)));
            Fill(*node.AddChild(childName, ""), depth + 1);
        }
        // Text is set after the children and CDATA have been added.
        node.text = Text(false);
    }

    std::uint32_t state_;
};

// Strips blanks from both ends; a string of only blanks becomes empty.
std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of("\t\r\n ");
    return first == std::string::npos
               ? std::string()
               : text.substr(first, text.find_last_not_of("\t\r\n ") - first + 1);
}

// Compares the two trees recursively. The ASSERTs on name and counts end this call early, so the
// loops after them never index past the shorter list. where carries the path used in failure
// messages.
void ExpectSameTree(const XXMLNode& written, const XXMLNode& read, const std::string& where)
{
    ASSERT_EQ(read.name, written.name) << where;
    ASSERT_EQ(read.Attributes().size(), written.Attributes().size()) << where;
    for (std::size_t i = 0; i < written.Attributes().size(); ++i) {
        EXPECT_EQ(read.Attributes()[i]->name, written.Attributes()[i]->name) << where;
        EXPECT_EQ(read.Attributes()[i]->value, written.Attributes()[i]->value) << where;
    }
    EXPECT_EQ(read.cdata, written.cdata) << where;
    // Beside children the text is written on a line of its own, so only its inside is kept.
    if (written.Children().empty() && written.cdata.empty()) {
        EXPECT_EQ(read.text, written.text) << where;
    } else {
        EXPECT_EQ(Trimmed(read.text), Trimmed(written.text)) << where;
    }
    ASSERT_EQ(read.Children().size(), written.Children().size()) << where;
    for (std::size_t i = 0; i < written.Children().size(); ++i) {
        ExpectSameTree(*written.Children()[i], *read.Children()[i],
                       where + "/" + written.Children()[i]->name);
    }
}

// Each of 300 seeds is written at level 0, declaration included, then read back through the
// parsing constructor.
TEST(XmlWrite, GeneratedTreesReadBackUnchanged)
{
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        const XXMLNode written = TreeMaker(seed).Make();
        const std::string document = written.ToString(0);
        const XXMLNode read{std::string_view(document)};
        ExpectSameTree(written, read, "seed " + std::to_string(seed));
        // Stops after the first failing seed so a single fault does not flood the output.
        if (HasFailure()) {
            break;
        }
    }
}

class XmlFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // A fresh log inside this test's data folder.
        XLogManager::Shutdown();
        XLogManager::Instance();
        // The test's files go into the player data folder, which must resolve to a non-empty path.
        folder = PlayerDataFolder();
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override { XLogManager::Shutdown(); }

    std::string LogText() const
    {
        // Reads the whole current log file, so a test can search it for a logged error.
        return testfiles::Read(XLogManager::Instance()->GetLog()->GetFilePath());
    }

    fs::path folder;
};

TEST_F(XmlFiles, SaveReplacesWholeFileAndLoadReadsItBack)
{
    const fs::path path = folder / "doc.xml";
    // The file is pre-filled with 5000 bytes, more than the document, so a save that only
    // overwrote the start would leave old bytes behind and fail the equality below.
    testfiles::Write(path, std::string(5000, 'x'));
    XXMLNode doc("scores", "");
    doc.AddChild("entry", "1&2")->AddAttribute("name", "A \"B\"");
    ASSERT_TRUE(doc.Save(path.string()));
    EXPECT_EQ(testfiles::Read(path), doc.ToString(0));
    // Only the document and the log folder may remain afterwards; a third entry would mean Save
    // left a temporary file in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2)
        << "a temporary file was left behind"; // doc.xml and Logs

    XXMLNode loaded;
    ASSERT_TRUE(loaded.Load(path.string()));
    EXPECT_EQ(loaded.GetChild("entry")->text, "1&2");
    EXPECT_EQ(loaded.GetChild("entry")->GetAttribute("name")->value, "A \"B\"");
}

TEST_F(XmlFiles, LoadTakesBackslashPaths)
{
    fs::create_directories(folder / "resources");
    testfiles::Write(folder / "resources" / "a.xml", "<a>ok</a>");
    XXMLNode doc;
    // The path is joined with backslashes, and Load must still find the file.
    ASSERT_TRUE(doc.Load((folder.string() + "\\resources\\a.xml")));
    EXPECT_EQ(doc.text, "ok");
}

TEST_F(XmlFiles, LoadOfUnterminatedRootLogsAndFails)
{
    const fs::path path = folder / "broken.xml";
    testfiles::Write(path, "<?xml version=\"1.0\" ?>\r\n<level><tile/>\r\n");
    // A failed Load must leave the node's earlier name in place.
    XXMLNode doc("previous", "");
    EXPECT_FALSE(doc.Load(path.string()));
    EXPECT_EQ(doc.name, "previous");
    // The log line takes the form "Error in file <path>: <error text>" followed by \r\n.
    EXPECT_NE(LogText().find("Error in file " + path.string() +
                             ": The node level does not seem to be terminated properly\r\n"),
              std::string::npos)
        << LogText();
}

TEST_F(XmlFiles, LoadOfMissingFileFails)
{
    XXMLNode doc;
    EXPECT_FALSE(doc.Load((folder / "none.xml").string()));
}

TEST_F(XmlFiles, FailedSaveLeavesNoFile)
{
    const XXMLNode doc("a", "");
    // The parent folder does not exist; Save must return false and must not create that folder.
    EXPECT_FALSE(doc.Save((folder / "missing" / "a.xml").string()));
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

} // namespace
