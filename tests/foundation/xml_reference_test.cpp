// The one-pass reader against a plain reference that reads the same dialect the slow way:
// each child from a copy of its own text, the rest copied again after it. Both must give the
// same tree, or the same error, for documents stitched together from awkward fragments.
#include "XXMLNode.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace {

using Size = std::string::size_type;
// A short alias so the reference reader's find results read compactly.
constexpr Size npos = std::string::npos;

// The reference tree keeps attributes as ordered pairs, so attribute order and duplicates take
// part in the comparison.
struct RefNode {
    std::string name, text;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<std::string> cdata;
    std::vector<RefNode> children;
};

// Scans from left to right. At each '&' it tries the ten table entries in order and takes the
// first one the text starts with; otherwise it copies one character. For example, "&amp;&#38;"
// gives "&&#38;": the trailing "&#38;" matches no entry, because the entries need "#60;" or
// "&#38;" after it, so it is copied as it is.
std::string RefDecode(const std::string& text)
{
    static const std::array<std::pair<std::string, char>, 10> table = {{{"&lt;", '<'},
                                                                        {"&#38;#60;", '<'},
                                                                        {"&gt;", '>'},
                                                                        {"&#62;", '>'},
                                                                        {"&amp;", '&'},
                                                                        {"&#38;&#38;", '&'},
                                                                        {"&apos;", '\''},
                                                                        {"&#39;", '\''},
                                                                        {"&quot;", '"'},
                                                                        {"&#34;", '"'}}};
    std::string out;
    for (Size i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const auto& [entity, character] : table) {
                // compare limits the count to the characters that remain, so near the end of the
                // text an entity longer than the remainder simply fails to match.
                if (text.compare(i, entity.size(), entity) == 0) {
                    out += character;
                    i += entity.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) {
            out += text[i++];
        }
    }
    return out;
}

// Returns the index of the last character of the tag that starts at start. CDATA, processing
// instructions and comments end at their own terminator. Other tags end at the first '>' outside a
// double-quoted run, and a quote with no partner is stepped over as an ordinary character. For
// example, <a x="1>2"> ends at index 10, not at the '>' at index 7.
Size RefTagEnd(const std::string& text, Size start)
{
    for (const auto& [open, close] :
         {std::pair<std::string, std::string>{"<![CDATA[", "]]>"}, {"<?", "?>"}, {"<!--", "-->"}}) {
        if (text.compare(start, open.size(), open) == 0) {
            const Size found = text.find(close, start);
            // If there is no terminator, the tag runs to the last character of the text.
            return found == npos ? text.size() - 1 : found + close.size() - 1;
        }
    }
    Size i = start;
    while (i < text.size()) {
        if (text[i] == '>') {
            return i;
        }
        if (text[i] == '"') {
            const Size quote = text.find('"', i + 1);
            i = quote == npos ? i + 1 : quote + 1;
        } else {
            ++i;
        }
    }
    return text.size() - 1;
}

// Drops the '<', cuts at the first '>', then ends the name at the first space or, if there is
// none, at the first '/'. A tab is not a separator, so <a\tx="1"/> is named a\tx="1", as the
// TabDoesNotEndName row expects.
std::string RefName(const std::string& tag)
{
    std::string inner = tag.substr(1);
    inner = inner.substr(0, inner.find('>'));
    const Size blank = inner.find(' ');
    return blank != npos ? inner.substr(0, blank) : inner.substr(0, inner.find('/'));
}

