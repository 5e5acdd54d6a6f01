// Reading XML documents: the dialect's quirks as a table of documents and the trees they give,
// the error codes with their texts, the lookups and the limits that keep bad input harmless.
#include "XXMLNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// name[attr=value,...]{cdata|...}'text'(children)
std::string Describe(const XXMLNode& node)
{
    // Builds a one-line form of a tree so each table row can state its expected tree as a plain
    // string. The order is name, attributes, cdata, text, then children, and each part appears
    // only when it is non-empty, so a bare name means an empty element. For example, <a
    // x="1"><b/>t</a> gives "a[x=1]'t'(b)".
    std::string out = node.name;
    if (!node.Attributes().empty()) {
        out += '[';
        for (std::size_t i = 0; i < node.Attributes().size(); ++i) {
            // The separator goes only between entries, so the first attribute gets no leading
            // comma; cdata sections and children below follow the same pattern.
            out += i == 0 ? "" : ",";
            out += node.Attributes()[i]->name;
            out += '=';
            out += node.Attributes()[i]->value;
        }
        out += ']';
    }
    if (!node.cdata.empty()) {
        out += '{';
        for (std::size_t i = 0; i < node.cdata.size(); ++i) {
            out += i == 0 ? "" : "|";
            out += node.cdata[i];
        }
        out += '}';
    }
    if (!node.text.empty()) {
        out += '\'';
        out += node.text;
        out += '\'';
    }
    if (!node.Children().empty()) {
        out += '(';
        for (std::size_t i = 0; i < node.Children().size(); ++i) {
            out += i == 0 ? "" : " ";
            // Recursing here gives every level the same notation, and children are separated by
            // single spaces.
            out += Describe(*node.Children()[i]);
        }
        out += ')';
    }
    return out;
}

// One row of the document table: the label names the test, and tree is the expected result in
// Describe's notation.
struct ParseCase {
    const char* label;
    std::string document;
    std::string tree;
};

// gtest uses this overload to print a failing parameter, so a failure shows the label rather than
// a document that may hold line breaks or a NUL.
void PrintTo(const ParseCase& c, std::ostream* out)
{
    *out << c.label;
}

class XmlParseTable : public testing::TestWithParam<ParseCase> {};

TEST_P(XmlParseTable, GivesTree)
{
    // The string_view constructor parses the document; the two-string form used elsewhere in these
    // tests sets name and text directly instead.
    const XXMLNode root(std::string_view(GetParam().document));
    EXPECT_EQ(Describe(root), GetParam().tree);
}

