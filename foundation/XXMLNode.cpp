/*
 * Loads XXMLNode trees from files, writes them back as text, and answers lookups over direct
 * children and attributes; the parsing itself happens in Parse. ToString hands the work to
 * AppendTo, which writes the element, recurses into each child at depth + 1, then writes CDATA
 * sections and the trimmed text. Each lookup scans in document order, and the non-const overloads
 * forward to the const ones. Has and Count report absence, while Get and Find throw XMLError.
 * Children and attributes are held by unique_ptr, so pointers handed out stay valid while the
 * vectors grow.
 */
#include "XXMLNode.h"

#include "XFile.h"
#include "XLogManager.h"
#include "XPaths.h"
#include "XString.h"

#include <utility>

namespace {

// Trailing tabs, carriage returns, line feeds and blanks are dropped when a text is written.
std::string_view TrimmedForWriting(std::string_view text)
{
    // For "ab \r\n", last is 1 and "ab" is kept. Text made only of these characters yields an
    // empty view.
    const std::size_t last = text.find_last_not_of("\t\r\n ");
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

// The four characters the reader would take for markup are written as entities it decodes.
void AppendEscaped(std::string& out, std::string_view text)
{
    // start is the first character not yet copied, so each run of plain characters goes out in one
    // append. For "a<b", "a" is copied at i = 1, then "&lt;" is added, start becomes 2, and the
    // tail "b" is copied after the loop.
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* entity = nullptr;
        switch (text[i]) {
        case '&':
            entity = "&amp;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '"':
            entity = "&quot;";
            break;
        default:
            continue;
        }
        out.append(text, start, i - start);
        out += entity;
        start = i + 1;
    }
    // Copies the tail after the last entity, or the whole text when no character needed escaping.
    out.append(text, start, text.size() - start);
}

template <typename Node>
Node* NthChildNamed(const std::vector<std::unique_ptr<XXMLNode>>& children,
                    std::string_view childName, int n)
{
    int seen = 0;
    for (const auto& child : children) {
        // seen grows only on name matches, and the post-increment compares the old count. So n = 0
        // gives the first match and n = 1 the second, while a negative n never matches and gives
        // nullptr.
        if (child->name == childName && seen++ == n) {
            return child.get();
        }
    }
    return nullptr;
}

bool HasAttributeValue(const XXMLNode& node, std::string_view attributeName, std::string_view value)
{
    for (const auto& attribute : node.Attributes()) {
        if (attribute->name == attributeName) {
            // Only the first attribute of that name is compared. A later duplicate, which
            // AddAttribute allows, never makes the node match.
            return attribute->value == value;
        }
    }
    return false;
}

template <typename Node>
Node* NthChildWithAttribute(const std::vector<std::unique_ptr<XXMLNode>>& children,
                            std::string_view childName, std::string_view attributeName,
                            std::string_view value, int n)
{
    int seen = 0;
    for (const auto& child : children) {
        // Short-circuiting means seen counts only children that match both the name and the
        // attribute value.
        if (child->name == childName && HasAttributeValue(*child, attributeName, value) &&
            seen++ == n) {
            return child.get();
        }
    }
    return nullptr;
}

} // namespace

XXMLNode::XXMLNode(std::string name, std::string text)
    : name(std::move(name)), text(std::move(text))
{
}

XXMLNode::XXMLNode(std::string_view document)
{
    Parse(document);
}

XXMLNode::~XXMLNode() = default;

void XXMLNode::Clear()
{
    children_.clear();
    attributes_.clear();
    cdata.clear();
    name.clear();
    text.clear();
}

bool XXMLNode::Load(const std::string& path)
{
    XFile file;
    if (!file.Open(path, XFile::kModeRead)) {
        return false;
    }
    const std::string document = file.ReadAll();
    // A read error is logged at level 1 with the error code in hex. The element has not been
    // touched yet, so it keeps its old content.
    if (file.GetLastError() != 0) {
        XLogManager::Instance()->Log(1, "XXMLNode::Load - Error reading file " + path + " - 0x" +
                                            IntToHexString(file.GetLastError()));
        return false;
    }
    file.Close();
    try {
        // Parse builds the tree separately and moves it in only on success, so a parse error also
        // leaves the old content.
        Parse(document);
    } catch (const XMLError& error) {
        XLogManager::Instance()->Log(10, "Error in file " + path + ": " + error.GetErrorText());
        return false;
    }
    return true;
}