// Begins after the first space and skips any run of spaces. Each attribute runs from its start to
// the second double quote after it. A run with no '=' is dropped, and when no pair of quotes
// remains the scan moves on one character at a time. For example, in k='v' m="w" the whole run is
// a single attribute: the name is k and the value is v' m="w.
void RefAttributes(RefNode& node, const std::string& tag)
{
    Size i = tag.find(' ');
    if (i == npos) {
        return;
    }
    for (++i; i < tag.size() && tag[i] == ' ';) {
        ++i;
    }
    // Reaching '/' or '>' ends the attribute list.
    while (i < tag.size() && tag[i] != '/' && tag[i] != '>') {
        const Size q1 = tag.find('"', i);
        const Size q2 = q1 == npos ? npos : tag.find('"', q1 + 1);
        if (q2 == npos) {
            ++i; // step one character on
            continue;
        }
        const std::string text = tag.substr(i, q2 - i + 1);
        const Size equals = text.find('=');
        if (equals != npos) {
            const Size start = text.find_first_not_of(' ');
            // The value is taken as what lies between the character after '=' and the closing
            // quote. The bound test gives an empty value for x="" instead of a negative length.
            const std::string value = equals + 2 < text.size() - 1
                                          ? text.substr(equals + 2, text.size() - 1 - equals - 2)
                                          : std::string();
            // The name runs from the first non-space character to the '='.
            node.attributes.emplace_back(text.substr(start, equals - start), RefDecode(value));
        }
        i = q2 + 1;
        if (i < tag.size() && tag[i] == ' ') {
            ++i;
        }
    }
}

// Processing instructions and comments add nothing to the tree.
bool IsSkipped(const std::string& tag)
{
    return tag.starts_with("<?") || tag.starts_with("<!--");
}

// Declared ahead because RefChildren and RefParse call each other.
void RefParse(RefNode& node, std::string text);

// Consumes an element's content tag by tag, copying the remainder after each step. An opening tag
// with no matching closing tag is passed over, while its content stays in the remainder. The
// remainder that is returned, meaning whatever follows the last consumed tag, becomes the
// element's text, which is why only text after the last child survives.
std::string RefChildren(RefNode& node, std::string rest)
{
    for (Size open = rest.find('<'); open != npos; open = rest.find('<')) {
        const Size end = RefTagEnd(rest, open);
        const std::string tag = rest.substr(open, end - open + 1);
        if (tag.starts_with("<![CDATA[")) {
            const std::string inner = tag.substr(9);
            // If the CDATA section has no terminator, find gives npos and the whole rest of the
            // tag is kept.
            node.cdata.push_back(inner.substr(0, inner.find("]]>")));
            rest = rest.substr(end + 1);
        } else if (IsSkipped(tag)) {
            rest = rest.substr(end + 1);
        } else if (tag.find("/>") != npos) {
            node.children.emplace_back();
            RefParse(node.children.back(), tag);
            rest = rest.substr(end + 1);
        } else {
            // The search begins after the opening tag and stops at the first closing tag of that
            // name, so nested elements of the same name close early.
            const std::string closing = "</" + RefName(tag) + ">";
            const Size close = rest.find(closing, end + 1);
            if (close == npos) {
                rest = rest.substr(end + 1);
            } else {
                node.children.emplace_back();
                // The child's text runs from the start of the remainder to the end of its closing
                // tag, and RefParse finds the child's opening '<' again itself.
                RefParse(node.children.back(), rest.substr(0, close + closing.size()));
                rest = rest.substr(close + closing.size());
            }
        }
    }
    return rest;
}

// Resets the node, skips leading processing instructions and comments, and takes the first other
// tag as the root; anything after the root's closing tag is ignored. Running out of '<' throws
// error 5 with an empty name, and a missing closing tag throws error 5 with the root's name. This
// reader applies no depth limit.
void RefParse(RefNode& node, std::string text)
{
    node = RefNode();
    Size open = text.find('<');
    while (true) {
        if (open == npos) {
            throw XMLError(XMLError::kNotTerminated, "");
        }
        const Size end = RefTagEnd(text, open);
        const std::string tag = text.substr(open, end - open + 1);
        if (IsSkipped(tag)) {
            text = text.substr(end + 1);
            open = text.find('<');
            continue;
        }
        node.name = RefName(tag);
        RefAttributes(node, tag);
        if (tag.find("/>") != npos) {
            return;
        }
        const Size close = text.find("</" + node.name + ">", end + 1);
        if (close == npos) {
            throw XMLError(XMLError::kNotTerminated, node.name);
        }
        const std::string content = text.substr(end + 1, close - end - 1);
        // Content is searched for children only when it holds both '<' and '>'. So "1 > 0" is
        // decoded whole as text, while "x > y < z" loses everything to an unended tag.
        const bool markup = content.find('<') != npos && content.find('>') != npos;
        node.text = RefDecode(markup ? RefChildren(node, content) : content);
        return;
    }
}