// Each row records a quirk of the dialect as well as the normal cases. Text before the last child
// is lost, so "1<b/>2" keeps only '2'. The first closing tag of the same name ends an element, so
// <a><a>x</a></a> gives a single a with text x. Unknown entities such as &nbsp; stay as they are.
const ParseCase kParseCases[] = {
    {"DeclarationAndCommentSkippedTailIgnored",
     "<?xml version=\"1.0\" ?>\r\n<!-- a > b -->\r\n<root>hi</root> tail <x/>", "root'hi'"},
    {"EmptyElementKeepsAttributeOrder", "<a x=\"1\" y=\"2\"/>", "a[x=1,y=2]"},
    {"TextKeepsSurroundingBlanks", "<v> 5 </v>", "v' 5 '"},
    {"EntityTableAndUnknownEntities",
     "<t>&lt;&#38;#60;&gt;&#62;&amp;&#38;&#38;&apos;&#39;&quot;&#34;|&#38;&#60;&nbsp;&</t>",
     "t'<<>>&&''\"\"|&#38;&#60;&nbsp;&'"},
    {"AmpersandEntityThenNumericForm", "<t>&amp;&#38;</t>", "t'&&#38;'"},
    {"EntitiesDecodedInValues", "<a v=\"&lt;b&gt; &quot;q&quot;\"/>", "a[v=<b> \"q\"]"},
    {"OnlyTextAfterLastChildKept", "<a>1<b/>2</a>", "a'2'(b)"},
    {"WhitespaceBetweenChildrenLeavesLastGap", "<r>\n  <a/>\n  <b/>\n</r>", "r'\n'(a b)"},
    {"NestedElementsAndAttributes", "<r><o id=\"1\"><p>1,2</p></o><o id=\"2\"/></r>",
     "r(o[id=1](p'1,2') o[id=2])"},
    {"CDataKeptRawAndInOrder", "<a><![CDATA[&amp; <x>]]><b/><![CDATA[]]>end</a>",
     "a{&amp; <x>|}'end'(b)"},
    {"FirstClosingTagOfNameEndsElement", "<a><a>x</a></a>", "a'x'"},
    {"UnclosedChildPassedOver", "<a><b>x<c/></a>", "a(c)"},
    {"CommentInsideElementSkipped", "<a><!-- <b/> --><c/><?pi x?>tail</a>", "a'tail'(c)"},
    {"SingleQuotesDoNotDelimit", "<a k='v' m=\"w\"/>", "a[k=v' m=\"w]"},
    {"AttributeWithoutEqualsDropped", "<a \"x\" y=\"1\"/>", "a[y=1]"},
    {"UnpairedQuoteEndsAttributes", "<a x=\"1>text</a>", "a'text'"},
    {"QuotedGreaterThanStaysInValue", "<a x=\"1>2\">t</a>", "a[x=1>2]'t'"},
    {"SlashGreaterAnywhereMakesEmpty", "<a href=\"x/>\">t</a>", "a[href=x/>]"},
    {"TabDoesNotEndName", "<a\tx=\"1\"/>", "a\tx=\"1\""},
    {"GreaterWithoutLessIsText", "<a>1 > 0</a>", "a'1 > 0'"},
    {"UnendedTagSwallowsText", "<a>x > y < z</a>", "a"},
    {"LineBreaksInsideTextKept", "<a>\r\n\tline\r\n</a>", "a'\r\n\tline\r\n'"},
    {"UnfinishedClosingTagsAreText", "<a></b</b</b c</a>", "a'</b</b</b c'"},
    {"NameHoldingLessThanIsNeverClosed", "<r><a<b c>x</a<b><d/></r>", "r(d)"},
    {"EmbeddedNulIsOrdinary", std::string("<a>x\0y</a>", 10), std::string("a'x\0y'", 6)},
};

// The generator turns each label into the test name, so every label must be unique and made only
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Documents, XmlParseTable, testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.label); });

// One failing document, with the XMLError code and the exact text it must carry.
struct ErrorCase {
    const char* label;
    std::string document;
    int code;
    std::string message;
};

void PrintTo(const ErrorCase& c, std::ostream* out)
{
    *out << c.label;
}

class XmlParseErrors : public testing::TestWithParam<ErrorCase> {};

// A failed Parse must throw, and it must leave the node's earlier name and text untouched.
TEST_P(XmlParseErrors, ThrowAndKeepOldContent)
{
    // The content is set beforehand so the checks after the catch can show that the failed parse
    // changed nothing.
    XXMLNode node("kept", "old");
    try {
        node.Parse(GetParam().document);
        // This is reached only if Parse returned without throwing.
        FAIL() << "no XMLError";
    } catch (const XMLError& error) {
        EXPECT_EQ(error.GetCode(), GetParam().code);
        EXPECT_EQ(error.GetErrorText(), GetParam().message);
        // what() must give the same text as GetErrorText, so code that catches std::exception
        // still sees the message.
        EXPECT_STREQ(error.what(), GetParam().message.c_str());
    }
    EXPECT_EQ(node.name, "kept");
    EXPECT_EQ(node.text, "old");
}

// Builds depth elements named n0 to n(depth-1), each inside the one before and closed in reverse
// order. For example, Nested(2) is "<n0><n1></n1></n0>".
std::string Nested(int depth)
{
    std::string open, close;
    for (int i = depth - 1; i >= 0; --i) {
        close.append("</n").append(std::to_string(i)).append(">");
    }
    for (int i = 0; i < depth; ++i) {
        open.append("<n").append(std::to_string(i)).append(">");
    }
    return open.append(close);
}