std::string XXMLNode::ToString(int depth) const
{
    std::string out;
    // A negative depth is clamped to 0, which also writes the header line.
    AppendTo(out, depth < 0 ? 0 : depth);
    return out;
}

void XXMLNode::AppendTo(std::string& out, int depth) const
{
    const auto indent = static_cast<std::size_t>(depth);
    if (depth == 0) {
        // Only the outermost element written by this call gets the header line; children always
        // arrive with depth 1 or more.
        out += "<?xml version=\"1.0\" ?>\r\n";
    }
    out.append(indent, '\t');
    out += '<';
    out += name;
    for (const auto& attribute : attributes_) {
        out += ' ';
        out += attribute->name;
        out += "=\"";
        AppendEscaped(out, attribute->value);
        out += '"';
    }
    // nested decides whether content goes on lines of its own. An element holding only the text
    // "5" becomes <x>5</x>, and one with no text and nothing nested becomes <x />.
    const bool nested = !children_.empty() || !cdata.empty();
    // Text of only blanks is not empty, so it does not self-close. Trimmed, it then writes
    // <x></x>.
    if (!nested && text.empty()) {
        out += " />\r\n";
        return;
    }
    out += '>';
    if (nested) {
        out += "\r\n";
    }
    for (const auto& child : children_) {
        child->AppendTo(out, depth + 1);
    }
    for (const std::string& section : cdata) {
        // CDATA sections use the element's own indent, not depth + 1, and their contents go out
        // unescaped.
        out.append(indent, '\t');
        out += "<![CDATA[";
        out += section;
        out += "]]>\r\n";
    }
    const std::string_view trimmed = TrimmedForWriting(text);
    if (!trimmed.empty()) {
        AppendEscaped(out, trimmed);
        if (nested) {
            out += "\r\n";
        }
    }
    // The closing tag is indented only after children. After CDATA or text alone it starts at
    // column 0.
    if (!children_.empty()) {
        out.append(indent, '\t');
    }
    out += "</";
    out += name;
    out += ">\r\n";
}

bool XXMLNode::Save(const std::string& path) const
{
    // The whole document is built in memory first. Only when the write fails is an error logged at
    // level 1.
    if (WriteFileReplacing(ToNativePath(path), ToString(0))) {
        return true;
    }
    XLogManager::Instance()->Log(1, "XXMLNode::Save - Error writing file " + path);
    return false;
}

bool XXMLNode::HasChild(std::string_view childName) const
{
    return NthChildNamed<const XXMLNode>(children_, childName, 0) != nullptr;
}

int XXMLNode::CountChildren(std::string_view childName) const
{
    int count = 0;
    for (const auto& child : children_) {
        count += child->name == childName ? 1 : 0;
    }
    return count;
}

XXMLNode* XXMLNode::GetChild(std::string_view childName)
{
    // The const overload does the search and the throwing. Casting constness away is sound here
    // because *this is non-const in this overload.
    return const_cast<XXMLNode*>(std::as_const(*this).GetChild(childName));
}

const XXMLNode* XXMLNode::GetChild(std::string_view childName) const
{
    if (const XXMLNode* child = NthChildNamed<const XXMLNode>(children_, childName, 0)) {
        return child;
    }
    throw XMLError(XMLError::kNodeMissing, std::string(childName));
}

XXMLNode* XXMLNode::GetNthChild(std::string_view childName, int n)
{
    return const_cast<XXMLNode*>(std::as_const(*this).GetNthChild(childName, n));
}

const XXMLNode* XXMLNode::GetNthChild(std::string_view childName, int n) const
{
    if (const XXMLNode* child = NthChildNamed<const XXMLNode>(children_, childName, n)) {
        return child;
    }
    // Unlike GetChild, the error carries the index n rather than the child name.
    throw XMLError(XMLError::kNodeIndexMissing, IntToString(n));
}

XXMLNode* XXMLNode::GetChildAt(int index)
{
    return const_cast<XXMLNode*>(std::as_const(*this).GetChildAt(index));
}

