// An XML element with its attributes, text, CDATA sections and children, read from and written
// to the small documents every data file of the game is. It reads exactly the dialect the game
// writes and ships (quirks included) rather than general XML, in one pass over the text.
#pragma once

#include "XMLError.h"
#include "XPoint.h"
#include "XRect.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct XXMLAttribute {
    std::string name;
    std::string value; // entity-decoded on reading, escaped on writing
};

class XXMLNode {
public:
    // Elements nested deeper than this below the root make the parser throw kNestedTooDeep.
    static constexpr int kMaxDepth = 256;

    XXMLNode() = default;
    XXMLNode(std::string name, std::string text);
    // Parses the document text; throws XMLError like Parse.
    explicit XXMLNode(std::string_view document);
    ~XXMLNode();

    XXMLNode(const XXMLNode&) = delete;
    XXMLNode& operator=(const XXMLNode&) = delete;
    XXMLNode(XXMLNode&&) noexcept = default;
    XXMLNode& operator=(XXMLNode&&) noexcept = default;

    // Deletes children and attributes, empties the CDATA list, name and text.
    void Clear();
    // Reads and parses the file (backslashes allowed). False when it cannot be read or parsed;
    // a parse error is logged at level 10 as "Error in file <path>: <message>". The element
    // keeps its old content on failure.
    bool Load(const std::string& path);
    // Replaces the whole content by the first element of the text (declarations and comments
    // before it are skipped). Throws XMLError 5 when the element is not closed and 6 when it is
    // nested too deeply; the element keeps its old content then.
    void Parse(std::string_view document);
    // The element and its subtree: at depth 0 with the header line, one tab per depth, CR LF.
    std::string ToString(int depth) const;
    // ToString(0) written through a temporary file renamed over path; false when not written.
    bool Save(const std::string& path) const;

    // Lookups among the direct children, first match wins; the Get/Find ones throw XMLError.
    bool HasChild(std::string_view childName) const;
    int CountChildren(std::string_view childName) const;
    XXMLNode* GetChild(std::string_view childName);
    const XXMLNode* GetChild(std::string_view childName) const;
    XXMLNode* GetNthChild(std::string_view childName, int n);
    const XXMLNode* GetNthChild(std::string_view childName, int n) const;
    // Among all children; a negative or too large index throws code 3.
    XXMLNode* GetChildAt(int index);
    const XXMLNode* GetChildAt(int index) const;
    bool HasAttribute(std::string_view attributeName) const;
    XXMLAttribute* GetAttribute(std::string_view attributeName);
    const XXMLAttribute* GetAttribute(std::string_view attributeName) const;
    bool HasChildWithAttribute(std::string_view childName, std::string_view attributeName,
                               std::string_view value) const;
    XXMLNode* FindChildByAttribute(std::string_view childName, std::string_view attributeName,
                                   std::string_view value);
    const XXMLNode* FindChildByAttribute(std::string_view childName, std::string_view attributeName,
                                         std::string_view value) const;
    XXMLNode* FindNthChildByAttribute(std::string_view childName, std::string_view attributeName,
                                      std::string_view value, int n);
    const XXMLNode* FindNthChildByAttribute(std::string_view childName,
                                            std::string_view attributeName, std::string_view value,
                                            int n) const;

    // The element's text as "x,y" or "x,y,w,h"; missing numbers read as 0.
    XPoint GetPoint() const;
    XPoint ValueAsPoint() const;
    XRect GetRect() const;

    // Appends a child and returns it; it lives as long as this element keeps it.
    XXMLNode* AddChild(std::string childName, std::string childText);
    // Appends an attribute, even when one of that name exists already.
    void AddAttribute(std::string attributeName, std::string value);

    const std::vector<std::unique_ptr<XXMLNode>>& Children() const { return children_; }
    const std::vector<std::unique_ptr<XXMLAttribute>>& Attributes() const { return attributes_; }

    std::string name;
    std::string text;               // entity-decoded; not trimmed
    std::vector<std::string> cdata; // CDATA contents in document order, undecoded

private:
    friend class XXMLParser;

    void AppendTo(std::string& out, int depth) const;

    std::vector<std::unique_ptr<XXMLNode>> children_;
    std::vector<std::unique_ptr<XXMLAttribute>> attributes_;
};