// Code 5 covers two cases: no root element at all, where the name is empty and the message has a
// double space, and a root that is never closed. Code 6 is the depth limit. With kMaxDepth+2
// elements and the root at depth 0, the last element n257 sits 257 levels down; the message's
// numbers assume kMaxDepth is 256.
const ErrorCase kErrorCases[] = {
    {"EmptyText", "", 5, "The node  does not seem to be terminated properly"},
    {"NoElement", "just words", 5, "The node  does not seem to be terminated properly"},
    {"OnlyDeclarationAndComment", "<?xml ?><!-- c -->", 5,
     "The node  does not seem to be terminated properly"},
    {"UnendedComment", "<!-- <a>x</a>", 5, "The node  does not seem to be terminated properly"},
    {"RootNotClosed", "<root><a>x</a>", 5, "The node root does not seem to be terminated properly"},
    {"TooDeep", Nested(XXMLNode::kMaxDepth + 2), 6,
     "The node n257 is nested more than 256 levels deep"},
};

INSTANTIATE_TEST_SUITE_P(Documents, XmlParseErrors, testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.label); });

// With the root counted as depth 0, kMaxDepth+1 elements make a chain of exactly kMaxDepth
// children below it. This chain must parse without error 6.
TEST(XmlParse, DepthLimitAllowsExactlyTheLimit)
{
    const XXMLNode root(std::string_view(Nested(XXMLNode::kMaxDepth + 1)));
    const XXMLNode* node = &root;
    int depth = 0;
    // Each element has exactly one child, so following index 0 walks the whole chain and counts
    // its length.
    while (!node->Children().empty()) {
        node = node->GetChildAt(0);
        ++depth;
    }
    EXPECT_EQ(depth, XXMLNode::kMaxDepth);
}

// The old node has attributes, a child, cdata and text. Describe giving a bare "z" shows that
// Parse cleared every one of them.
TEST(XmlParse, ReparseReplacesEverything)
{
    XXMLNode node(std::string_view("<a x=\"1\"><b/><![CDATA[c]]>t</a>"));
    node.Parse("<z/>");
    EXPECT_EQ(Describe(node), "z");
}

// The first device repeats the type attribute (k, then j), and an action sits between the devices.
// The devices' types run k, j, k, so lookups by index and by attribute land on different nodes.
class XmlLookups : public testing::Test {
protected:
    XXMLNode root{std::string_view("<controls>"
                                   "<device type=\"k\" id=\"1\" type=\"j\"/>"
                                   "<action>fire</action>"
                                   "<device type=\"j\" id=\"2\"/>"
                                   "<device type=\"k\" id=\"3\"/>"
                                   "</controls>")};
};

TEST_F(XmlLookups, FirstMatchWins)
{
    EXPECT_TRUE(root.HasChild("device"));
    // Name matching is case-sensitive; attribute values are checked the same way further down.
    EXPECT_FALSE(root.HasChild("Device"));
    EXPECT_EQ(root.CountChildren("device"), 3);
    EXPECT_EQ(root.CountChildren("nothing"), 0);
    EXPECT_EQ(root.GetChild("device")->GetAttribute("id")->value, "1");
    // Of the two type attributes on the first device, the first one (k) is returned.
    EXPECT_EQ(root.GetChild("device")->GetAttribute("type")->value, "k");
    // GetNthChild counts only children with the given name, starting at zero, so index 1 is the
    // second device (id 2) even though action lies between them.
    EXPECT_EQ(root.GetNthChild("device", 1)->GetAttribute("id")->value, "2");
    // GetChildAt counts every child regardless of name, so index 1 is the action.
    EXPECT_EQ(root.GetChildAt(1)->text, "fire");
    EXPECT_EQ(root.FindChildByAttribute("device", "type", "k")->GetAttribute("id")->value, "1");
    // Among devices of type k, index 1 skips the type-j device and lands on id 3.
    EXPECT_EQ(root.FindNthChildByAttribute("device", "type", "k", 1)->GetAttribute("id")->value,
              "3");
    EXPECT_TRUE(root.HasChildWithAttribute("device", "type", "j"));
    EXPECT_FALSE(root.HasChildWithAttribute("device", "type", "K"));
}