const XXMLNode* XXMLNode::GetChildAt(int index) const
{
    // The sign is checked before the cast, since -1 cast to size_t would wrap to a huge value
    // rather than fail the bound.
    if (index < 0 || static_cast<std::size_t>(index) >= children_.size()) {
        throw XMLError(XMLError::kNodeIndexMissing, IntToString(index));
    }
    return children_[static_cast<std::size_t>(index)].get();
}

bool XXMLNode::HasAttribute(std::string_view attributeName) const
{
    for (const auto& attribute : attributes_) {
        if (attribute->name == attributeName) {
            return true;
        }
    }
    return false;
}

XXMLAttribute* XXMLNode::GetAttribute(std::string_view attributeName)
{
    return const_cast<XXMLAttribute*>(std::as_const(*this).GetAttribute(attributeName));
}

const XXMLAttribute* XXMLNode::GetAttribute(std::string_view attributeName) const
{
    for (const auto& attribute : attributes_) {
        if (attribute->name == attributeName) {
            return attribute.get();
        }
    }
    throw XMLError(XMLError::kAttributeMissing, std::string(attributeName));
}

bool XXMLNode::HasChildWithAttribute(std::string_view childName, std::string_view attributeName,
                                     std::string_view value) const
{
    return NthChildWithAttribute<const XXMLNode>(children_, childName, attributeName, value, 0) !=
           nullptr;
}

XXMLNode* XXMLNode::FindChildByAttribute(std::string_view childName, std::string_view attributeName,
                                         std::string_view value)
{
    return const_cast<XXMLNode*>(
        std::as_const(*this).FindChildByAttribute(childName, attributeName, value));
}

const XXMLNode* XXMLNode::FindChildByAttribute(std::string_view childName,
                                               std::string_view attributeName,
                                               std::string_view value) const
{
    if (const XXMLNode* child =
            NthChildWithAttribute<const XXMLNode>(children_, childName, attributeName, value, 0)) {
        return child;
    }
    // The message nests attribute and value in parentheses: FindChildByAttribute("item", "id",
    // "7") reports "item(id(7))".
    throw XMLError(XMLError::kNodeMissing, std::string(childName) + "(" +
                                               std::string(attributeName) + "(" +
                                               std::string(value) + "))");
}

XXMLNode* XXMLNode::FindNthChildByAttribute(std::string_view childName,
                                            std::string_view attributeName, std::string_view value,
                                            int n)
{
    return const_cast<XXMLNode*>(
        std::as_const(*this).FindNthChildByAttribute(childName, attributeName, value, n));
}

const XXMLNode* XXMLNode::FindNthChildByAttribute(std::string_view childName,
                                                  std::string_view attributeName,
                                                  std::string_view value, int n) const
{
    if (const XXMLNode* child =
            NthChildWithAttribute<const XXMLNode>(children_, childName, attributeName, value, n)) {
        return child;
    }
    throw XMLError(XMLError::kNodeIndexMissing, IntToString(n));
}

XPoint XXMLNode::GetPoint() const
{
    // Splits the text on commas into tokens 0 and 1 itself, unlike ValueAsPoint, which leaves the
    // parsing to XPoint::FromString.
    return XPoint{StringToInt(GetToken(text, ",", 0)), StringToInt(GetToken(text, ",", 1))};
}

XPoint XXMLNode::ValueAsPoint() const
{
    return XPoint::FromString(text, ",");
}

XRect XXMLNode::GetRect() const
{
    return XRect::FromString(text, ",");
}

XXMLNode* XXMLNode::AddChild(std::string childName, std::string childText)
{
    // The new child is owned by this element. Its address stays fixed when children_ reallocates,
    // so the returned pointer remains usable.
    children_.push_back(std::make_unique<XXMLNode>(std::move(childName), std::move(childText)));
    return children_.back().get();
}

void XXMLNode::AddAttribute(std::string attributeName, std::string value)
{
    // No check for an existing name is made. Lookups by name find only the first attribute, so a
    // later duplicate is written out by ToString but never returned.
    attributes_.push_back(
        std::make_unique<XXMLAttribute>(XXMLAttribute{std::move(attributeName), std::move(value)}));
}