// Unlike the parse test's notation, this prints every part, even an empty one, so that any
// difference in structure shows up in the string. Its output is compared only between the two
// readers.
std::string Describe(const RefNode& node)
{
    std::string out = node.name;
    for (const auto& [name, value] : node.attributes) {
        out.append("[").append(name).append("=").append(value).append("]");
    }
    for (const std::string& section : node.cdata) {
        out.append("{").append(section).append("}");
    }
    out.append("'").append(node.text).append("'(");
    for (const RefNode& child : node.children) {
        out.append(Describe(child)).append(" ");
    }
    return out.append(")");
}

// Copies the real tree into the reference shape so both readers are described by the same
// function.
RefNode FromNode(const XXMLNode& node)
{
    RefNode out;
    out.name = node.name;
    out.text = node.text;
    out.cdata = node.cdata;
    for (const auto& attribute : node.Attributes()) {
        out.attributes.emplace_back(attribute->name, attribute->value);
    }
    for (const auto& child : node.Children()) {
        out.children.push_back(FromNode(*child));
    }
    return out;
}

// Gives either the tree string or "error <code>: <text>", so a tree compared with an error, or two
// different errors, never compare equal.
std::string Outcome(const std::string& document, bool reference)
{
    try {
        if (reference) {
            RefNode root;
            RefParse(root, document);
            return Describe(root);
        }
        // The parsed node is a temporary; FromNode copies it before it is destroyed.
        return Describe(FromNode(XXMLNode(std::string_view(document))));
    } catch (const XMLError& error) {
        return "error " + std::to_string(error.GetCode()) + ": " + error.GetErrorText();
    }
}

TEST(XmlReference, SameTreesAsCopyingReader)
{
    // The fragments include half-open comments, CDATA and tags, a lone quote, '<' and '>', single
    // quotes and a tab, so stitched documents reach the readers' edge cases.
    static const char* const fragments[] = {"<a>",
                                            "</a>",
                                            "<b x=\"1\">",
                                            "</b>",
                                            "<a/>",
                                            "<b />",
                                            "<ab k=\"v\" m=\"&amp;\">",
                                            "</ab>",
                                            "<!-- c -->",
                                            "<!--",
                                            "-->",
                                            "<![CDATA[x<y>]]>",
                                            "<![CDATA[",
                                            "]]>",
                                            "<?p x?>",
                                            "<?",
                                            "\"",
                                            ">",
                                            "<",
                                            "text",
                                            "&amp;",
                                            "&#38;#60;",
                                            " ",
                                            "\r\n\t",
                                            "/>",
                                            "=",
                                            "<a ",
                                            "</",
                                            "<a k=",
                                            "'",
                                            "<b y=\"2\"/>",
                                            "</a ",
                                            "<<",
                                            "x=\"",
                                            "&",
                                            "<a\t>"};
    constexpr unsigned kFragments = sizeof(fragments) / sizeof(fragments[0]);
    std::uint32_t state = 12345;
    // One step of a linear congruential generator, returning bits 16 to 30 modulo bound. Starting
    // from the fixed seed 12345, every run produces the same documents, so a failure can be
    // reproduced.
    const auto next = [&state](unsigned bound) {
        state = state * 214013u + 2531011u;
        return ((state >> 16) & 0x7fffu) % bound;
    };
    int parsed = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string document;
        // Each document has 1 to 24 fragments, and each fragment opens at most one element, so
        // nesting stays shallow.
        const unsigned count = 1 + next(24);
        for (unsigned i = 0; i < count; ++i) {
            document += fragments[next(kFragments)];
        }
        const std::string expected = Outcome(document, true);
        // Stops at the first mismatch and prints the document that caused it.
        ASSERT_EQ(Outcome(document, false), expected) << "document: " << document;
        parsed += expected.starts_with("error") ? 0 : 1;
    }
    // At least 2000 of the 20000 documents must read without error, so that the trees themselves
    // are compared often and not only the error results.
    EXPECT_GT(parsed, 2000) << "too few documents read without error to compare trees";
}

} // namespace