// lookup is a captureless lambda that converts to a plain function pointer, which lets the rows
// sit in a constant array.
struct LookupError {
    const char* label;
    void (*lookup)(const XXMLNode&);
    int code;
    const char* message;
};

void PrintTo(const LookupError& c, std::ostream* out)
{
    *out << c.label;
}

class XmlLookupErrors : public testing::TestWithParam<LookupError> {};

TEST_P(XmlLookupErrors, ThrowCodeAndText)
{
    const XXMLNode root(std::string_view("<r><device type=\"k\"/><device type=\"j\"/></r>"));
    try {
        // The result of the lookup is thrown away; only the exception matters here.
        GetParam().lookup(root);
        FAIL() << "no XMLError";
    } catch (const XMLError& error) {
        EXPECT_EQ(error.GetCode(), GetParam().code);
        EXPECT_EQ(error.GetErrorText(), GetParam().message);
    }
}

// Codes: 1 for a missing node, 2 for a missing attribute, 3 for an index out of range, 4 for an
// attribute index. The root has two device children at indexes 0 and 1, and only one of them has
// type k. A failed FindChildByAttribute reports its query as name(attribute(value)). The last two
// rows throw directly, so that the texts for code 4 and for an unlisted code are checked on their
// own.
const LookupError kLookupErrors[] = {
    {"GetChild", [](const XXMLNode& n) { n.GetChild("joystick"); }, 1,
     "The node 'joystick' does not exist"},
    {"FindChildByAttribute",
     [](const XXMLNode& n) { n.FindChildByAttribute("device", "type", "m"); }, 1,
     "The node 'device(type(m))' does not exist"},
    {"GetAttribute", [](const XXMLNode& n) { n.GetChild("device")->GetAttribute("id"); }, 2,
     "The attribute 'id' does not exist"},
    {"GetNthChild", [](const XXMLNode& n) { n.GetNthChild("device", 2); }, 3,
     "The node index 2 does not exist"},
    {"GetChildAtEnd", [](const XXMLNode& n) { n.GetChildAt(2); }, 3,
     "The node index 2 does not exist"},
    {"GetChildAtNegative", [](const XXMLNode& n) { n.GetChildAt(-1); }, 3,
     "The node index -1 does not exist"},
    {"FindNthChildByAttribute",
     [](const XXMLNode& n) { n.FindNthChildByAttribute("device", "type", "k", 1); }, 3,
     "The node index 1 does not exist"},
    {"AttributeIndex", [](const XXMLNode&) { throw XMLError(4, "7"); }, 4,
     "The attribute index 7 does not exist"},
    {"UnknownCode", [](const XXMLNode&) { throw XMLError(0, "x"); }, 0, "Unknown XML Error"},
};

INSTANTIATE_TEST_SUITE_P(Accessors, XmlLookupErrors, testing::ValuesIn(kLookupErrors),
                         [](const auto& info) { return std::string(info.param.label); });

// The node's text is read as numbers separated by commas. Blanks around a number are allowed,
// missing or non-numeric numbers become 0, and numbers beyond those needed are ignored.
TEST(XmlConversions, PointAndRectReadMissingNumbersAsZero)
{
    struct Case {
        const char* text;
        XPoint point;
        XRect rect;
    };
    const Case cases[] = {
        {"3,-4", {3, -4}, {3, -4, 0, 0}},
        {"1,2,3", {1, 2}, {1, 2, 3, 0}},
        {" 10 , 20 ,30,40,50", {10, 20}, {10, 20, 30, 40}},
        {"", {0, 0}, {0, 0, 0, 0}},
        {"x,y", {0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The two-string constructor makes name "v" with the case's string as the text that the
        // conversions read.
        const XXMLNode node("v", c.text);
        EXPECT_EQ(node.GetPoint(), c.point) << c.text;
        EXPECT_EQ(node.ValueAsPoint(), c.point) << c.text;
        const XRect rect = node.GetRect();
        EXPECT_EQ(rect.ToString(","), c.rect.ToString(",")) << c.text;
        // GetRect fills only the four numbers; centre stays at the default point.
        EXPECT_EQ(rect.centre, XPoint{}) << c.text;
    }
}

} // namespace
